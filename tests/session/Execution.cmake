# Tests of the session executor's progress arithmetic and outputers.
tessaline_add_tests(session_execution_tests SOURCES
    UDBTransferSessionObjectFactoryTest.cpp
    UOutputerTest.cpp
    UProgressMonitorTest.cpp
)
