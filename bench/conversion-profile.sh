#!/bin/sh
# Profiling driver of the conversion's hot path: one table-to-table item of a SQLite table (integer
# key, bigint, numeric(12,2), float, varchar(50), text of 100-300 characters with non-Latin letters,
# date, timestamp with milliseconds, boolean; a NULL in every tenth value) into SQLite and into a
# throw-away PostgreSQL server, once per write mode, each run by the program itself from a session file.
#
#   bench/conversion-profile.sh [rows] [modes] [targets] [tool]
#     rows     source rows (default 100000)
#     modes    write modes, blank separated (default "one_by_one batch_operate")
#     targets  "sqlite", "postgres" or both (default "sqlite postgres")
#     tool     empty: plain runs, timed; "callgrind": each run under valgrind's callgrind (instruction
#              counts, repeatable), the profiles kept as $out/callgrind.<target>.<mode>; "perf":
#              sampled with call graphs by perf record, kept as $out/perf.<target>.<mode>
#
# Prints one line per run: target, mode, rows, seconds, rows/s, the program's CPU seconds (user and
# system; the server's work is not in them), and an md5 of the target table's contents (the same for
# every mode and before/after a change when no result changed). Needs the build's tessaline program
# (TESSALINE_BUILD_DIR, default build/) and python3; READ_AHEAD (1 or 0) sets [DBRead] ReadAhead; the
# outputs stay in $TESSALINE_PROFILE_DIR (default a fresh folder under /tmp, printed at the end).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TESSALINE_BUILD_DIR:-$root/build}
rows=${1:-100000}
modes=${2:-one_by_one batch_operate}
targets=${3:-sqlite postgres}
tool=${4:-}
program="$build/src/tessaline"
[ -x "$program" ] || { echo "tessaline not built in $build" >&2; exit 1; }
out=${TESSALINE_PROFILE_DIR:-$(mktemp -d /tmp/tessaline-profile.XXXXXX)}
mkdir -p "$out"
out=$(cd "$out" && pwd)

# The program's settings (config.ini with the write mode) live in a home of this run.
export HOME="$out/home" XDG_CONFIG_HOME="$out/home/.config" XDG_DATA_HOME="$out/home/.local/share"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME/Tessaline"

source_db="$out/source.db"
if [ ! -f "$source_db" ] || [ "$(cat "$out/source.rows" 2>/dev/null)" != "$rows" ]; then
    rm -f "$source_db"
    python3 - "$source_db" "$rows" <<'EOF'
import random, sqlite3, sys
path, rows = sys.argv[1], int(sys.argv[2])
rnd = random.Random(20240611)
words = ["alpha", "Ärger", "Straße", "дом", "мир", "東京", "データ", "naïve", "ελλάδα", "zeta", "omega"]
db = sqlite3.connect(path)
db.execute("create table src (id integer primary key, big bigint, amount numeric(12,2), ratio float, "
           "name varchar(50), note text, born date, stamp timestamp, flag boolean)")
def row(i):
    note = ""
    target = rnd.randint(100, 300)
    while len(note) < target:
        note += rnd.choice(words) + " "
    values = [i, i * 1000003 - 7, "%d.%02d" % (rnd.randint(-99999, 999999), rnd.randint(0, 99)),
              rnd.uniform(-1e6, 1e6), "name %d %s" % (i, rnd.choice(words)), note[:target],
              "%04d-%02d-%02d" % (rnd.randint(1950, 2030), rnd.randint(1, 12), rnd.randint(1, 28)),
              "%04d-%02d-%02d %02d:%02d:%02d.%03d" % (rnd.randint(1990, 2030), rnd.randint(1, 12),
                                                      rnd.randint(1, 28), rnd.randint(0, 23),
                                                      rnd.randint(0, 59), rnd.randint(0, 59),
                                                      rnd.randint(0, 999)),
              rnd.randint(0, 1)]
    # A NULL in every tenth value (never the key).
    for c in range(1, len(values)):
        if (i * len(values) + c) % 10 == 0:
            values[c] = None
    return values
db.executemany("insert into src values (?,?,?,?,?,?,?,?,?)", (row(i) for i in range(1, rows + 1)))
db.commit()
EOF
    echo "$rows" >"$out/source.rows"
fi

columns="id|big|amount|ratio|name|note|born|stamp|flag"
dest_fields="id;integer;;|big;bigint;;|amount;numeric(12,2);;|ratio;float;;|name;varchar(50);;|note;text;;"
dest_fields="$dest_fields|born;date;auto detect;|stamp;timestamp;auto detect;|flag;boolean;;"

pg_started=
cleanup() {
    if [ -n "$pg_started" ]; then
        TESSALINE_FIXTURE_DIR="$out/fixture" /bin/sh "$root/tests/fixtures/postgres-stop.sh" >/dev/null 2>&1 || true
    fi
}
trap cleanup EXIT
case " $targets " in
*" postgres "*)
    mkdir -p "$out/fixture"
    chmod 755 "$out" "$out/fixture"
    TESSALINE_FIXTURE_DIR="$out/fixture" /bin/sh "$root/tests/fixtures/postgres-start.sh" >/dev/null
    pg_started=1
    set -a
    . "$out/fixture/postgres/server.env"
    set +a
    ;;
esac

# The session file of one run: Replace empties the target table first.
write_session() { # file, target database section
    printf '[Load]\r\nConvertType=TableToTable\r\nSourceType=Table\r\nDestType=Table\r\n' >"$1"
    printf 'SelectedColumnNames=%s\r\nMapColumns=1\r\nSourceTable=src\r\nDestTable=dst\r\n' "$columns" >>"$1"
    printf 'LoadType=1\r\nDestFields=%s\r\nLoadRowsType=All\r\nErrorsToAllow=0\r\n' "$dest_fields" >>"$1"
    printf '[SourceDB]\r\nSavePassword=0\r\nPasswordEncrypted=1\r\nPassword=\r\nUseUnicode=0\r\n' >>"$1"
    printf 'UseSSH=0\r\nDBType=SQLite\r\nDatabase=%s\r\n' "$source_db" >>"$1"
    printf '%s' "$2" >>"$1"
}

contents_md5() { # target
    if [ "$1" = sqlite ]; then
        python3 -c "
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
for r in db.execute('select * from dst order by id'):
    print('|'.join('' if v is None else repr(v) for v in r))" "$out/target.db" | md5sum | cut -c1-12
    else
        psql -X -q -A -t -h "$PGHOST" -p "$PGPORT" -U "$PGUSER" -d "$PGDATABASE" \
            -c "select * from dst order by id" | md5sum | cut -c1-12
    fi
}

echo "target	mode	rows	seconds	rows/s	client-cpu-s	contents"
for target in $targets; do
    if [ "$target" = sqlite ]; then
        rm -f "$out/target.db"
        python3 -c "
import sqlite3, sys
sqlite3.connect(sys.argv[1]).execute('create table dst (id integer primary key, big bigint, '
    'amount numeric(12,2), ratio float, name varchar(50), note text, born date, stamp timestamp, '
    'flag boolean)')" "$out/target.db"
        section=$(printf '[TargetDB]\r\nSavePassword=0\r\nPasswordEncrypted=1\r\nPassword=\r\nUseUnicode=0\r\nUseSSH=0\r\nDBType=SQLite\r\nDatabase=%s\r\n' "$out/target.db")
        logon=""
    else
        psql -X -q -h "$PGHOST" -p "$PGPORT" -U "$PGUSER" -d "$PGDATABASE" -c "drop table if exists dst;
            create table dst (id integer primary key, big bigint, amount numeric(12,2),
            ratio double precision, name varchar(50), note text, born date, stamp timestamp(3),
            flag boolean)"
        section=$(printf '[TargetDB]\r\nSavePassword=0\r\nPasswordEncrypted=1\r\nPassword=\r\nUseUnicode=0\r\nUseSSH=0\r\nDBType=PostgreSQL\r\nServer=%s\r\nPort=%s\r\nDatabase=%s\r\nUsername=%s\r\n' \
            "$PGHOST" "$PGPORT" "$PGDATABASE" "$PGUSER")
        logon="source_kind=SQLite target_kind=PostgreSQL sqlite_database=$source_db pg_server=$PGHOST"
        logon="$logon pg_port=$PGPORT pg_database=$PGDATABASE pg_username=$PGUSER pg_password=$PGPASSWORD"
    fi
    for mode in $modes; do
        printf '[DBWrite]\nWriteMode=%s\n' "$mode" >"$XDG_DATA_HOME/Tessaline/config.ini"
        [ -z "${READ_AHEAD:-}" ] || printf '[DBRead]\nReadAhead=%s\n' "$READ_AHEAD" >>"$XDG_DATA_HOME/Tessaline/config.ini"
        session="$out/$target.$mode.uld"
        log="$out/$target.$mode.log"
        write_session "$session" "$section"
        rm -f "$log"
        start=$(date +%s.%N)
        if [ "$tool" = callgrind ]; then
            # shellcheck disable=SC2086
            valgrind --tool=callgrind --callgrind-out-file="$out/callgrind.$target.$mode" -q \
                "$program" session="$session" logfile="$log" $logon
        elif [ "$tool" = perf ]; then
            # shellcheck disable=SC2086
            perf record -q -g -o "$out/perf.$target.$mode" -- \
                "$program" session="$session" logfile="$log" $logon >/dev/null 2>&1
        else
            # shellcheck disable=SC2086
            /usr/bin/time -f "%U %S" -o "$out/cpu" "$program" session="$session" logfile="$log" $logon
        fi
        end=$(date +%s.%N)
        converted=$(sed -n 's/.*Total Convert Records: \([0-9]*\).*/\1/p' "$log" | tail -n 1)
        if [ -z "$converted" ] || grep -q -e "Convert Failed" -e "exception: " "$log"; then
            echo "$target $mode: the run failed; see $log" >&2
            exit 1
        fi
        seconds=$(echo "$end - $start" | bc -l)
        cpu=-
        [ -n "$tool" ] || cpu=$(awk '{ printf "%.2f", $1 + $2 }' "$out/cpu")
        printf '%s\t%s\t%s\t%.2f\t%.0f\t%s\t%s\n' "$target" "$mode" "$converted" "$seconds" \
            "$(echo "$converted / $seconds" | bc -l)" "$cpu" "$(contents_md5 "$target")"
    done
done
echo "outputs in $out" >&2
