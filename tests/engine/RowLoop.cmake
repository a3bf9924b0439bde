# Tests of the conversion item and the row loop.
tessaline_add_tests(engine_rowloop_tests SOURCES
    ReaderTestSupport.cpp ReaderTestSupport.h
    RowLoopTestSupport.cpp RowLoopTestSupport.h
    UBadFileCreatorTest.cpp
    UConvertItemTest.cpp
    UConvertOptionsTest.cpp
    UConvertStatusTest.cpp
    UIterativeConverterTest.cpp
    UReadAheadDataReaderTest.cpp
)
