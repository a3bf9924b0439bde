#!/bin/sh
# The demo: installs what is missing, builds, and runs the four demo sessions of examples/ without a
# window: a generated SQLite shop database (customers, products, orders, order lines) converted into
# an empty SQLite database, or into a local PostgreSQL database with
#
#   scripts/demo.sh --postgres [HOST:PORT:DATABASE:USER]     (or TESSALINE_DEMO_POSTGRES=...)
#
# (default 127.0.0.1:5432:postgres:<you>; the user must log on without a password). Exits non-zero
# when a session fails.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TESSALINE_BUILD_DIR:-$root/build}
postgres=${TESSALINE_DEMO_POSTGRES:-}
if [ "${1:-}" = "--postgres" ]; then
    postgres=${2:-${postgres:-127.0.0.1:5432:postgres:$(id -un)}}
fi
"$root/scripts/setup-deps.sh"
"$root/scripts/build.sh" >/dev/null
out="$build/demo"

target="$out/demo-target.db (SQLite)"
if [ -n "$postgres" ]; then
    IFS=: read -r pg_host pg_port pg_database pg_user <<EOF
$postgres
EOF
    if psql -qtA -h "$pg_host" -p "$pg_port" -U "$pg_user" -d "$pg_database" -w -c "select 1" \
        >/dev/null 2>&1; then
        target="PostgreSQL database $pg_database on $pg_host:$pg_port as $pg_user"
        set -- --postgres "$postgres"
    else
        echo "No PostgreSQL reachable at $postgres without a password; the demo converts into SQLite."
        postgres=
        set --
    fi
else
    set --
fi

status=0
report=$("$root/scripts/demo-sessions.sh" "$build/src/tessaline" "$out" "$@") || status=$?
if [ "$status" -ge 2 ]; then
    exit "$status"
fi
echo "Tessaline ran the demo sessions without a window."
echo "$report" | awk '
    $1 == "session" { printf "  %-20s %8s rows converted%s\n", $2, $3, ($4 == "ok" ? "" : "   FAILED") }
    $1 == "table" && !shown { print "Target tables:"; shown = 1 }
    $1 == "table" { printf "  %-20s %8s rows\n", $2, $3 }'
echo "  source:   $out/demo-source.db"
echo "  target:   $target"
echo "  sessions: $out/demo-*.ul?"
echo "  logs:     $out/demo-*.log"
if [ "$status" -ne 0 ]; then
    echo "A session failed; its log says why:"
    grep -h -A2 -e "Convert Failed" -e "exception: " -e "\[error\]" "$out"/demo-*.log | head -20
fi
exit "$status"
