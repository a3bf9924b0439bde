#!/usr/bin/env python3
"""Writes the seed corpora of fuzz/corpus/<harness>/ from the examples and test fixtures, in the byte
layout each harness reads (FuzzedDataProvider takes its numbers from the end of the input)."""
import hashlib
import pathlib
import re

root = pathlib.Path(__file__).resolve().parent.parent
corpus = root / "fuzz" / "corpus"


def seed(harness, data):
    if isinstance(data, str):
        data = data.encode("utf-8")
    folder = corpus / harness
    folder.mkdir(parents=True, exist_ok=True)
    (folder / hashlib.sha1(data).hexdigest()[:16]).write_bytes(data)


def text(path):
    return (root / path).read_bytes()


sessions = {p: text(p) for p in ["examples/demo-customers.uld", "examples/demo-orders.ulq",
                                  "examples/demo-all.ula", "examples/demo-similar.uls",
                                  "tests/session/fixtures/table-session.uld"]}
scripts = [text(p) for p in ["examples/demo-source-views.sql", "examples/demo-target.sql",
                             "examples/demo-target-oracle.sql"]]

# Ini files: section, key and value for the write (each ended by "\" and one more character), then the file.
for name, content in sessions.items():
    seed("ini_file", b"Load\\xLoadType\\x2\\x" + content)
    seed("ini_file", b"New\\xKey\\x 'quoted' \\x" + content)
seed("ini_file", b"a\\xb\\x\"c\"\\x; comment\r\n[a]\r\nb = 'x' \r\n[A]\r\nb=2\r\n")
seed("ini_file", b"s\\xk\\xv\\x\xef\xbb\xbf[s]\r\nk=1\r\n")
seed("ini_file", b"s\\xk\\xv\\x\xff\xfe[\x00s\x00]\x00\r\x00\n\x00")

# Session files: the file, then one byte for the extension (.uld, .ulq, .ula, .uls).
for index, content in enumerate(sessions.values()):
    for extension in range(4):
        seed("session_file", content + bytes([extension]))

# Map texts: the value, then one byte for the key (DestFields, TableMaps, FieldsMaps, a fields map).
for line in re.findall(rb"^(?:DestFields|TableMaps|FieldsMaps)=(.*)$", b"\n".join(sessions.values()), re.M):
    for which in range(4):
        seed("column_maps", line.rstrip(b"\r") + bytes([which]))
seed("column_maps", b"id,integer,,-|name,varchar(20),,\x00")
seed("column_maps", b"-1#customers#clients|0#orders#To Be Created\x01")
seed("column_maps", b"\"customers=-1;id;id;;0|0;name;;;0\",\"my table, 2=-1;born;born;auto detect;0\"\x02")
seed("column_maps", b"-1;id;id;;0|0;name;;;0|-1;born;born;auto detect;0\x03")

# Date texts: the value, then the layout choice and the parser (base, MsSql, Oracle, Postgres, Sqlite).
dates = ["01/02/2020", "13/02/2020", "31-12-20 10:30", "20200513", "43831", "43831.75", "0.999988426",
         "  '2020-12-31'  ", "31 dez 2020", "2020-05-13T10:20:30.123Z", "2020-12-31 10:30:05.123456",
         "Thu Dec 31 10:30:05 -0800 2020", "Dec 31 2020 10:30PM", "31/12/2020 12:30:05 AM",
         "10:30:05 \u4e0b\u5348", "5 11\u6708 2020", "ISODate(\"2020-05-13T10:20:30Z\")", "31-JAN-20",
         "2020-12-31 10:30:05+05:30", "sysdate", "2020-02-30"]
for index, value in enumerate(dates):
    seed("date_layouts", value.encode("utf-8") + bytes([index * 7 % 91, index % 5]))

# Number texts: the text, then whether the decimal separator is a comma.
numbers = ["1,5", "1.234,56", "12,5-", "1,234", "1,234,567", "yes", "\u662f", "FF", "1E5", "ff", "US$12.50",
           "$1,000", "NumberLong(42)", "NumberInt(7)", "-", "12.0", "1.2e1", "9223372036854775808",
           "-9223372036854775808", "0.0025", "2.5e-3", "1e400", "'12'", "\"-7\"", "FFFFFFFFFFFFFFFF"]
for value in numbers:
    for comma in (0, 1):
        seed("number_texts", value.encode("utf-8") + bytes([comma]))

# Scripts: the script, then the kind of its rules (MsSql, Oracle, Postgres, Sqlite, default).
for script in scripts:
    for kind in range(5):
        seed("script_splitter", script + bytes([kind]))
seed("script_splitter", b"select 1\nGO 3\nselect 2 -- x\ngo\n\x00")
seed("script_splitter", b"create or replace procedure p is\nbegin\n  null;\nend;\n/\nselect q'[a;b]' from dual;\n\x01")
seed("script_splitter", b"create function f() returns int begin atomic select 1; end;\nselect $$a;b$$;\x02")
seed("script_splitter", b"create trigger t after insert on a begin select 1; end;\nselect [a;b];\x03")

# Statements with named parameters: the statement, then the bits of the lexical rules.
statements = ["insert into t (a, b) values (:a, :B)", "select :x, ':y', \"z:w\", x::int, :a := 1 -- :c\n;",
              "update t set a = :a where b = :b /* :c */; select :a", "insert into t values (?, ?);",
              "select $$:a$$, $q$:b$q$, E'\\':c', q'[:d]', [:e], `:f` from t"]
for index, statement in enumerate(statements):
    for bits in (0, 63, 1 | 2, 8 | 16, 32):
        seed("param_scanner", statement.encode("utf-8") + bytes([bits]))

# Arguments, separated by NUL bytes.
for arguments in [["session=a.uld", "logfile=b.log"], ["workspace=\"my list.txt\"", "SESSION=x", "session=y"],
                  ["mssql_server = host ", "mssql_port=1433", "oracle_mode=direct", "plain"],
                  ["sql=select 1", "=value", "name="]]:
    seed("cmdline_args", "\0".join(arguments))
