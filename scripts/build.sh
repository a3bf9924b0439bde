#!/bin/sh
# Configures and builds into build/ (or $TESSALINE_BUILD_DIR); $TESSALINE_CMAKE_ARGS, if set, are added
# to the first configuration of the folder.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TESSALINE_BUILD_DIR:-$root/build}
export CCACHE_BASEDIR="$root"
# Clones in other folders share the cache (the debug info then names the first folder).
export CCACHE_NOHASHDIR=1
if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        ${TESSALINE_CMAKE_ARGS:-} >/dev/null
fi
cmake --build "$build" -- -j"$(nproc)"
