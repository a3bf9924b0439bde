# Sessions, their option objects and item maps over SQLite databases.
tessaline_add_tests(session_tests SOURCES
    SessionTestSupport.h
    UConvertSessionExecutorTest.cpp
    UConvertSessionTest.cpp
    UItemMapOptionsTest.cpp
    UNToNItemMapOptionsTest.cpp
    UQuerySourceOptionsTest.cpp
    UTableDestOptionsTest.cpp
    UTableSourceOptionsTest.cpp
)
