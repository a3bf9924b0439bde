# Logon options, the stored password form and the Oracle client's environment.
tessaline_add_tests(logon_tests SOURCES
    LogonTestSupport.h
    UDBLogonOptionTest.cpp
    ULogonOptionTest.cpp
    UMsSqlDBLogonOptionTest.cpp
    UOracleClientTest.cpp
    UOracleDBLogonOptionTest.cpp
    UPasswordCipherTest.cpp
    UPostgresDBLogonOptionTest.cpp
    USSHConnectionOptionTest.cpp
    USqliteDBLogonOptionTest.cpp
)
