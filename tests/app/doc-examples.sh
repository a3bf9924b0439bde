#!/bin/sh
# Runs every command example of the user documentation the way a user copies it: each indented line
# that starts with "tessaline " (with its "\" continuation lines) in docs/*.md, but for the forms with
# placeholders ("<file>", "...") and the validation example, which SessionRunTest runs on the tables
# it describes (the make_batch examples are the commands of batch-file-headless.sh). The folders the
# examples name (/data/, /jobs/) become folders of a throw-away sandbox that holds the files they
# expect. Examples that log on to SQL Server or Oracle cannot reach a server here: they must end with
# exit code 2 and the logon failure at level error in their log; an Oracle target written as scripts
# needs no server and must run. The PostgreSQL example runs against the test server when its
# server.env is given, and is skipped otherwise. Every other example must end with exit code 0, write
# nothing to the screen and log no error.
set -u
program=$1
docs=$2
pg_env=${3:-}
sandbox=$(mktemp -d "${TMPDIR:-/tmp}/tessaline-docs-XXXXXX")
trap 'rm -rf "$sandbox"' EXIT
mkdir -p "$sandbox/data" "$sandbox/jobs" "$sandbox/home"
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# What the examples expect to find.
sqlite3 "$sandbox/data/shop.db" <<'SQL'
create table orders (order_id integer primary key, customer varchar(40), total numeric(12,2));
insert into orders values (1, 'Anna', 12.5), (2, 'Bob', 7.25), (3, 'Zoë', 30);
SQL
sqlite3 "$sandbox/data/warehouse.db" \
    'create table orders_copy (order_id integer primary key, customer varchar(40), total numeric(12,2));'
printf 'delete from orders where total < 0;\n' >"$sandbox/jobs/cleanup.sql"
printf 'select 1;\n' >"$sandbox/jobs/check.sql"
printf 'create table if not exists prepared (id integer);\n' >"$sandbox/jobs/prepare.sql"
# section database
logon_section() {
    printf '[%s]\r\nSavePassword=0\r\nPasswordEncrypted=1\r\nPassword=\r\nUseUnicode=0\r\nUseSSH=0\r\n' "$1"
    printf 'DBType=SQLite\r\nDatabase=%s\r\n\r\n' "$2"
}
{
    printf '[Load]\r\nConvertType=TableToTable\r\nSourceTable=orders\r\nDestTable=orders_copy\r\n'
    printf 'LoadType=1\r\nErrorsToAllow=0\r\n\r\n'
    logon_section SourceDB "$sandbox/data/shop.db"
    logon_section TargetDB "$sandbox/data/warehouse.db"
} >"$sandbox/jobs/orders.uld"
printf '%s\n' "$sandbox/jobs/orders.uld" >"$sandbox/jobs/nightly.txt"
# The Oracle table the session loads when the target is written as scripts.
printf 'create table "ORDERS_COPY" (\n"ORDER_ID" number not null ,\n"CUSTOMER" varchar2(40),\n"TOTAL" number(12,2),\nCONSTRAINT pk_ORDERS_COPY PRIMARY KEY("ORDER_ID")\n);\n' \
    >"$sandbox/jobs/oracle-tables.sql"

# One example a line, continuation lines joined.
examples=$sandbox/examples.txt
for doc in "$docs"/*.md; do
    awk '
        joining { line = line " " $0 }
        !joining && /^    tessaline [a-z]/ { line = $0; joining = 1 }
        joining {
            if (line ~ /\\$/) { sub(/[ \t]*\\$/, "", line); next }
            sub(/^ +/, "", line); gsub(/ +/, " ", line); print FILENAME ": " line; joining = 0
        }' "$doc"
done | grep -v -e '\.\.\.' -e '<' -e 'validate=' >"$examples"
[ -s "$examples" ] || fail "no examples found in $docs"

ran=0
while IFS= read -r example; do
    where=${example%%: *}
    command=${example#*: }
    command=$(printf '%s' "$command" | sed -e "s#/data/#$sandbox/data/#g" -e "s#/jobs/#$sandbox/jobs/#g")
    case $command in
    *pg_server=db.example.com*)
        if [ -z "$pg_env" ]; then
            continue
        fi
        . "$pg_env"
        command=$(printf '%s' "$command" | sed -e "s#pg_server=db.example.com#pg_server=$PGHOST pg_port=$PGPORT#" \
            -e "s#pg_database=shop#pg_database=$PGDATABASE#" -e "s#pg_username=loader#pg_username=$PGUSER#" \
            -e "s#pg_password=secret#pg_password=$PGPASSWORD#")
        expected=0
        ;;
    *oracle_script_folder=*) expected=0 ;;
    *mssql_* | *oracle_*) expected=2 ;;
    *) expected=0 ;;
    esac
    [ -z "$pg_env" ] || case $command in *pg_*) ;; *) continue ;; esac
    log=$(printf '%s\n' "$command" | tr ' ' '\n' | sed -n 's/^logfile=//p')
    [ -n "$log" ] || { fail "$where: an example without logfile=: $command"; continue; }
    rm -f "$log"
    eval "set -- ${command#tessaline }"
    env -u DISPLAY -u WAYLAND_DISPLAY HOME="$sandbox/home" XDG_CONFIG_HOME="$sandbox/home/.config" \
        XDG_DATA_HOME="$sandbox/home/.local/share" "$program" "$@" >"$sandbox/screen.txt" 2>&1
    rc=$?
    ran=$((ran + 1))
    [ "$rc" = "$expected" ] || fail "$where: exit code $rc, expected $expected: $command"
    [ -s "$sandbox/screen.txt" ] && fail "$where: wrote to the screen: $(cat "$sandbox/screen.txt")"
    if [ "$expected" = 0 ]; then
        grep -q '\[\(error\|fatal\)\]' "$log" && fail "$where: logged an error: $command
$(cat "$log")"
    else
        grep -q '\[error\]' "$log" || fail "$where: the failed logon is not logged: $command"
    fi
done <"$examples"

[ "$(sqlite3 "$sandbox/data/warehouse.db" 'select count(*) from orders_copy')" = 3 ] || [ -n "$pg_env" ] ||
    fail "the session examples did not load the rows"
[ $ran -gt 0 ] || fail "no example ran"
[ $failures -eq 0 ] && echo "every command example of the documentation runs as documented"
exit $failures
