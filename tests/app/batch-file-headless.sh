#!/bin/sh
# Sets a session up without the window, as a user would: a query session and a table session whose
# destination tables do not exist yet, a batch file made from the command line (passwords from the
# environment or standard input), then the batch file run the way cron runs it (an empty environment,
# the C locale). The rows must arrive in tables the run created, and no password may stand in the clear
# in the batch file, the log or the session file. With a server.env the target is PostgreSQL.
set -u
program=$1
pg_env=${2:-}
home=$(mktemp -d "${TMPDIR:-/tmp}/tessaline-batch-XXXXXX")
trap 'rm -rf "$home"' EXIT
fail() {
    echo "FAIL: $*"
    for log in "$home"/*.log; do [ -f "$log" ] && { echo "--- $log"; cat "$log"; }; done
    exit 1
}
# tessaline EXPECTED-EXIT-CODE ARGUMENTS... (standard input is the caller's; $password_env, when set,
# is the one password variable the program sees)
password_env=""
tessaline() {
    expected=$1
    shift
    env -u DISPLAY -u TESSALINE_SOURCE_PASSWORD -u TESSALINE_TARGET_PASSWORD $password_env HOME="$home" \
        XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" "$program" "$@" \
        logfile="$home/make.log" >"$home/screen.txt" 2>&1
    rc=$?
    [ "$rc" = "$expected" ] || fail "exit code $rc, expected $expected: $*"
    [ -s "$home/screen.txt" ] && fail "wrote to the screen: $(cat "$home/screen.txt")"
    return 0
}
# cron's way: nothing of the caller's environment but what cron itself sets, and the C locale.
run_as_cron() {
    env -i HOME="$home" LOGNAME="$(id -un)" SHELL=/bin/sh PATH=/usr/bin:/bin LANG=C sh "$1" ||
        fail "the batch file $1 ended with $?"
}
no_secret_in() {
    [ -n "$secret" ] || return 0
    for file in "$@"; do
        grep -q -F "$secret" "$file" && fail "the password stands in the clear in $file"
    done
    return 0
}

mkdir "$home/my jobs"
jobs="$home/my jobs"
source_db="$home/shop.db"
sqlite3 "$source_db" <<'SQL' || fail "cannot make the source database"
create table customers (id integer primary key, name varchar(40) not null, joined date);
create unique index ux_customers_name on customers (name);
create table orders (id integer primary key, customer_id integer, total numeric(10,2), placed varchar(20));
insert into customers values (1, 'Ärger GmbH', '2024-01-15'), (2, 'Bauer', '2023-11-02'), (3, 'Chen', NULL);
insert into orders values (10, 1, 100.5, '2024-02-01'), (11, 1, 30, '2024-02-03'), (12, 2, 12.25, '2024-03-09');
SQL

# The query session names its new table; the table session asks for one named after its source.
printf '%s\r\n' '[Load]' 'ConvertType=QueryToTable' 'SourceType=Query' 'DestType=Table' \
    'Sql=select c.name as customer, count(o.id) as orders, sum(o.total) as total{<br>}from customers c join orders o on o.customer_id = c.id{<br>}group by c.name;' \
    'DestTable=order_totals' 'CreateDestTable=1' 'LoadType=1' >"$jobs/totals.ulq"
printf '%s\r\n' '[Load]' 'ConvertType=TableToTable' 'SourceType=Table' 'DestType=Table' \
    'SourceTable=customers' 'DestTable=To Be Created' 'LoadType=1' >"$jobs/customers.uld"

if [ -z "$pg_env" ]; then
    secret=""
    target_kind=SQLite
    target_db="$home/warehouse.db"
    set -- target_sqlite_database="$target_db"
    count() { sqlite3 "$target_db" "$1"; }
else
    . "$pg_env"
    secret=$PGPASSWORD
    target_kind=PostgreSQL
    set -- target_pg_server="$PGHOST" target_pg_port="$PGPORT" target_pg_database="$PGDATABASE" \
        target_pg_username="$PGUSER"
    count() { PGPASSWORD="$secret" psql -X -h "$PGHOST" -p "$PGPORT" -U "$PGUSER" -d "$PGDATABASE" -Atc "$1"; }
    count "drop table if exists order_totals; drop table if exists customers" >/dev/null
fi

# A password never comes from an argument; without one from the environment or standard input the
# target cannot be stored.
if [ -n "$pg_env" ]; then
    tessaline 2 make_batch="$jobs/totals.ulq" source_kind=SQLite target_kind=$target_kind \
        source_sqlite_database="$source_db" "$@" target_pg_password="$secret" </dev/null
    grep -q "make_batch takes no password from an argument (target_pg_password)" "$home/make.log" ||
        fail "no refusal of the password argument"
    tessaline 2 make_batch="$jobs/totals.ulq" source_kind=SQLite target_kind=$target_kind \
        source_sqlite_database="$source_db" "$@" </dev/null
    grep -q "no password for the target database" "$home/make.log" || fail "no missing-password line"
    no_secret_in "$home/make.log" "$jobs/totals.ulq"
    grep -q "SourceDB" "$jobs/totals.ulq" && fail "a refused run wrote logon sections"
    rm -f "$home/make.log"
fi

# The query session: the password from the environment, the files named.
password_env="TESSALINE_TARGET_PASSWORD=$secret"
tessaline 0 make_batch="$jobs/totals.ulq" batch_file="$jobs/totals job.sh" batch_log="$jobs/totals.log" \
    source_kind=SQLite target_kind=$target_kind source_sqlite_database="$source_db" "$@" </dev/null
password_env=""
grep -q "File $jobs/totals job.sh Created." "$home/make.log" || fail "no created line"
[ -x "$jobs/totals job.sh" ] || fail "the batch file is not executable"
grep -q "^DBType=$target_kind" "$jobs/totals.ulq" || fail "no target section: $(cat "$jobs/totals.ulq")"
# The table session: the password on standard input, the batch file and its log beside the session.
printf '%s\n' "$secret" | tessaline 0 make_batch="$jobs/customers.uld" source_kind=SQLite \
    target_kind=$target_kind source_sqlite_database="$source_db" "$@"
[ -x "$jobs/customers.sh" ] || fail "no batch file beside the session"

run_as_cron "$jobs/totals job.sh"
run_as_cron "$jobs/customers.sh"
grep -q "Total Convert Records: 2" "$jobs/totals.log" || fail "the query session did not load 2 rows"
grep -q "Total Convert Records: 3" "$jobs/customers.log" || fail "the table session did not load 3 rows"
[ "$(count "select customer || '|' || orders || '|' || total from order_totals order by customer")" = \
    "$(printf 'Bauer|1|12.25\nÄrger GmbH|2|130.5')" ] || fail "order_totals: $(count "select * from order_totals")"
[ "$(count "select id || '|' || name from customers order by id")" = "$(printf '1|Ärger GmbH\n2|Bauer\n3|Chen')" ] ||
    fail "customers: $(count "select * from customers")"

# Run again: the tables exist now and are replaced, not created twice.
run_as_cron "$jobs/totals job.sh"
grep -c "Total Convert Records: 2" "$jobs/totals.log" | grep -q '^2$' || fail "the second run did not load 2 rows"
[ "$(count "select count(*) from order_totals")" = 2 ] || fail "the second run left $(count "select count(*) from order_totals") rows"

no_secret_in "$jobs/totals job.sh" "$jobs/customers.sh" "$jobs/totals.log" "$jobs/customers.log" \
    "$home/make.log" "$jobs/totals.ulq" "$jobs/customers.uld"
[ -n "$pg_env" ] && { grep -q "^Password=." "$jobs/totals.ulq" || fail "no enciphered password stored"; }
echo "sessions set up and run without the window"
