#!/bin/sh
# Runs a SQL script file through the program from the command line, as a user would, against SQLite (and
# against PostgreSQL when a server.env is given): the log holds the run, the database the rows.
set -u
program=$1
pg_env=${2:-}
home=$(mktemp -d "${TMPDIR:-/tmp}/tessaline-sql-XXXXXX")
trap 'rm -rf "$home"' EXIT
fail() { echo "FAIL: $*"; [ -f "$home/run.log" ] && cat "$home/run.log"; exit 1; }
# run EXPECTED-EXIT-CODE ARGUMENTS...
run() {
    expected=$1
    shift
    env -u DISPLAY HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
        "$program" "$@" logfile="$home/run.log" >"$home/screen.txt" 2>&1
    rc=$?
    [ "$rc" = "$expected" ] || fail "exit code $rc, expected $expected"
    [ -s "$home/screen.txt" ] && fail "wrote to the screen: $(cat "$home/screen.txt")"
    return 0
}

cat >"$home/script.sql" <<'SQL'
create table demo (id integer primary key, name varchar(30));
insert into demo values (1, 'Ärger; mit Semikolon');
insert into demo values (2, 'two');
SQL
cat >"$home/failing.sql" <<'SQL'
insert into demo values (3, 'three');
insert into no_such_table values (4);
insert into demo values (5, 'never');
SQL

if [ -z "$pg_env" ]; then
    db="$home/demo.db"
    run 0 source_kind=SQLite target_kind=SQLite sqlite_database="$db" sql="$home/script.sql"
    grep -q "\[info\]	start execute sql\.$(printf '\r')\$" "$home/run.log" || fail "no start line"
    grep -q "\[info\]	end execute sql\.$(printf '\r')\$" "$home/run.log" || fail "no end line"
    grep -q "Ärger; mit Semikolon" "$home/run.log" || fail "script text not logged"
    rm -f "$home/run.log"
    # The script ran and a statement failed: exit code 1.
    run 1 source_kind=SQLite target_kind=SQLite sqlite_database="$db" source_sql="$home/failing.sql"
    grep -q "\[error\]	exception: .*no_such_table" "$home/run.log" || fail "no exception line"
    count=$(sqlite3 "$db" "select count(*) from demo")
    [ "$count" = "3" ] || fail "expected 3 rows, found $count"
else
    . "$pg_env"
    run 0 source_kind=PostgreSQL target_kind=PostgreSQL pg_server="$PGHOST" pg_port="$PGPORT" \
        pg_database="$PGDATABASE" pg_username="$PGUSER" pg_password="$PGPASSWORD" sql="$home/script.sql"
    grep -q "\[info\]	end execute sql\." "$home/run.log" || fail "no end line"
    grep -q "$PGPASSWORD" "$home/run.log" && fail "the password reached the log"
    count=$(PGPASSWORD="$PGPASSWORD" psql -h "$PGHOST" -p "$PGPORT" -U "$PGUSER" -d "$PGDATABASE" -Atc \
        "select count(*) from demo; drop table demo;" | head -1)
    [ "$count" = "2" ] || fail "expected 2 rows, found $count"
fi
echo "sql file ran from the command line"
