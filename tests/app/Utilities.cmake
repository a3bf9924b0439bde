# Tests of the settings storage and system utilities.
tessaline_add_tests(app_utilities_tests SOURCES
    UNameValueListTest.cpp
    UStrUtilsTest.cpp
)
