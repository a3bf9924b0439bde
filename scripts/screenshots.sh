#!/bin/sh
# Renders every window and dialog to build/screenshots/<scene>.png, on a virtual X server with the
# real xcb platform. The scenes are registered in tests/screenshots (one file per window); give scene
# names to render only those, --list to list them. Builds what is missing first.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TESSALINE_BUILD_DIR:-$root/build}
out="$build/screenshots"

if ! command -v xvfb-run >/dev/null 2>&1 || ! command -v xauth >/dev/null 2>&1; then
    "$root/scripts/setup-deps.sh"
fi
if [ ! -f "$build/build.ninja" ]; then
    "$root/scripts/build.sh"
else
    export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
    cmake --build "$build" --target tessaline_screenshots -- -j"$(nproc)"
fi

program="$build/tests/screenshots/tessaline_screenshots"
if [ "${1:-}" = "--list" ]; then
    QT_QPA_PLATFORM=offscreen exec "$program" --list
fi
rm -rf "$out"
mkdir -p "$out"
# A fixed screen and resolution, so that pictures compare between machines; no desktop theme.
env -u QT_QPA_PLATFORMTHEME -u QT_STYLE_OVERRIDE -u QT_SCALE_FACTOR QT_QPA_PLATFORM=xcb \
    xvfb-run --auto-servernum --server-args="-screen 0 1920x1200x24 -dpi 96 -nolisten tcp" \
    "$program" --out "$out" "$@"
