#!/bin/sh
# The demo source database generator: its tables and row counts, NULLs, non-Latin text, numbers kept
# as numbers, date-times with milliseconds, binary values, and the same file from the same arguments.
set -u
generator=$1
folder=$(mktemp -d "${TMPDIR:-/tmp}/tessaline-demo-source-XXXXXX")
trap 'rm -rf "$folder"' EXIT
db="$folder/demo source.db"
failures=0

check() { # description, SQL, expected output
    actual=$(sqlite3 "$db" "$2" 2>&1)
    if [ "$actual" != "$3" ]; then
        echo "FAILED: $1: expected '$3', got '$actual'"
        failures=$((failures + 1))
    fi
}

if ! python3 "$generator" "$db" >/dev/null; then
    echo "the generator failed"
    exit 1
fi

check "tables" "select group_concat(name, ' ') from (select name from sqlite_master where type = 'table' order by name)" \
    "customers order_lines orders products"
check "customers" "select count(*) from customers" "2000"
check "products" "select count(*) from products" "501"
check "orders" "select count(*) from orders" "60000"
check "order lines, one to six an order" \
    "select count(*) between 60000 and 360000, min(n) = 1, max(n) = 6 from (select count(*) as n from order_lines group by order_id)" \
    "1|1|1"
check "order lines refer to orders and products" \
    "select count(*) from order_lines l left join orders o using (order_id) left join products p using (product_id) where o.order_id is null or p.product_id is null" \
    "0"
check "NULLs" "select count(*) > 0 from customers where email is null" "1"
check "Cyrillic" "select count(*) > 0 from customers where city = 'Москва'" "1"
check "Greek" "select count(*) > 0 from customers where name like 'Γιώργος Παπαδόπουλος %'" "1"
check "Chinese" "select count(*) > 0 from customers where city = '北京'" "1"
check "accented Latin" "select count(*) > 0 from customers where city = 'Köln'" "1"
check "decimals are numbers, never text" \
    "select count(*) from customers where typeof(credit) = 'text' union all select count(*) from order_lines where typeof(unit_price) = 'text'" \
    "0
0"
check "date-times with milliseconds" \
    "select count(*) from orders where ordered_at not glob '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9].[0-9][0-9][0-9]'" \
    "0"
check "dates" "select count(*) > 0, count(*) = count(date(shipped_on)) from orders where shipped_on is not null" "1|1"
check "Booleans" "select group_concat(is_active) from (select distinct is_active from customers order by 1)" "0,1"
check "binary values, an empty one apart from NULL" \
    "select count(*) > 0 from customers where typeof(photo) = 'blob' union all select typeof(thumbnail) || length(thumbnail) from products where product_id = 2" \
    "1
blob0"
check "64-bit integers kept exact" "select barcode from products where sku = 'SKU-LIMITS'" "9223372036854775807"

# Same arguments, same file contents.
python3 "$generator" "$folder/a.db" --orders 300 >/dev/null && sqlite3 "$folder/a.db" .dump > "$folder/a.sql"
python3 "$generator" "$folder/b.db" --orders 300 >/dev/null && sqlite3 "$folder/b.db" .dump > "$folder/b.sql"
if ! cmp -s "$folder/a.sql" "$folder/b.sql" || [ ! -s "$folder/a.sql" ]; then
    echo "FAILED: two runs with the same arguments wrote different databases"
    failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] || exit 1
echo "demo source database as expected"
