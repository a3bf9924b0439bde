# Tests of the statement splitting of scripts.
tessaline_add_tests(script_splitter_tests SOURCES
    UScriptSplitterTest.cpp
)
