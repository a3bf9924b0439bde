# Batch files: the logon sections, the command file and what running it starts.
tessaline_add_tests(batch_tests SOURCES
    ULogonBatchFileCreatorTest.cpp
)
