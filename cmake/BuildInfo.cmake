# Writes OUTPUT, a header with the program's version and the commit it is built from; the file is
# touched only when its text changes, so that a build after a new commit recompiles one unit.
execute_process(COMMAND git -C "${SOURCE_DIR}" rev-parse --short=12 HEAD
    OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
if(failed OR commit STREQUAL "")
    # An exported tree without git history names its commit in COMMIT, else none.
    set(commit "$ENV{COMMIT}")
    if(commit STREQUAL "")
        set(commit "unknown")
    endif()
endif()
set(text "#pragma once\n#define TESSALINE_VERSION \"${VERSION}\"\n#define TESSALINE_COMMIT \"${commit}\"\n")
if(EXISTS "${OUTPUT}")
    file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL text)
    file(WRITE "${OUTPUT}" "${text}")
endif()
