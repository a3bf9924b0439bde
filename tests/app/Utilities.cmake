# Tests of the settings storage and system utilities.
tessaline_add_tests(app_utilities_tests
    SOURCES
        UConfigIniTest.cpp
        UConsoleTest.cpp
        UFoldersTest.cpp
        UMyIniFileTest.cpp
        UNameValueListTest.cpp
        URegistryTest.cpp
        UStrUtilsTest.cpp
        USysInfoTest.cpp
        UTextFilesTest.cpp
    LIBS Qt6::Network
)
