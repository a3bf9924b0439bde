#!/bin/sh
# The demo: installs what is missing, builds, and runs the program's main job without a window.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TESSALINE_BUILD_DIR:-$root/build}
"$root/scripts/setup-deps.sh"
"$root/scripts/build.sh" >/dev/null
out="$build/demo"
mkdir -p "$out"
log="$out/demo.log"
rm -f "$log"
"$build/src/tessaline" demo=1 logfile="$log"
echo "Tessaline ran without a window; log: $log"
[ -f "$log" ] && cat "$log"
exit 0
