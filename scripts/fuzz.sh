#!/bin/sh
# Builds the fuzzing harnesses into build-fuzz/ (clang, sanitizers) and runs each for the given
# seconds (default 60) with its seeds; prints per harness the executions, libFuzzer's coverage and
# what it found. Exits non-zero when a harness found a crash, a hang or a sanitizer report.
# Usage: scripts/fuzz.sh [seconds] [harness...]   (harness names as in fuzz/, without "fuzz_")
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TESSALINE_FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${1:-60}
[ $# -gt 0 ] && shift
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
if [ ! -f "$build/build.ninja" ]; then
    CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DTESSALINE_FUZZ=ON -DBUILD_GUI=OFF -DBUILD_TESTING=OFF >/dev/null
fi
cmake --build "$build" --target tessaline_fuzzers -- -j"$(nproc)"

harnesses=${*:-$(sed -n 's/^    \([a-z_]*\)$/\1/p' "$root/fuzz/CMakeLists.txt")}
found=0
printf '%-16s %12s %8s  %s\n' harness executions cov result
for name in $harnesses; do
    work=$build/fuzz-runs/$name
    # The findings of the run before are kept beside, so that a count is this run's.
    if [ -d "$work/findings" ] && [ -n "$(ls "$work/findings")" ]; then
        rm -rf "$work/findings.before"
        mv "$work/findings" "$work/findings.before"
    fi
    mkdir -p "$work/corpus" "$work/findings"
    log=$work/run.log
    # New inputs go to the work corpus; the seeds in the source tree stay as they are.
    status=0
    ASAN_OPTIONS=detect_leaks=0:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1 \
        "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$work/findings/" \
        "$work/corpus" "$root/fuzz/corpus/$name" >"$log" 2>&1 || status=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2)
    findings=$(ls "$work/findings" | wc -l)
    if [ "$status" -ne 0 ] || [ "$findings" -ne 0 ]; then
        found=1
        result="FOUND ($findings in $work/findings, log $log)"
    else
        result="nothing"
    fi
    printf '%-16s %12s %8s  %s\n' "$name" "${runs:-?}" "${cov:-?}" "$result"
done
exit $found
