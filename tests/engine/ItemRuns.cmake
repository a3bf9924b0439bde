# Whole conversion items, reader to writer, on real databases. Each program runs under one write mode
# of config.ini ([DBWrite] WriteMode is read once per process), and the same expectations hold for both.
foreach(mode one_by_one batch_operate)
    tessaline_add_tests(engine_itemrun_${mode}_tests SOURCES
        ConvertItemRunSupport.cpp ConvertItemRunSupport.h ConvertItemRunScenarios.h
        DBWriterTestSupport.cpp DBWriterTestSupport.h
        ConvertItemRunTest.cpp
        LIBS tessaline_test_postgres
    )
    target_compile_definitions(engine_itemrun_${mode}_tests PRIVATE TESSALINE_ITEM_WRITE_MODE="${mode}")

    tessaline_add_tests(engine_itemrun_${mode}_postgres_tests SOURCES
        ConvertItemRunSupport.cpp ConvertItemRunSupport.h ConvertItemRunScenarios.h
        DBWriterTestSupport.cpp DBWriterTestSupport.h
        ConvertItemRunPostgresTest.cpp
        LIBS tessaline_test_postgres
        LABELS server
        FIXTURES postgres
    )
    target_compile_definitions(engine_itemrun_${mode}_postgres_tests PRIVATE
        TESSALINE_ITEM_WRITE_MODE="${mode}")
endforeach()
