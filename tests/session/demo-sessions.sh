#!/bin/sh
# The demo sessions of examples/ run by the program on a small generated source: every session
# converts all its rows, the target tables hold the source's rows with their values, and a session
# whose destination table is missing is reported as failed.
#   demo-sessions.sh SOURCE_DIR PROGRAM
set -u
root=$1
program=$2
folder=$(mktemp -d "${TMPDIR:-/tmp}/tessaline-demo-sessions-XXXXXX")
trap 'rm -rf "$folder"' EXIT
failures=0

fail() {
    echo "FAILED: $1"
    failures=$((failures + 1))
}

expect() { # description, expected, actual
    [ "$2" = "$3" ] || fail "$1: expected '$2', got '$3'"
}

out="$folder/run 1"
report=$("$root/scripts/demo-sessions.sh" "$program" "$out" --orders 500)
rc=$?
expect "exit code" 0 "$rc"
src="$out/demo-source.db"
dst="$out/demo-target.db"
field() { echo "$report" | awk -v kind="$1" -v name="$2" -v col="$3" '$1 == kind && $2 == name { print $col }'; }
source_count() { sqlite3 "$src" "select count(*) from $1"; }

customers=$(source_count customers)
orders=$(source_count orders)
all=$(sqlite3 "$src" "select (select count(*) from customers) + (select count(*) from products) +
    (select count(*) from orders) + (select count(*) from order_lines)")
for row in "demo-customers.uld $customers" "demo-orders.ulq $orders" "demo-similar.uls $orders" \
    "demo-all.ula $all"; do
    set -- $row
    expect "$1 rows converted" "$2" "$(field session "$1" 3)"
    expect "$1 status" ok "$(field session "$1" 4)"
done
expect "the three year views hold every order" "$orders" \
    "$(sqlite3 "$src" "select (select count(*) from orders_2022) + (select count(*) from orders_2023) +
        (select count(*) from orders_2024)")"
for row in "customer_list customers" "order_totals orders" "orders_archive orders" "customers customers" \
    "products products" "orders orders" "order_lines order_lines"; do
    set -- $row
    expect "target table $1" "$(source_count "$2")" "$(field table "$1" 3)"
done

# The values themselves: column list with a date format, computed query columns, tables created.
compare() { # description, SQL counting differing rows with the source attached as s
    expect "$1" 0 "$(sqlite3 "$dst" "attach '$src' as s; $2" 2>&1)"
}
compare "customer_list values" "select count(*) from customer_list t join s.customers c using (customer_id)
    where t.name is not c.name or t.city is not c.city or t.joined is not c.joined or t.credit <> c.credit"
compare "order_totals values" "select count(*) from order_totals t join (select order_id, count(*) as n,
    round(sum(quantity * unit_price * (1 - coalesce(discount, 0))), 2) as net from s.order_lines
    group by order_id) l using (order_id) where t.line_count <> l.n or abs(t.net_total - l.net) > 0.005"
compare "created customers keep text and binary values" "select count(*) from customers t
    join s.customers c using (customer_id) where t.name is not c.name or t.note is not c.note
    or t.city is not c.city or t.photo is not c.photo
    or julianday(t.last_login) is not julianday(c.last_login)"
compare "created products keep 64-bit values" "select count(*) from products t join s.products p
    using (product_id) where t.barcode is not p.barcode or t.sku is not p.sku"

# The copied sessions point at the run's own files; nothing of a machine path is left in examples/.
expect "placeholders filled" 0 "$(grep -c '@[A-Z_]*@' "$out"/demo-*.ul? | awk -F: '{ n += $2 } END { print n }')"
expect "examples keep placeholders" 0 "$(grep -l -e '/tmp/' -e '/home/' "$root"/examples/demo-*.ul? | wc -l)"

# A session whose destination table is gone fails, and the script says so.
cat >"$folder/drop-then-run" <<EOF
#!/bin/sh
case "\$*" in *demo-orders.ulq*) sqlite3 "$folder/run 2/demo-target.db" "drop table order_totals" ;; esac
exec "$program" "\$@"
EOF
chmod +x "$folder/drop-then-run"
report=$("$root/scripts/demo-sessions.sh" "$folder/drop-then-run" "$folder/run 2" --orders 50)
expect "exit code with a failed session" 1 "$?"
expect "failed session" failed "$(field session demo-orders.ulq 4)"
expect "other sessions still run" ok "$(field session demo-all.ula 4)"

[ "$failures" -eq 0 ] || exit 1
echo "demo sessions as expected"
