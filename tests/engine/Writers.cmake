# Tests of the statement builder and the file writers.
tessaline_add_tests(engine_writer_tests SOURCES
    EngineTestSupport.cpp EngineTestSupport.h
    WriterTestSupport.cpp WriterTestSupport.h
    UFileWriterTest.cpp
    USqlCreatorTest.cpp
    USqlWriterTest.cpp
    UTxtWriterTest.cpp
)

# A SQL file run by psql against the throw-away PostgreSQL server.
tessaline_add_tests(engine_writer_postgres_tests SOURCES
    EngineTestSupport.cpp EngineTestSupport.h
    WriterTestSupport.cpp WriterTestSupport.h
    SqlFileOnPostgresTest.cpp
    LIBS tessaline_test_postgres
    LABELS server
    FIXTURES postgres
)
