#!/bin/sh
# Runs the load order example of docs/session-files.md as it stands there: its target tables, its
# session file and the log line it promises, on SQLite files in a throw-away home.
set -u
program=$1
doc=$2
home=$(mktemp -d "${TMPDIR:-/tmp}/tessaline-order-XXXXXX")
trap 'rm -rf "$home"' EXIT
fail() { echo "FAIL: $*"; [ -f "$home/keys.log" ] && cat "$home/keys.log"; exit 1; }
# The indented block that follows the first line of the page containing the marker.
block() {
    awk -v marker="$1" '
        found && /^    / { print substr($0, 5); started = 1; next }
        found && /^$/ { if (started) print ""; next }
        found && started { exit }
        !found && index($0, marker) { found = 1 }
    ' "$doc"
}

block '(`target.sql`)' >"$home/target.sql"
block '(`keys.ula`)' | sed -e "s|/data/source.db|$home/source.db|" -e "s|/data/target.db|$home/target.db|" \
    >"$home/keys.ula"
expected=$(block 'The order is logged once' | head -n 1)
[ -s "$home/target.sql" ] && grep -q '^TableMaps=' "$home/keys.ula" && [ -n "$expected" ] ||
    fail "the example is not in $doc"

sqlite3 "$home/target.db" <"$home/target.sql" || fail "target.sql does not run"
sqlite3 "$home/source.db" <<'SQL' || fail "no source"
create table regions (id integer primary key, name varchar(20));
create table countries (id integer primary key, region_id integer, name varchar(20));
create table cities (id integer primary key, country_id integer, name varchar(20));
insert into regions values (1, 'North'), (2, 'South');
insert into countries values (10, 1, 'Norway'), (11, 2, 'Chile');
insert into cities values (100, 10, 'Oslo'), (101, 11, 'Santiago'), (102, 10, 'Bergen');
SQL

# The second run replaces full tables whose keys would stop emptying them in the listed order.
for run in first second; do
    rm -f "$home/keys.log"
    env -u DISPLAY HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
        "$program" session="$home/keys.ula" logfile="$home/keys.log" >/dev/null 2>&1
    rc=$?
    [ "$rc" = 0 ] || fail "$run run: exit code $rc"
    grep -q "	$expected$(printf '\r')\$" "$home/keys.log" || fail "$run run: no line \"$expected\""
    grep -q "Convert Failed" "$home/keys.log" && fail "$run run: an item failed"
    counts=$(sqlite3 "$home/target.db" \
        "select (select count(*) from regions) || ',' || (select count(*) from countries) || ',' ||
         (select count(*) from cities)")
    [ "$counts" = "2,2,3" ] || fail "$run run: rows $counts, expected 2,2,3"
done
echo "the load order example of the session file page runs as written"
