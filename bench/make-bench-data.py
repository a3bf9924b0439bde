#!/usr/bin/env python3
"""Generates the fixed data set of the whole-conversion benchmark (bench/conversion-bench.sh).

    make-bench-data.py <rows> <csv file> <sqlite file>
    make-bench-data.py ddl <postgres|sqlite> <table>      the CREATE TABLE statement of the set
    make-bench-data.py checksum <sqlite file> <table>     row count and MD5 of a SQLite table's rows
    make-bench-data.py compare <source file> <target file>  columns whose values differ, with examples

The same rows go to a CSV file (for psql's \\copy into PostgreSQL) and into the table bench_source of a
new SQLite file. The seed is fixed, so that every run on every machine converts the same values.

Ten columns: an integer key, an integer, a bigint (beyond the 53 bits a double holds exactly), numeric(12,2), a
double, varchar(50), a text of 100 to 300 characters with non-Latin letters, a date, a timestamp with
milliseconds and a boolean. Every value of a row whose number plus the column's number is a multiple of
ten is NULL (the key never is), so a tenth of each column is NULL.
"""

import csv
import datetime
import hashlib
import os
import random
import sqlite3
import sys

SEED = 20240611

COLUMNS = [
    # name, PostgreSQL type, SQLite type
    ("id", "integer primary key", "integer primary key"),
    ("qty", "integer", "integer"),
    ("big", "bigint", "bigint"),
    ("amount", "numeric(12,2)", "numeric(12,2)"),
    ("ratio", "double precision", "double"),
    ("name", "varchar(50)", "varchar(50)"),
    ("note", "text", "text"),
    ("day", "date", "date"),
    ("stamp", "timestamp", "timestamp"),
    ("flag", "boolean", "boolean"),
]

# Letters of several scripts; the note texts are cut from one long text of them.
ALPHABET = (
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789     .,;-"
    "äöüßéèêçñøåÆŒ"
    "абвгдеёжзийклмнопрстуфхцчшщъыьэюяАБВГДЕЖЗИЙКЛМН"
    "αβγδεζηθικλμνξοπρστυφχψωΑΒΓΔΕΖΗΘ"
    "日本語中文漢字東京北京한국어ㄱㄴㄷ"
    "שלוםمرحبا"
)
NAMES = ["Anna", "Björn", "Zoë", "Иван", "Δήμητρα", "李明", "José", "Ólafur", "Søren", "Łucja"]
EPOCH_DAY = datetime.date(1950, 1, 1)
EPOCH_STAMP = datetime.datetime(1990, 1, 1)


def table_sql(kind, table="bench_source"):
    index = 1 if kind == "postgres" else 2
    return "create table %s (%s)" % (table, ", ".join("%s %s" % (c[0], c[index]) for c in COLUMNS))


def checksum(sqlite_file, table):
    """Row count and MD5 over every row in key order, each value as Python shows it with its type, so
    that 12.5 stored as text differs from 12.5 stored as a number."""
    db = sqlite3.connect(sqlite_file)
    digest = hashlib.md5()
    count = 0
    for row in db.execute("select * from %s order by id" % table):
        digest.update(repr(row).encode("utf-8"))
        digest.update(b"\n")
        count += 1
    db.close()
    return count, digest.hexdigest()


def rows(count):
    rng = random.Random(SEED)
    pool = "".join(rng.choice(ALPHABET) for _ in range(200_000))
    for i in range(1, count + 1):
        length = rng.randint(100, 300)
        start = rng.randrange(0, len(pool) - length)
        stamp = EPOCH_STAMP + datetime.timedelta(seconds=rng.randrange(0, 40 * 365 * 86400),
                                                 milliseconds=rng.randrange(0, 1000))
        values = [
            i,
            rng.randint(-2_000_000_000, 2_000_000_000),
            rng.randint(-(2**62), 2**62),
            "%d.%02d" % (rng.randint(-99_999_999, 99_999_999), rng.randrange(100)),
            rng.uniform(-1e6, 1e6),
            "%s %d" % (rng.choice(NAMES), i),
            pool[start:start + length],
            (EPOCH_DAY + datetime.timedelta(days=rng.randrange(0, 100 * 365))).isoformat(),
            stamp.strftime("%Y-%m-%d %H:%M:%S.") + "%03d" % (stamp.microsecond // 1000),
            rng.random() < 0.5,
        ]
        for column in range(1, len(values)):
            if (i + column) % 10 == 0:
                values[column] = None
        yield values


def compare(source_file, target_file):
    """Prints "column:count" for each column whose values (or storage types) differ between the
    source's and the target's row of the same key, and the first such pair of each on stderr."""
    names = [c[0] for c in COLUMNS]
    target = sqlite3.connect(target_file)
    target.execute("attach database ? as source", (source_file,))
    found = []
    for name in names[1:]:
        query = ("select s.{0}, t.{0} from source.bench_source s left join bench_target t on s.id = t.id "
                 "where t.id is not null and (s.{0} is not t.{0} or typeof(s.{0}) <> typeof(t.{0}))")
        pairs = target.execute(query.format(name)).fetchall()
        if pairs:
            found.append("%s:%d" % (name, len(pairs)))
            print("%s: %r became %r" % (name, pairs[0][0], pairs[0][1]), file=sys.stderr)
    print(" ".join(found))


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    count, csv_file, sqlite_file = int(sys.argv[1]), sys.argv[2], sys.argv[3]
    if os.path.exists(sqlite_file):
        os.remove(sqlite_file)
    db = sqlite3.connect(sqlite_file)
    db.execute("pragma journal_mode = off")
    db.execute("pragma synchronous = off")
    db.execute(table_sql("sqlite"))
    with open(csv_file, "w", newline="", encoding="utf-8") as out:
        writer = csv.writer(out, lineterminator="\n")
        batch = []
        for values in rows(count):
            # NULL is an empty field; no text of the set is empty.
            writer.writerow(["" if v is None else ("t" if v is True else "f" if v is False else v)
                             for v in values])
            batch.append([int(v) if isinstance(v, bool) else v for v in values])
            if len(batch) == 10_000:
                db.executemany("insert into bench_source values (%s)" % ",".join("?" * len(COLUMNS)), batch)
                batch = []
        if batch:
            db.executemany("insert into bench_source values (%s)" % ",".join("?" * len(COLUMNS)), batch)
    db.commit()
    db.close()


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "ddl":
        print(table_sql(sys.argv[2], sys.argv[3]))
    elif len(sys.argv) == 4 and sys.argv[1] == "compare":
        compare(sys.argv[2], sys.argv[3])
    elif len(sys.argv) == 4 and sys.argv[1] == "checksum":
        print("%d %s" % checksum(sys.argv[2], sys.argv[3]))
    else:
        main()
