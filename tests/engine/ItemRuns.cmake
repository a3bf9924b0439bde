# Whole conversion items, reader to writer, on real databases. Each program runs under one write mode
# of config.ini ([DBWrite] WriteMode is read once per process), and the same expectations hold for all.

# tessaline_add_item_run_tests(prefix SCENARIOS header SQLITE source POSTGRES source MODES mode...):
# per mode, one program over SQLite and one against the PostgreSQL server.
function(tessaline_add_item_run_tests prefix)
    cmake_parse_arguments(ARG "" "SCENARIOS;SQLITE;POSTGRES" "MODES" ${ARGN})
    set(support ConvertItemRunSupport.cpp ConvertItemRunSupport.h ${ARG_SCENARIOS}
        DBWriterTestSupport.cpp DBWriterTestSupport.h)
    foreach(mode ${ARG_MODES})
        tessaline_add_tests(${prefix}_${mode}_tests SOURCES ${support} ${ARG_SQLITE}
            LIBS tessaline_test_postgres
        )
        target_compile_definitions(${prefix}_${mode}_tests PRIVATE TESSALINE_ITEM_WRITE_MODE="${mode}")

        tessaline_add_tests(${prefix}_${mode}_postgres_tests SOURCES ${support} ${ARG_POSTGRES}
            LIBS tessaline_test_postgres
            LABELS server
            FIXTURES postgres
        )
        target_compile_definitions(${prefix}_${mode}_postgres_tests PRIVATE
            TESSALINE_ITEM_WRITE_MODE="${mode}")
    endforeach()
endfunction()

tessaline_add_item_run_tests(engine_itemrun
    SCENARIOS ConvertItemRunScenarios.h
    SQLITE ConvertItemRunTest.cpp
    POSTGRES ConvertItemRunPostgresTest.cpp
    MODES one_by_one batch_operate loader)

# Detected date layouts under every write strategy.
tessaline_add_item_run_tests(engine_datedetect
    SCENARIOS DateDetectionRunScenarios.h
    SQLITE DateDetectionRunTest.cpp
    POSTGRES DateDetectionRunPostgresTest.cpp
    MODES one_by_one batch_operate loader values_array)

# Number texts and GUIDs under every write strategy.
tessaline_add_item_run_tests(engine_values
    SCENARIOS ValuesRunScenarios.h
    SQLITE ValuesRunTest.cpp
    POSTGRES ValuesRunPostgresTest.cpp
    MODES one_by_one batch_operate loader values_array)
