# Tests of the database writers and their write strategies.
tessaline_add_tests(engine_dbwriter_tests SOURCES
    DBWriterTestSupport.cpp DBWriterTestSupport.h DBWriterScenarios.h
    UDBWriterTest.cpp
    UDBWriteSettingsTest.cpp
    LIBS tessaline_test_postgres
)

# The same scenarios against the throw-away PostgreSQL server.
tessaline_add_tests(engine_dbwriter_postgres_tests SOURCES
    DBWriterTestSupport.cpp DBWriterTestSupport.h DBWriterScenarios.h
    UDBWriterPostgresTest.cpp
    LIBS tessaline_test_postgres
    LABELS server
    FIXTURES postgres
)
