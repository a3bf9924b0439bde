# Tests of the session executor's progress arithmetic, outputers and load order.
tessaline_add_tests(session_execution_tests SOURCES
    UDBTransferSessionObjectFactoryTest.cpp
    ULoadOrderTest.cpp
    UOutputerTest.cpp
    UProgressMonitorTest.cpp
)
