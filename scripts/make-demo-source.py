#!/usr/bin/env python3
"""Writes the demo source database: a SQLite file with customers, products, orders and order lines.

Every run with the same arguments writes the same rows (a fixed seed, no clock). The data covers the
column types a conversion meets: integers of every size, reals, decimals, short and long text, dates,
date-times with milliseconds, Booleans and binary values, with NULLs, empty texts, quotes, line breaks
and non-Latin text (Cyrillic, Greek, Chinese, Japanese, accented Latin).

    scripts/make-demo-source.py path/to/demo-source.db [--orders N]
"""

import argparse
import datetime
import os
import random
import sqlite3
import sys

SEED = 20240611
CUSTOMERS = 2000
PRODUCTS = 500
DEFAULT_ORDERS = 60000

SCHEMA = """
create table customers (
    customer_id integer primary key,
    name varchar(80) not null,
    city varchar(40),
    country char(2),
    email varchar(120),
    joined date,
    credit decimal(12,2) default 0,
    is_active boolean not null default 1,
    last_login datetime,
    note text,
    photo blob
);
create table products (
    product_id integer primary key,
    sku varchar(20) not null unique,
    name varchar(100) not null,
    category varchar(30),
    unit_price decimal(10,2) not null,
    weight_kg real,
    stock smallint,
    barcode bigint,
    discontinued boolean not null default 0,
    description text,
    thumbnail blob
);
create table orders (
    order_id integer primary key,
    customer_id integer not null references customers(customer_id),
    ordered_at datetime not null,
    shipped_on date,
    status varchar(12) not null default 'open',
    total decimal(14,2),
    tracking_no bigint,
    note text
);
create table order_lines (
    order_id integer not null references orders(order_id),
    line_no smallint not null,
    product_id integer not null references products(product_id),
    quantity integer not null,
    unit_price decimal(10,2) not null,
    discount real,
    primary key (order_id, line_no)
);
create index ix_orders_customer on orders(customer_id);
create index ix_order_lines_product on order_lines(product_id);
"""

# Names and places in several scripts; (name, city, country).
PEOPLE = [
    ("Иван Петров", "Москва", "RU"), ("Ольга Смирнова", "Санкт-Петербург", "RU"),
    ("Андрій Коваленко", "Київ", "UA"), ("Γιώργος Παπαδόπουλος", "Αθήνα", "GR"),
    ("Ελένη Νικολάου", "Θεσσαλονίκη", "GR"), ("王伟", "北京", "CN"), ("李娜", "上海", "CN"),
    ("陈静", "广州", "CN"), ("山田太郎", "大阪", "JP"), ("佐藤花子", "東京", "JP"),
    ("Jürgen Müller", "Köln", "DE"), ("Françoise Lefèvre", "Besançon", "FR"),
    ("Søren Kierkegård", "Århus", "DK"), ("Łukasz Wróbel", "Kraków", "PL"),
    ("Åsa Lindqvist", "Göteborg", "SE"), ("João Conceição", "São Paulo", "BR"),
    ("Núria Puigdomènech", "Girona", "ES"), ("Zoë Brontë", "Zürich", "CH"),
    ("Seán O'Brien", "Dún Laoghaire", "IE"), ("Ana García", "México", "MX"),
    ("John Smith", "Leeds", "GB"), ("Mary Jones", "Boston", "US"),
]
CATEGORIES = ["Hardware", "Tools", "Garden", "Электрика", "Κήπος", "工具", None]
PRODUCT_WORDS = ["Bolt", "Nut", "Washer", "Screw", "Drill bit", "Hammer", "Saw", "Gloves", "Hose",
                 "Болт", "Гайка", "Βίδα", "Σφυρί", "螺丝", "锤子", "ネジ", "Schraubendreher", "Clé à molette"]
STATUSES = ["open", "paid", "shipped", "delivered", "cancelled"]
NOTES = ["call before delivery", "paid in advance", "Доставка до двери", "Παράδοση το πρωί",
         "请在周末送货", "gift wrap; \"fragile\"", "first line\nsecond line", "", "50% off, O'Neil's deal"]

BASE_DAY = datetime.date(2018, 1, 1)
BASE_TIME = datetime.datetime(2022, 1, 1)


def money(rng, low, high):
    """A decimal amount with two places, kept a number (never text)."""
    return rng.randrange(int(low * 100), int(high * 100) + 1) / 100


def day_text(day):
    return day.isoformat()


def time_text(moment):
    return moment.strftime("%Y-%m-%d %H:%M:%S.") + "%03d" % (moment.microsecond // 1000)


def customers(rng):
    for customer_id in range(1, CUSTOMERS + 1):
        name, city, country = PEOPLE[rng.randrange(len(PEOPLE))]
        email = None if rng.random() < 0.15 else "customer%d@example.com" % customer_id
        joined = None if rng.random() < 0.05 else day_text(BASE_DAY + datetime.timedelta(days=rng.randrange(2500)))
        login = None
        if rng.random() < 0.8:
            login = time_text(BASE_TIME + datetime.timedelta(milliseconds=rng.randrange(80_000_000_000)))
        photo = rng.randbytes(rng.randrange(16, 512)) if rng.random() < 0.1 else None
        yield (customer_id, "%s %d" % (name, customer_id), None if rng.random() < 0.05 else city, country,
               email, joined, None if rng.random() < 0.05 else money(rng, -500, 50000),
               1 if rng.random() < 0.9 else 0, login, rng.choice(NOTES) if rng.random() < 0.3 else None,
               photo)


def thumbnail(rng, product_id):
    # An empty value is not a missing one: product 2 holds zero bytes.
    if product_id == 2:
        return b""
    return rng.randbytes(rng.randrange(1, 64)) if rng.random() < 0.3 else None


def products(rng):
    for product_id in range(1, PRODUCTS + 1):
        word = PRODUCT_WORDS[product_id % len(PRODUCT_WORDS)]
        size = rng.choice(["M4", "M6", "M8", "M10", "6 mm", "8 mm", "XL", "½\"", "3/8\""])
        # Barcodes above 2^53 lose their last digits when they travel as doubles.
        barcode = None if rng.random() < 0.1 else 9007199254740993 + product_id * 1_000_003
        yield (product_id, "SKU-%05d" % product_id, "%s %s" % (word, size), rng.choice(CATEGORIES),
               money(rng, 0.01, 999.99), None if rng.random() < 0.1 else round(rng.uniform(0.001, 40), 3),
               rng.randrange(-5, 32000), barcode, 1 if rng.random() < 0.07 else 0,
               None if rng.random() < 0.2 else "%s, %s. Описание · Περιγραφή · 说明" % (word, size),
               thumbnail(rng, product_id))
    # One row holds the extremes of its types.
    yield (PRODUCTS + 1, "SKU-LIMITS", "Ünïcödé ∑ limits", None, 99999999.99, 1e-300, 32767,
           9223372036854775807, 1, "", b"\x00\x01\xfe\xff")


def orders_and_lines(rng, order_count, prices):
    orders, lines = [], []
    for order_id in range(1, order_count + 1):
        ordered = BASE_TIME + datetime.timedelta(milliseconds=rng.randrange(70_000_000_000))
        status = rng.choice(STATUSES)
        shipped = None
        if status in ("shipped", "delivered"):
            shipped = day_text((ordered + datetime.timedelta(days=rng.randrange(1, 15))).date())
        total_cents = 0
        for line_no in range(1, rng.randrange(1, 7) + 1):
            product_id = rng.randrange(1, PRODUCTS + 1)
            quantity = rng.randrange(1, 250)
            discount = None if rng.random() < 0.7 else rng.choice([0.05, 0.1, 0.15, 0.25])
            price_cents = prices[product_id]
            total_cents += round(price_cents * quantity * (1 - (discount or 0)))
            lines.append((order_id, line_no, product_id, quantity, price_cents / 100, discount))
        orders.append((order_id, rng.randrange(1, CUSTOMERS + 1), time_text(ordered), shipped, status,
                       None if status == "cancelled" else total_cents / 100,
                       rng.randrange(10**11, 10**13) if shipped else None,
                       rng.choice(NOTES) if rng.random() < 0.1 else None))
    return orders, lines


def build(path, order_count):
    rng = random.Random(SEED)
    # Written beside the target and moved over it at the end: a failed run leaves any earlier file whole.
    building = path + ".part"
    if os.path.exists(building):
        os.remove(building)
    connection = sqlite3.connect(building, isolation_level=None)
    try:
        connection.execute("pragma journal_mode=off")
        connection.execute("pragma synchronous=off")
        connection.execute("begin")
        for statement in SCHEMA.split(";"):
            if statement.strip():
                connection.execute(statement)
        connection.executemany("insert into customers values (?,?,?,?,?,?,?,?,?,?,?)", customers(rng))
        product_rows = list(products(rng))
        connection.executemany("insert into products values (?,?,?,?,?,?,?,?,?,?,?)", product_rows)
        prices = {row[0]: round(row[4] * 100) for row in product_rows}
        orders, lines = orders_and_lines(rng, order_count, prices)
        connection.executemany("insert into orders values (?,?,?,?,?,?,?,?)", orders)
        connection.executemany("insert into order_lines values (?,?,?,?,?,?)", lines)
        connection.execute("commit")
        counts = {table: connection.execute("select count(*) from " + table).fetchone()[0]
                  for table in ("customers", "products", "orders", "order_lines")}
    finally:
        connection.close()
    os.replace(building, path)
    return counts


def main():
    parser = argparse.ArgumentParser(description="Writes the demo source database (SQLite).")
    parser.add_argument("database", help="the SQLite file to write; an existing file is replaced")
    parser.add_argument("--orders", type=int, default=DEFAULT_ORDERS, help="number of orders")
    args = parser.parse_args()
    if args.orders < 1:
        parser.error("--orders must be at least 1")
    counts = build(args.database, args.orders)
    for table, count in counts.items():
        print("%-12s %d rows" % (table, count))
    return 0


if __name__ == "__main__":
    sys.exit(main())
