# Batch files: the logon sections, the command file and what running it starts.
tessaline_add_tests(batch_tests SOURCES
    ULogonBatchFileCreatorTest.cpp
)
target_compile_definitions(batch_tests PRIVATE TESSALINE_PROGRAM="$<TARGET_FILE:tessaline>")
add_dependencies(batch_tests tessaline)

# The generator of the demo source database.
add_test(NAME make_demo_source
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/make-demo-source.sh ${PROJECT_SOURCE_DIR}/scripts/make-demo-source.py)

# The demo sessions of examples/ run by the program itself on a small generated source.
add_test(NAME demo_sessions
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/demo-sessions.sh ${PROJECT_SOURCE_DIR} $<TARGET_FILE:tessaline>)
