#!/bin/sh
# Servers that go away in the middle of a load. The target server is stopped hard while an item of
# 200,000 rows is written, under each write strategy; the source's connection is ended by the server
# while it is read. Each time the run must end by itself, fail the item, count as converted only the
# rows the target holds, put none of the rows in flight in the bad-rows file, and end its log with
# what to run to convert the rest; that run, done here, completes the table with every row once.
# Arguments: the program, the fixture folder of a durable cluster of its own, postgres-ctl.sh.
set -u
program=$1
fixtures=$2
ctl=$3
export TESSALINE_FIXTURE_DIR=$fixtures
. "$fixtures/postgres/server.env"
rows=200000
home=$(mktemp -d "${TMPDIR:-/tmp}/tessaline-faults-XXXXXX")
cleanup() {
    # The server runs again for the fixture's own stop, whatever happened here.
    sh "$ctl" start >/dev/null 2>&1
    rm -rf "$home"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    [ -f "$home/run.log" ] && { echo "--- run.log"; tail -n 40 "$home/run.log"; }
    exit 1
}
pg() { PGPASSWORD=$PGPASSWORD psql -X -q -h "$PGHOST" -p "$PGPORT" -U "$PGUSER" -d "$PGDATABASE" -Atc "$1"; }
config="$home/.local/share/Tessaline/config.ini"
mkdir -p "$(dirname "$config")" "$home/Documents"

# tessaline SESSION LOG ARGUMENTS...: one unattended run.
tessaline() {
    session=$1
    log=$2
    shift 2
    env -u DISPLAY HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
        "$program" session="$session" logfile="$log" "$@" >"$home/screen.txt" 2>&1
}
pg_count() { pg "select count(*) from fault_rows"; }
sqlite_count() { sqlite3 "$home/target.db" "select count(*) from fault_rows"; }
# Waits until the count that function $1 prints reaches a tenth of the rows, while the run ($pid) goes on.
wait_for_rows() {
    while :; do
        kill -0 "$pid" 2>/dev/null || fail "the run ended before the fault: $(tail -n 5 "$home/run.log")"
        done_rows=$($1 2>/dev/null) || done_rows=0
        [ "${done_rows:-0}" -ge $((rows / 10)) ] && return 0
        sleep 0.1
    done
}
# The run ($pid) must end by itself within a minute, with exit code 1.
wait_for_end() {
    waited=0
    while kill -0 "$pid" 2>/dev/null; do
        waited=$((waited + 1))
        [ "$waited" -gt 600 ] && { kill "$pid"; fail "$1: the run did not end within a minute of the fault"; }
        sleep 0.1
    done
    wait "$pid"
    rc=$?
    [ "$rc" = 1 ] || fail "$1: exit code $rc after the fault"
}
# check_fault WHAT SIDE COMMITTED: the log names the item and the cause, counts what the target holds,
# and ends with the run that converts the rest; no row went to the bad-rows file. Sets skip and load.
check_fault() {
    grep -q "fault_rows: The connection to the $2 database was lost" "$home/run.log" ||
        fail "$1: no line naming the item and the cause"
    grep -q -F "$3 rows were committed before the connection was lost, $((rows - $3)) rows were not converted." \
        "$home/run.log" || fail "$1: the target holds $3 rows, the log says otherwise"
    grep -q -E "Total Convert Records: $3([^0-9]|$)" "$home/run.log" || fail "$1: the total is not the $3 committed rows"
    resume=$(grep "fault_rows: To convert the rest" "$home/run.log" | tail -n 1)
    skip=$(echo "$resume" | sed -n 's/.*SkipRows=\([0-9]*\), LoadRows=\([0-9]*\) and LoadType=Append.*/\1/p')
    load=$(echo "$resume" | sed -n 's/.*SkipRows=\([0-9]*\), LoadRows=\([0-9]*\) and LoadType=Append.*/\2/p')
    [ -n "$skip" ] && [ -n "$load" ] || fail "$1: no line that says how to convert the rest"
    [ "$skip" = "$3" ] && [ "$load" = $((rows - $3)) ] || fail "$1: resume at $skip for $load rows, $3 committed"
    for bad in "$home"/Documents/Tessaline/*_bad.csv; do
        [ -s "$bad" ] && fail "$1: rows in flight went to the bad-rows file $bad"
    done
    return 0
}
# resume SESSION: the same session with the row window the log gave and load type Append.
resume() {
    sed -e '/^LoadRowsType=/d' -e '/^SkipRows=/d' -e '/^LoadRows=/d' -e '/^LoadType=/d' "$1" >"$home/rest.uld"
    printf '%s\r\n' "LoadRowsType=Part" "SkipRows=$skip" "LoadRows=$load" "LoadType=Append" >>"$home/rest.uld"
}

# The target stopped hard while it is written, under each strategy.
sqlite3 "$home/source.db" "create table fault_rows (id integer primary key, name varchar(40), amount numeric(10,2));
    with recursive n(i) as (select 1 union all select i + 1 from n where i < $rows)
    insert into fault_rows select i, 'row ' || i, i * 0.25 from n;" || fail "cannot make the source"
printf '%s\r\n' '[Load]' 'ConvertType=TableToTable' 'SourceType=Table' 'DestType=Table' \
    'SourceTable=fault_rows' 'DestTable=fault_rows' 'LoadType=Append' >"$home/to_postgres.uld"
set -- source_kind=SQLite sqlite_database="$home/source.db" target_kind=PostgreSQL pg_server="$PGHOST" \
    pg_port="$PGPORT" pg_database="$PGDATABASE" pg_username="$PGUSER" pg_password="$PGPASSWORD"
for mode in one_by_one batch_operate loader values_array simple_upsert; do
    printf '[DBWrite]\nWriteMode=%s\n' "$mode" >"$config"
    pg "drop table if exists fault_rows; create table fault_rows (id integer primary key, name varchar(40),
        amount numeric(10,2))" || fail "cannot make the target table"
    rm -f "$home/run.log" "$home"/Documents/Tessaline/*_bad.csv
    tessaline "$home/to_postgres.uld" "$home/run.log" "$@" &
    pid=$!
    wait_for_rows pg_count
    sh "$ctl" stop-immediate || fail "$mode: cannot stop the server"
    wait_for_end "$mode"
    sh "$ctl" start || fail "$mode: cannot start the server again"
    committed=$(grep -o "[0-9]* rows were committed before the connection was lost" "$home/run.log" | cut -d' ' -f1)
    held=$(pg "select count(*) from fault_rows")
    check_fault "$mode" destination "${committed:-none}"
    # A commit under way as the server stopped may have been done: the log names those rows, and
    # they are looked for before the rest is converted, as the log asks.
    if [ "$held" != "$committed" ]; then
        range=$(grep -o "look for source rows [0-9]* to [0-9]*" "$home/run.log") ||
            fail "$mode: the target holds $held rows, the log says $committed were committed"
        first=$(echo "$range" | cut -d' ' -f5)
        last=$(echo "$range" | cut -d' ' -f7)
        [ "$(pg "select count(*) from fault_rows where id < $first")" = "$committed" ] &&
            [ "$(pg "select count(*) from fault_rows where id > $last")" = 0 ] ||
            fail "$mode: rows outside $first to $last beyond the $committed committed ones"
        pg "delete from fault_rows where id between $first and $last"
    fi
    resume "$home/to_postgres.uld"
    rm -f "$home/run.log"
    tessaline "$home/rest.uld" "$home/run.log" "$@" || fail "$mode: the run of the rest ended with $?"
    [ "$(pg "select count(*) || ' ' || count(distinct id) || ' ' || sum(id) from fault_rows")" = \
        "$rows $rows $((rows * (rows + 1) / 2))" ] ||
        fail "$mode: the target does not hold every row once: $(pg "select count(*), count(distinct id) from fault_rows")"
    echo "$mode: $committed rows committed before the fault, the rest converted by the second run"
done

# The source's connection ended by the server while it is read: what was read is written. A row window
# needs the source's rows in the same order each time; PostgreSQL starts a scan of a large table where
# a recent scan of it stands unless told not to.
pg "alter database $PGDATABASE set synchronize_seqscans = off" || fail "cannot keep the scans in order"
pg "drop table if exists fault_rows; create table fault_rows (id integer primary key, name varchar(40),
    amount numeric(10,2)); insert into fault_rows select i, 'row ' || i, i * 0.25
    from generate_series(1, $rows) i" || fail "cannot make the PostgreSQL source"
sqlite3 "$home/target.db" "create table fault_rows (id integer primary key, name varchar(40), amount numeric(10,2))"
printf '%s\r\n' '[Load]' 'ConvertType=TableToTable' 'SourceType=Table' 'DestType=Table' \
    'SourceTable=fault_rows' 'DestTable=fault_rows' 'LoadType=Append' >"$home/from_postgres.uld"
set -- source_kind=PostgreSQL pg_server="$PGHOST" pg_port="$PGPORT" pg_database="$PGDATABASE" \
    pg_username="$PGUSER" pg_password="$PGPASSWORD" target_kind=SQLite sqlite_database="$home/target.db"
printf '[DBWrite]\nWriteMode=one_by_one\n' >"$config"
rm -f "$home/run.log"
tessaline "$home/from_postgres.uld" "$home/run.log" "$@" &
pid=$!
wait_for_rows sqlite_count
pg "select count(pg_terminate_backend(pid)) from pg_stat_activity
    where datname = current_database() and usename = current_user and pid <> pg_backend_pid()" >/dev/null ||
    fail "cannot end the source's connection"
wait_for_end "source"
committed=$(sqlite3 "$home/target.db" "select count(*) from fault_rows")
check_fault source source "$committed"
resume "$home/from_postgres.uld"
rm -f "$home/run.log"
tessaline "$home/rest.uld" "$home/run.log" "$@" || fail "source: the run of the rest ended with $?"
[ "$(sqlite3 "$home/target.db" "select count(*) || ' ' || count(distinct id) || ' ' || sum(id) from fault_rows")" = \
    "$rows $rows $((rows * (rows + 1) / 2))" ] || fail "source: the target does not hold every row once"
echo "source: $committed rows committed before the fault, the rest converted by the second run"
