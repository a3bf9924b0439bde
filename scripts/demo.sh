#!/bin/sh
# The demo: installs what is missing, builds, and runs the program's main job without a window on an
# embedded SQLite database: it logs on and runs a SQL script that builds the demo source database.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TESSALINE_BUILD_DIR:-$root/build}
"$root/scripts/setup-deps.sh"
"$root/scripts/build.sh" >/dev/null
out="$build/demo"
mkdir -p "$out"
log="$out/demo.log"
db="$out/demo-source.db"
rm -f "$log"
"$build/src/tessaline" source_kind=SQLite target_kind=SQLite sqlite_database="$db" \
    sql="$root/examples/demo-source.sql" logfile="$log"
echo "Tessaline ran without a window."
echo "  log:      $log"
echo "  database: $db"
if grep -q "exception: " "$log"; then
    echo "The script failed:"
    grep "exception: " "$log"
    exit 1
fi
for table in customers orders order_lines; do
    printf '  %-12s %s rows\n' "$table" "$(sqlite3 "$db" "select count(*) from $table")"
done
