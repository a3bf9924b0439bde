# Tests of the database dictionary: catalog statements and type texts of every kind fed with rows,
# and the SQLite dictionary on a real file.
tessaline_add_tests(dictionary_tests SOURCES
    DictionaryTestSupport.h
    UDBDictionaryTest.cpp
    UMsSqlDBDictionaryTest.cpp
    UOracleDBDictionaryTest.cpp
    USqliteDBDictionaryTest.cpp
)


# The PostgreSQL dictionary on the throw-away server.
tessaline_add_tests(dictionary_postgres_tests SOURCES
    DictionaryTestSupport.h
    UPostgresDBDictionaryTest.cpp
    LIBS tessaline_test_postgres
    LABELS server
    FIXTURES postgres)
