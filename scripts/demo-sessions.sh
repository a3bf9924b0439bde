#!/bin/sh
# Runs the demo sessions of examples/ with the program, the way a user runs a saved session:
#
#   scripts/demo-sessions.sh PROGRAM FOLDER [--orders N] [--postgres HOST:PORT:DATABASE:USER]
#
# Writes the demo source database FOLDER/demo-source.db (with the views orders_2022 ... orders_2024),
# prepares an empty target (FOLDER/demo-target.db, or the PostgreSQL database), copies the session
# files into FOLDER with their logon sections pointing at both, runs each with
# `PROGRAM session=... logfile=...` and prints one line per session and one per target table:
#
#   session demo-customers.uld 2000 ok
#   table customer_list 2000
#
# The number of a session is the sum of the "Total Convert Records: " lines of its log; its status is
# "failed" when the log reports "Convert Failed", an exception or no total at all. Exits 1 when a
# session failed, 2 when the source or the target could not be prepared.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
program=$1
folder=$2
shift 2
orders=
postgres=
while [ $# -gt 0 ]; do
    case $1 in
    --orders) orders=$2; shift 2 ;;
    --postgres) postgres=$2; shift 2 ;;
    *) echo "unknown argument: $1" >&2; exit 2 ;;
    esac
done

sessions="demo-customers.uld demo-orders.ulq demo-similar.uls demo-all.ula"
tables="customer_list order_totals orders_archive customers products orders order_lines"
mkdir -p "$folder"
folder=$(cd "$folder" && pwd)
source_db="$folder/demo-source.db"
target_db="$folder/demo-target.db"
prepare_log="$folder/prepare.log"
rm -f "$prepare_log"

# A SQL script run by the program itself; the log tells whether it went through.
run_sql() { # description, arguments ...
    what=$1
    shift
    "$program" "$@" logfile="$prepare_log"
    if ! grep -q "end execute sql." "$prepare_log" 2>/dev/null || grep -q "exception: " "$prepare_log"; then
        echo "could not prepare the $what; see $prepare_log" >&2
        exit 2
    fi
    rm -f "$prepare_log"
}

if [ -n "$orders" ]; then
    python3 "$root/scripts/make-demo-source.py" "$source_db" --orders "$orders" >/dev/null
else
    python3 "$root/scripts/make-demo-source.py" "$source_db" >/dev/null
fi
run_sql "source views" source_kind=SQLite target_kind=SQLite sqlite_database="$source_db" \
    sql="$root/examples/demo-source-views.sql"

if [ -n "$postgres" ]; then
    IFS=: read -r pg_host pg_port pg_database pg_user <<EOF
$postgres
EOF
    run_sql "PostgreSQL target" source_kind=SQLite target_kind=PostgreSQL sqlite_database="$source_db" \
        pg_server="$pg_host" pg_port="$pg_port" pg_database="$pg_database" pg_username="$pg_user" \
        dest_sql="$root/examples/demo-target.sql"
    # The tables the session of all tables creates are dropped too, so that every run starts empty.
    for table in order_lines orders products customers; do
        psql -q -h "$pg_host" -p "$pg_port" -U "$pg_user" -d "$pg_database" \
            -c "drop table if exists $table" >/dev/null 2>&1 || true
    done
else
    rm -f "$target_db"
    run_sql "SQLite target" source_kind=SQLite target_kind=SQLite sqlite_database="$target_db" \
        dest_sql="$root/examples/demo-target.sql"
fi

# The sed replacement text of a path: "\", "|" and "&" would mean something there.
sed_text() { printf '%s' "$1" | sed 's/[\\|&]/\\&/g'; }

# The session file as saved beside the data: the placeholders become the real paths, and for
# PostgreSQL the target's section is that server's logon (without a password: the demo's user logs
# on as the server allows, for example by peer or trust).
fill_session() { # examples file, result file
    sed -e "s|@SOURCE_DATABASE@|$(sed_text "$source_db")|" -e "s|@TARGET_DATABASE@|$(sed_text "$target_db")|" \
        "$1" >"$2"
    [ -n "$postgres" ] || return 0
    awk -v host="$pg_host" -v port="$pg_port" -v db="$pg_database" -v user="$pg_user" '
        /^\[/ { skip = ($0 ~ /^\[TargetDB\]/) }
        !skip { print }
        END {
            printf "[TargetDB]\r\nSavePassword=0\r\nPasswordEncrypted=1\r\nPassword=\r\nUseUnicode=0\r\n"
            printf "UseSSH=0\r\nDBType=PostgreSQL\r\nUsername=%s\r\nServer=%s\r\nPort=%s\r\nDatabase=%s\r\n",
                user, host, port, db
        }' "$2" >"$2.tmp"
    mv "$2.tmp" "$2"
}

failed=0
for name in $sessions; do
    session="$folder/$name"
    log="$folder/${name%.*}.log"
    fill_session "$root/examples/$name" "$session"
    rm -f "$log"
    # Exit code 1: an item failed or partly failed; 2: the session could not run.
    rc=0
    "$program" session="$session" logfile="$log" || rc=$?
    records=$(sed -n 's/.*Total Convert Records: \([0-9]*\).*/\1/p' "$log" 2>/dev/null |
        awk '{ n += $1; seen = 1 } END { if (seen) print n; else print "-" }')
    status=ok
    if [ "$rc" -ne 0 ] || [ "$records" = "-" ] || grep -q -e "Convert Failed" -e "exception: " -e "\[error\]" "$log"; then
        status=failed
        failed=1
    fi
    echo "session $name $records $status"
done

for table in $tables; do
    if [ -n "$postgres" ]; then
        count=$(psql -qtA -h "$pg_host" -p "$pg_port" -U "$pg_user" -d "$pg_database" \
            -c "select count(*) from $table" 2>/dev/null || echo "-")
    else
        count=$(sqlite3 "$target_db" "select count(*) from $table" 2>/dev/null || echo "-")
    fi
    echo "table $table $count"
done
exit "$failed"
