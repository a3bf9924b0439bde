# Session files run by the program itself from the command line, end to end: SQLite databases here,
# the throw-away PostgreSQL server and the SSH tunnel to it in the server tests.
tessaline_add_tests(session_run_tests
    SOURCES SessionRunSupport.h SessionRunScenarios.h SessionRunTest.cpp
    LIBS tessaline_test_postgres
)
target_compile_definitions(session_run_tests PRIVATE TESSALINE_PROGRAM="$<TARGET_FILE:tessaline>")
add_dependencies(session_run_tests tessaline)

# The same runs into the throw-away PostgreSQL server, directly and through the SSH tunnel (the fixture
# "sshd" brings the fixture "postgres" with it).
tessaline_add_tests(session_run_postgres_tests
    SOURCES SessionRunSupport.h SessionRunScenarios.h SessionRunPostgresTest.cpp
    LIBS tessaline_test_sshd tessaline_test_postgres
    LABELS server
    FIXTURES sshd)
target_compile_definitions(session_run_postgres_tests PRIVATE TESSALINE_PROGRAM="$<TARGET_FILE:tessaline>")
add_dependencies(session_run_postgres_tests tessaline)

# Conversions into an Oracle target written as scripts, in both data forms, checked as texts and read
# back with the script splitter.
tessaline_add_tests(oracle_scripts_run_tests
    SOURCES SessionRunSupport.h OracleScriptsRunTest.cpp
    LIBS tessaline_test_postgres
)
target_include_directories(oracle_scripts_run_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/kinds/oracle)
target_compile_definitions(oracle_scripts_run_tests PRIVATE TESSALINE_PROGRAM="$<TARGET_FILE:tessaline>")
add_dependencies(oracle_scripts_run_tests tessaline)

# Tables a tables-to-tables run creates, between SQLite files and the throw-away PostgreSQL server.
tessaline_add_tests(session_run_created_tables_tests
    SOURCES SessionRunSupport.h SessionRunScenarios.h SessionRunCreatedTablesTest.cpp
    LIBS tessaline_test_postgres
    LABELS server
    FIXTURES postgres)
target_compile_definitions(session_run_created_tables_tests PRIVATE TESSALINE_PROGRAM="$<TARGET_FILE:tessaline>")
add_dependencies(session_run_created_tables_tests tessaline)

# Hostile names (quotes, statement ends, comment marks, blanks, other scripts) as tables, columns,
# indexes and schemas of runs between SQLite files and the throw-away PostgreSQL server.
tessaline_add_tests(session_run_hostile_names_tests
    SOURCES SessionRunSupport.h SessionRunScenarios.h SessionRunHostileNamesTest.cpp
    LIBS tessaline_test_postgres
    LABELS server
    FIXTURES postgres)
target_compile_definitions(session_run_hostile_names_tests PRIVATE TESSALINE_PROGRAM="$<TARGET_FILE:tessaline>")
add_dependencies(session_run_hostile_names_tests tessaline)
