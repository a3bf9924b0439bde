# Session files run by the program itself from the command line, end to end: SQLite databases here,
# the throw-away PostgreSQL server and the SSH tunnel to it in the server tests.
tessaline_add_tests(session_run_tests SOURCES
    SessionRunSupport.h
    SessionRunTest.cpp
)
target_compile_definitions(session_run_tests PRIVATE TESSALINE_PROGRAM="$<TARGET_FILE:tessaline>")
add_dependencies(session_run_tests tessaline)
