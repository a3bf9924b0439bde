#!/bin/sh
# Runs the access layer benchmark against a throw-away PostgreSQL server (the tests' fixture
# scripts start and stop it): reads of a 6-column table with 1, 50 and 1000 rows per fetch, writes
# one statement per row and with arrays of 1000, and psql's \copy of the same table. Each phase runs
# in a process of its own, so that its peak memory is its own.
#   bench/access-bench.sh [rows]     (default 1000000; needs the build's tessaline_access_bench)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TESSALINE_BUILD_DIR:-$root/build}
rows=${1:-1000000}
bench=$(find "$build" -name tessaline_access_bench -type f -perm -u+x | head -n 1)
[ -n "$bench" ] || { echo "tessaline_access_bench not built in $build" >&2; exit 1; }

TESSALINE_FIXTURE_DIR=$(mktemp -d /tmp/tessaline-bench.XXXXXX)
export TESSALINE_FIXTURE_DIR
chmod 755 "$TESSALINE_FIXTURE_DIR"
cleanup() {
    /bin/sh "$root/tests/fixtures/postgres-stop.sh" >/dev/null 2>&1 || true
    rm -rf "$TESSALINE_FIXTURE_DIR"
}
trap cleanup EXIT
/bin/sh "$root/tests/fixtures/postgres-start.sh" >/dev/null
set -a
. "$TESSALINE_FIXTURE_DIR/postgres/server.env"
set +a

"$bench" setup "$rows"
echo "phase	argument	rows	seconds	rows/s	peak MB"
for fetch in 1 50 1000; do "$bench" read "$fetch"; done
"$bench" copy-out
"$bench" insert-rows "$rows"
"$bench" insert-array 1000
"$bench" copy-in
rm -f "/tmp/tessaline-bench-$PGPORT.csv"
