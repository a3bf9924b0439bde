#!/bin/sh
# The one test command: installs what is missing, builds, runs every test.
# With --sanitize first: the same suite built with AddressSanitizer and UndefinedBehaviorSanitizer
# into build-sanitize/ (a full build of its own), where any report fails the test that meets it.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
if [ "${1:-}" = "--sanitize" ]; then
    shift
    export TESSALINE_BUILD_DIR=${TESSALINE_SANITIZE_BUILD_DIR:-$root/build-sanitize}
    export TESSALINE_CMAKE_ARGS="-DTESSALINE_SANITIZE=address,undefined"
    # Leaks at exit belong to the libraries' own caches (Qt, the ODBC driver manager), not to a test.
    export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
    export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
fi
build=${TESSALINE_BUILD_DIR:-$root/build}
"$root/scripts/setup-deps.sh"
"$root/scripts/build.sh"
cd "$build"
ctest --output-on-failure -j"$(nproc)" "$@"
