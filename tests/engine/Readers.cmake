# Table structures and data readers.
tessaline_add_tests(engine_reader_tests SOURCES
    ReaderTestSupport.cpp ReaderTestSupport.h
    UDataReaderTest.cpp
    UDBReadSettingsTest.cpp
    ULobConvertOptionsTest.cpp
    UTableStructTest.cpp
    UUniDBReaderTest.cpp
)

# Against the throw-away PostgreSQL server.
tessaline_add_tests(engine_reader_postgres_tests SOURCES
    ReaderTestSupport.cpp ReaderTestSupport.h
    UUniDBReaderPostgresTest.cpp
    LIBS tessaline_test_postgres
    LABELS server
    FIXTURES postgres
)
