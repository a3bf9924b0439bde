# Tests of the database dictionary: catalog statements and type texts of every kind fed with rows,
# and the SQLite dictionary on a real file.
tessaline_add_tests(dictionary_tests SOURCES
    DictionaryTestSupport.h
    UDBDictionaryTest.cpp
)
