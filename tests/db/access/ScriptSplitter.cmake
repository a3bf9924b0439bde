# Tests of the SQL lexer and the statement splitting of scripts.
tessaline_add_tests(script_splitter_tests SOURCES
    USqlLexerTest.cpp
    UScriptSplitterTest.cpp
)
