# Logon options, logons, the stored password form and the Oracle client's environment; logons run
# against SQLite files.
tessaline_add_tests(logon_tests SOURCES
    LogonTestSupport.h
    UDBLogonTest.cpp
    UDBLogonOptionTest.cpp
    ULogonOptionTest.cpp
    UPasswordCipherTest.cpp
    USSHConnectionOptionTest.cpp
)

# The logons again, and against the throw-away PostgreSQL server.
tessaline_add_tests(logon_postgres_tests
    SOURCES LogonTestSupport.h UDBLogonTest.cpp
    LIBS tessaline_test_postgres
    LABELS server
    FIXTURES postgres)
target_compile_definitions(logon_postgres_tests PRIVATE TESSALINE_LOGON_TESTS_ON_POSTGRES)
