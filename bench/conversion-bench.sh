#!/bin/sh
# Times whole conversions run from the command line (tessaline session=... logfile=...) on a fixed
# generated data set, beside pgloader and psql's \copy on the same rows, machine and server:
#   SQLite -> PostgreSQL, PostgreSQL -> PostgreSQL and PostgreSQL -> SQLite, each with the write modes
#   "one_by_one", "batch_operate" and "loader" ([DBWrite] WriteMode of the bench's own config.ini).
# Every run is checked afterwards: row count and an MD5 over the target's rows in key order, computed
# the same way for every run into the same kind and for the source table of that kind; a difference is
# reported loudly. The figures come out as a Markdown table on standard output; progress goes to
# standard error.
#
#   bench/conversion-bench.sh [rows]                  (default 1000000)
#   bench/conversion-bench.sh --memory [rows ...]     (default 1000000 3000000): peak memory of one
#                                                     mode per direction at each size
#   bench/conversion-bench.sh --parallel [orders ...] (default 300000 900000): the demo's four tables
#                                                     (scripts/make-demo-source.py with that many
#                                                     orders) SQLite -> PostgreSQL, tables to tables,
#                                                     with parallel=1, 2 and 4 (PARALLEL narrows it)
#
# Needs the build's tessaline and tessaline_bench_logons ($TESSALINE_BUILD_DIR, else build/), python3,
# sqlite3 and PostgreSQL 15; installs pgloader with apt-get when it is missing and the script may
# (root), else leaves its row out. MODES and DIRECTIONS narrow a run ("batch_operate",
# "sqlite-pg pg-pg pg-sqlite"); READ_BUFFER sets [DBRead] ReadBuffer, READ_AHEAD (1 or 0) [DBRead]
# ReadAhead, READ_AHEADS="0 1" runs each mode with each; KEEP_WORK=1 keeps the logs, session files and
# SQLite files.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TESSALINE_BUILD_DIR:-$root/build}
memory=0
parallel=0
if [ "${1:-}" = "--memory" ]; then
    memory=1
    shift
    sizes=${*:-1000000 3000000}
elif [ "${1:-}" = "--parallel" ]; then
    parallel=1
    shift
    sizes=${*:-300000 900000}
else
    sizes=${1:-1000000}
fi
modes=${MODES:-one_by_one batch_operate loader}
directions=${DIRECTIONS:-sqlite-pg pg-pg pg-sqlite}

program=$(find "$build" -name tessaline -type f -perm -u+x | head -n 1)
logons=$(find "$build" -name tessaline_bench_logons -type f -perm -u+x | head -n 1)
[ -n "$program" ] && [ -n "$logons" ] ||
    { echo "tessaline and tessaline_bench_logons must be built in $build" >&2; exit 1; }
data_script="$root/bench/make-bench-data.py"
columns="id qty big amount ratio name note day stamp flag"

say() { printf '%s\n' "$*" >&2; }

if ! command -v pgloader >/dev/null 2>&1 && [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null 2>&1; then
    say "installing pgloader"
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q pgloader >/dev/null 2>&1 ||
        { apt-get update -q >/dev/null 2>&1 &&
            DEBIAN_FRONTEND=noninteractive apt-get install -y -q pgloader >/dev/null 2>&1; } ||
        say "pgloader could not be installed: its row is left out"
fi

work=$(mktemp -d /tmp/tessaline-conversion-bench.XXXXXX)
chmod 755 "$work"
TESSALINE_FIXTURE_DIR="$work/fixture"
export TESSALINE_FIXTURE_DIR
mkdir -p "$TESSALINE_FIXTURE_DIR"
cleanup() {
    /bin/sh "$root/tests/fixtures/postgres-stop.sh" >/dev/null 2>&1 || true
    if [ -n "${KEEP_WORK:-}" ]; then say "logs, sessions and files kept in $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP
/bin/sh "$root/tests/fixtures/postgres-start.sh" >&2
set -a
. "$TESSALINE_FIXTURE_DIR/postgres/server.env"
set +a
pg_version=$(psql -XAt -c "show server_version")

# The program runs in a home of the bench's own: its config.ini, settings and documents stay here.
home="$work/home"
mkdir -p "$home/.config" "$home/.local/share/Tessaline"
config="$home/.local/share/Tessaline/config.ini"

psql_run() { psql -X -q -v ON_ERROR_STOP=1 "$@"; }

# The postmaster's CPU seconds with those of its ended children (the backends of finished sessions).
server_cpu() {
    pid=$(head -n 1 "$TESSALINE_FIXTURE_DIR/postgres/data/postmaster.pid")
    awk -v hz="$(getconf CLK_TCK)" '{ print ($14 + $15 + $16 + $17) / hz }' "/proc/$pid/stat"
}

new_pg_target() {
    psql_run -c "drop table if exists bench_target" \
        -c "$(python3 "$data_script" ddl postgres bench_target) with (autovacuum_enabled = off)"
}

new_sqlite_target() {
    rm -f "$work/target.db"
    sqlite3 "$work/target.db" "$(python3 "$data_script" ddl sqlite bench_target)"
}

# "<rows> <md5>" of a table: every row in key order as the server shows it.
pg_sum() {
    count=$(psql -XAt -c "select count(*) from $1")
    sum=$(psql -XAt -c "copy (select t::text from $1 t order by id) to stdout" | md5sum | cut -d' ' -f1)
    echo "$count $sum"
}
sqlite_sum() { python3 "$data_script" checksum "$1" "$2"; }

# "column:count ..." of the columns whose values differ between source and target rows of one key;
# the first such pair of each column goes to standard error.
pg_compare() {
    found=""
    for column in $columns; do
        [ "$column" = id ] && continue
        pair=$(psql -XAt -F ' became ' -c "select s.$column, t.$column from bench_source s join bench_target t
            on s.id = t.id where s.$column is distinct from t.$column order by s.id limit 1")
        [ -n "$pair" ] || continue
        count=$(psql -XAt -c "select count(*) from bench_source s join bench_target t on s.id = t.id
            where s.$column is distinct from t.$column")
        say "$column: $pair"
        found="$found $column:$count"
    done
    echo "${found# }"
}

# Runs the command under /usr/bin/time; sets wall, cpu (user + sys), peak (MB) and server (CPU s).
measure() {
    before=$(server_cpu)
    /usr/bin/time -f "%e %U %S %M" -o "$work/time" "$@" >"$work/out" 2>&1 || {
        say "failed: $*"
        cat "$work/out" >&2
        return 1
    }
    # Let the postmaster reap the session's backend before its CPU is read.
    sleep 1
    after=$(server_cpu)
    read -r wall user sys rss <"$work/time"
    cpu=$(echo "$user $sys" | awk '{ printf "%.1f", $1 + $2 }')
    peak=$(echo "$rss" | awk '{ printf "%.0f", $1 / 1024 }')
    server=$(echo "$before $after" | awk '{ printf "%.1f", $2 - $1 }')
}

# Measures the program with the arguments, in the bench's home, without a display.
measure_program() {
    measure env -u DISPLAY -u WAYLAND_DISPLAY HOME="$home" XDG_CONFIG_HOME="$home/.config" \
        XDG_DATA_HOME="$home/.local/share" QT_QPA_PLATFORM=offscreen ${RUN_WITH:-} "$program" "$@"
}

# Writes a table-to-table session of bench_source into bench_target with the logon sections.
write_session() { # file, source kind, target kind
    file=$1
    src_schema=""
    dst_schema=""
    [ "$2" = postgres ] && src_schema=public
    [ "$3" = postgres ] && dst_schema=public
    positions=$(echo $columns | awk '{ for (i = 0; i < NF; i++) printf "%s%d", (i ? "|" : ""), i + 1 }')
    names=$(echo $columns | tr ' ' '|')
    fields=$(echo $columns | awk '{ for (i = 1; i <= NF; i++) printf "%s%s;;;", (i > 1 ? "|" : ""), $i }')
    cat >"$file" <<EOF
[Load]
ConvertType=TableToTable
SourceType=Table
DestType=Table
SourceStoreType=
Columns=$positions
SelectedColumnNames=$names
MapColumns=0
SourceSchema=$src_schema
ShowViews=0
SourceTable=bench_source
DestSchema=$dst_schema
DestTable=bench_target
LoadType=0
SaveToSqlFile=
SqlToSqlEncoding=
DestFields=$fields
LoadRowsType=All
LoadRows=0
SkipRows=0
ErrorsToAllow=1000
LogFile=
EOF
    for side in SourceDB:$2 TargetDB:$3; do
        kind=${side#*:}
        if [ "$kind" = sqlite ]; then
            database="$work/source.db"
            [ "${side%%:*}" = TargetDB ] && database="$work/target.db"
            "$logons" "$file" "${side%%:*}" sqlite "$database"
        else
            "$logons" "$file" "${side%%:*}" postgres
        fi
    done
}

results="$work/results"
: >"$results"
# One result line: direction, mode, rows, wall, cpu, server, peak, check.
record() { printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$@" >>"$results"; }

# Compares a target's sum with the source's of the same kind.
check() { # expected sum, actual sum, label
    if [ "$1" = "$2" ]; then
        echo "same"
        return
    fi
    say "!!!!!!!! CHECKSUM DIFFERS: $3: expected $1, got $2 !!!!!!!!"
    if [ "$4" = postgres ]; then differing=$(pg_compare); else
        differing=$(python3 "$data_script" compare "$work/source.db" "$work/target.db"); fi
    echo "**DIFFERS** (${2%% *} rows; values differ: ${differing:-none})"
}

convert() { # direction, mode[, read-ahead 0 or 1]
    direction=$1
    mode=$2
    ahead=${3:-${READ_AHEAD:-}}
    case $direction in
    sqlite-pg) from=sqlite to=postgres label="SQLite → PostgreSQL" ;;
    pg-pg) from=postgres to=postgres label="PostgreSQL → PostgreSQL" ;;
    pg-sqlite) from=postgres to=sqlite label="PostgreSQL → SQLite" ;;
    esac
    if [ "$to" = postgres ]; then new_pg_target; else new_sqlite_target; fi
    printf '[DBWrite]\nWriteMode=%s\n' "$mode" >"$config"
    [ -z "${READ_BUFFER:-}$ahead" ] || printf '[DBRead]\n' >>"$config"
    [ -z "${READ_BUFFER:-}" ] || printf 'ReadBuffer=%s\n' "$READ_BUFFER" >>"$config"
    [ -z "$ahead" ] || printf 'ReadAhead=%s\n' "$ahead" >>"$config"
    shown="\"$mode\""
    [ -z "${3:-}" ] || shown="$shown, ReadAhead=$ahead"
    session="$work/$direction.uld"
    rm -f "$session"
    write_session "$session" "$from" "$to"
    log="$work/$direction-$mode.log"
    rm -f "$log"
    say "$label, $shown"
    if ! measure_program "session=$session" "logfile=$log"; then
        record "$label" "$shown" 0 - - - - "run failed"
        return
    fi
    # The run's summary counts the rows it refused; the first reasons go to standard error.
    errors=$(sed -n 's/.* \([0-9][0-9]*\) rows can not convert.*/\1/p' "$log" | tail -n 1)
    errors=${errors:-0}
    [ "$errors" -eq 0 ] || { say "$errors rows refused, first reasons:"; grep -A 2 'Error, at' "$log" | head -n 6 >&2; }
    if [ "$to" = postgres ]; then
        got=$(pg_sum bench_target)
        verdict=$(check "$pg_source_sum" "$got" "$label $mode" postgres)
    else
        got=$(sqlite_sum "$work/target.db" bench_target)
        verdict=$(check "$sqlite_source_sum" "$got" "$label $mode" sqlite)
    fi
    [ "$errors" -eq 0 ] || verdict="$verdict, $errors rows refused"
    record "$label" "$shown" "${got%% *}" "$wall" "$cpu" "$server" "$peak" "$verdict"
}

references() {
    if command -v pgloader >/dev/null 2>&1; then
        new_pg_target
        # The password comes from PGPASSWORD; the source table is loaded into the target's name. With
        # its default of 100,000 rows read ahead pgloader runs out of its 1 GB heap on these rows.
        cat >"$work/load.pgloader" <<EOF
LOAD DATABASE
    FROM sqlite://$work/source.db
    INTO postgresql://$PGUSER@$PGHOST:$PGPORT/$PGDATABASE
    WITH data only, create no tables, create no indexes, reset no sequences, prefetch rows = 10000
    INCLUDING ONLY TABLE NAMES LIKE 'bench_source'
    ALTER TABLE NAMES MATCHING 'bench_source' RENAME TO 'bench_target';
EOF
        say "pgloader"
        if measure pgloader --no-ssl-cert-verification "$work/load.pgloader"; then
            got=$(pg_sum bench_target)
            record "SQLite → PostgreSQL" "pgloader $(pgloader --version | awk 'NR == 1 { print $3 }')" \
                "${got%% *}" "$wall" "$cpu" "$server" "$peak" "$(check "$pg_source_sum" "$got" pgloader postgres)"
        else
            record "SQLite → PostgreSQL" pgloader 0 - - - - "run failed"
        fi
    fi
    new_pg_target
    say "psql \\copy"
    measure psql -X -q -v ON_ERROR_STOP=1 -c "\\copy bench_target from '$work/data.csv' with (format csv)"
    got=$(pg_sum bench_target)
    record "CSV file → PostgreSQL" "psql \`\\copy\`" "${got%% *}" "$wall" "$cpu" "$server" "$peak" \
        "$(check "$pg_source_sum" "$got" "psql copy" postgres)"
}

# The demo's four tables from SQLite into PostgreSQL, all to be created and without foreign keys (so
# that each is a group of its own), with the items run parallel at a time.
demo_tables="customers products orders order_lines"
demo_run() { # orders, parallel
    psql_run -c "drop table if exists $(echo $demo_tables | tr ' ' ',')"
    printf '[Convert]\nParallelItems=1\n' >"$config"
    session="$work/demo.ula"
    maps=$(echo $demo_tables | awk '{ for (i = 1; i <= NF; i++) printf "%s-1;%s;To Be Created", (i > 1 ? "|" : ""), $i }')
    cat >"$session" <<EOF
[Load]
ConvertType=TableSetToTableSet
SourceType=TableSet
DestType=TableSet
SelectedItems=$(echo $demo_tables | tr ' ' ',')
DestSchema=public
LoadType=Append
TableMaps=$maps
ForeignKeys=0
ErrorsToAllow=50
EOF
    "$logons" "$session" SourceDB sqlite "$work/demo-source.db"
    "$logons" "$session" TargetDB postgres
    log="$work/demo-$1-$2.log"
    rm -f "$log"
    say "demo with $1 orders, parallel=$2"
    label="demo, 4 tables (SQLite → PostgreSQL)"
    if ! measure_program "session=$session" "logfile=$log" "parallel=$2"; then
        record "$label" "parallel=$2" 0 - - - - "run failed"
        return
    fi
    got=0
    for table in $demo_tables; do got=$((got + $(psql -XAt -c "select count(*) from $table"))); done
    verdict="same"
    [ "$got" -eq "$demo_rows" ] || verdict="**DIFFERS** ($got rows of $demo_rows)"
    grep -q "Failed (partly) 0 tables" "$log" || verdict="$verdict, an item failed"
    record "$label" "parallel=$2" "$got" "$wall" "$cpu" "$server" "$peak" "$verdict"
}

prepare_data() { # rows
    say "generating $1 rows"
    python3 "$data_script" "$1" "$work/data.csv" "$work/source.db"
    psql_run -c "drop table if exists bench_source" -c "$(python3 "$data_script" ddl postgres bench_source)" \
        -c "\\copy bench_source from '$work/data.csv' with (format csv)" -c "analyze bench_source"
    pg_source_sum=$(pg_sum bench_source)
    sqlite_source_sum=$(sqlite_sum "$work/source.db" bench_source)
    say "sources: PostgreSQL $pg_source_sum, SQLite $sqlite_source_sum"
}

# The commit the program was built from: COMMIT when the build comes from an exported tree.
commit=${COMMIT:-$(git -C "$root" log -1 --format='%h' 2>/dev/null || echo unknown)}
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
if [ "$parallel" -eq 1 ]; then
    for orders in $sizes; do
        say "generating the demo with $orders orders"
        python3 "$root/scripts/make-demo-source.py" "$work/demo-source.db" --orders "$orders" >/dev/null
        demo_rows=0
        for table in $demo_tables; do
            demo_rows=$((demo_rows + $(sqlite3 "$work/demo-source.db" "select count(*) from $table")))
        done
        for items in ${PARALLEL:-1 2 4}; do demo_run "$orders" "$items"; done
    done
elif [ "$memory" -eq 1 ]; then
    for rows in $sizes; do
        prepare_data "$rows"
        for direction in $directions; do convert "$direction" "${MODES:-batch_operate}"; done
    done
else
    prepare_data "$sizes"
    references
    for direction in $directions; do
        if [ -n "${READ_AHEADS:-}" ]; then
            for ahead in $READ_AHEADS; do
                for mode in $modes; do convert "$direction" "$mode" "$ahead"; done
            done
        else
            for mode in $modes; do convert "$direction" "$mode"; done
        fi
    done
fi
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

cpu_model=$(grep -m 1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')
echo "Commit $commit; $(nproc) cores ($cpu_model), $(free -g | awk '/^Mem:/ { print $2 }') GiB;" \
    "PostgreSQL $pg_version on 127.0.0.1 (fsync off); load average $load_before before," \
    "$load_after after."
echo
# Our modes against the references measured in this run: how many times longer each took per row.
awk -F '\t' -v memory="$memory" '
function rate(r, w) { return (w > 0) ? r / w : 0 }
function thousands(n,   s, out) {
    s = sprintf("%.0f", n)
    out = ""
    while (length(s) > 3) {
        out = "," substr(s, length(s) - 2) out
        s = substr(s, 1, length(s) - 3)
    }
    return s out
}
{ line[NR] = $0 }
$2 ~ /^pgloader/ && $4 != "-" { loader = rate($3, $4) }
$2 ~ /copy/ && $4 != "-" { copy = rate($3, $4) }
END {
    print "| Conversion | Write mode | Rows | Wall s | Rows/s | CPU s (client) | CPU s (server) | Peak MB |" \
          " pgloader ÷ this | `\\copy` ÷ this | Check |"
    print "|---|---|---|---|---|---|---|---|---|---|---|"
    for (i = 1; i <= NR; i++) {
        split(line[i], f, "\t")
        r = rate(f[3], f[4])
        a = (loader && r && f[2] !~ /^pgloader/) ? sprintf("%.1f", loader / r) : "–"
        b = (copy && r && f[2] !~ /copy/) ? sprintf("%.1f", copy / r) : "–"
        if (f[1] ~ /→ SQLite/) { a = "–"; b = "–" }
        printf "| %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s |\n", f[1], f[2], thousands(f[3]),
            f[4], (r ? thousands(r) : "–"), f[5], f[6], f[7], a, b, f[8]
    }
}' "$results"
