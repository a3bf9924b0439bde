/*
 * Tests of TDefaultValueMap, which turns a column default, as one kind's catalog stores it, into
 * the text that another kind accepts. For each row, Check builds a fresh map, sets the source and
 * destination kinds with SetKinds, and calls Translate with the catalog text, the source column
 * type and the destination column type. An empty optional means the default is dropped, and the
 * tables write that outcome as None. A NULL default comes back as an empty text instead. Unwrap,
 * the static helper that strips the outer parentheses SQL Server stores, is tested on its own.
 */
#include "schema/UDefaultValueMap.h"

#include "SchemaTestSupport.h"

#include <gtest/gtest.h>

using namespace tessaline;
using namespace tessaline::test;

namespace {

using DefaultValueMap = SchemaTest;

// "-" stands for a default that has no translation and is left out.
constexpr const char *None = "-";

// One table row: the kind and column type the default comes from, the catalog text, the kind and
// column type it goes to, and the expected text, or None when Translate gives no value.
struct TDefaultCase {
    const char *source;
    const char *sourceType;
    const char *catalog;
    const char *dest;
    const char *destType;
    const char *expected;
};

// A new map for each row keeps one row's kinds from reaching the next. value_or turns an empty
// optional into None, so a single expected column covers both outcomes. The streamed text names
// the row when it fails.
void Check(const TDefaultCase &c) {
    TDefaultValueMap map;
    map.SetKinds(QString::fromUtf8(c.source), QString::fromUtf8(c.dest));
    const std::optional<QString> result = map.Translate(
        QString::fromUtf8(c.catalog), QString::fromUtf8(c.sourceType), QString::fromUtf8(c.destType));
    EXPECT_EQ(result.value_or(QString::fromUtf8(None)), QString::fromUtf8(c.expected))
        << c.source << " " << c.sourceType << " " << c.catalog << " -> " << c.dest << " " << c.destType;
}

} // namespace

// SQL Server's catalog texts, with the parentheses it keeps around every default.
TEST_F(DefaultValueMap, SqlServerCatalogTexts) {
    // Worked rows: "((0))" loses both layers of parentheses and becomes 0. "(N'it''s')" loses the
    // N prefix for Oracle but keeps the doubled quote. A bit 1 becomes true for Postgres but stays
    // 1 for Oracle's number(1), and a bit 0 stays 0 for SQLite. "('5')" for an int column becomes
    // a bare 5, while "('five')" and the expression "((1)+(2))" are dropped. A date-only literal
    // becomes DATE '...' for Oracle and a date with a time becomes TIMESTAMP '...'. Within the
    // same kind, N'x' is kept as it is.
    const TDefaultCase cases[] = {
        {"MsSql", "int", "((0))", "Postgres", "integer", "0"},
        {"MsSql", "int", "((-1))", "Oracle", "number", "-1"},
        {"MsSql", "decimal(10,2)", "((1.50))", "Postgres", "numeric(10,2)", "1.50"},
        {"MsSql", "varchar(10)", "('abc')", "Postgres", "varchar(10)", "'abc'"},
        {"MsSql", "nvarchar(10)", "(N'it''s')", "Oracle", "nvarchar2(10)", "'it''s'"},
        {"MsSql", "nvarchar(10)", "('')", "Sqlite", "nvarchar(10)", "''"},
        {"MsSql", "int", "('5')", "Postgres", "integer", "5"},
        {"MsSql", "int", "('five')", "Postgres", "integer", None},
        {"MsSql", "bit", "((1))", "Postgres", "boolean", "true"},
        {"MsSql", "bit", "((0))", "Sqlite", "boolean", "0"},
        {"MsSql", "bit", "((1))", "Oracle", "number(1)", "1"},
        {"MsSql", "datetime", "(getdate())", "Postgres", "timestamp", "CURRENT_TIMESTAMP"},
        {"MsSql", "datetime", "(getdate())", "Oracle", "date", "SYSDATE"},
        {"MsSql", "datetime2", "(sysdatetime())", "Oracle", "timestamp", "SYSTIMESTAMP"},
        {"MsSql", "datetime", "(CURRENT_TIMESTAMP)", "Sqlite", "datetime", "(datetime('now', 'localtime'))"},
        {"MsSql", "datetime", "(getutcdate())", "Sqlite", "datetime", "CURRENT_TIMESTAMP"},
        {"MsSql", "date", "(CONVERT([date],getdate()))", "Postgres", "date", "CURRENT_DATE"},
        {"MsSql", "uniqueidentifier", "(newid())", "Postgres", "uuid", "gen_random_uuid()"},
        {"MsSql", "uniqueidentifier", "(newid())", "Oracle", "varchar2(255)", "SYS_GUID()"},
        {"MsSql", "nvarchar(10)", "(NULL)", "Postgres", "varchar(10)", ""},
        {"MsSql", "datetime", "('2020-01-31 10:00:00')", "Oracle", "date", "TIMESTAMP '2020-01-31 10:00:00'"},
        {"MsSql", "datetime", "('2020-01-31')", "Oracle", "date", "DATE '2020-01-31'"},
        {"MsSql", "datetime", "('tomorrow')", "Postgres", "timestamp", None},
        {"MsSql", "int", "((1)+(2))", "Postgres", "integer", None},
        {"MsSql", "int", "((7))", "MsSql", "int", "7"},
        {"MsSql", "nvarchar(10)", "(N'x')", "MsSql", "nvarchar(10)", "N'x'"},
    };
    for (const TDefaultCase &c : cases)
        Check(c);
}

// Oracle's catalog texts, often with the line break after them, and Oracle as the destination of
// the other kinds' defaults.
TEST_F(DefaultValueMap, OracleCatalogTextsAndOracleForms) {
    // Oracle stores its texts with a trailing line break or space, and Translate ignores them.
    // sysdate becomes CURRENT_TIMESTAMP on Postgres and getdate() on SQL Server, and upper(user)
    // has no translation. Going the other way, SQLite's CURRENT_TIMESTAMP becomes a UTC date on
    // Oracle, Postgres's true becomes 1 for number(1), and a datetime "0" is dropped.
    const TDefaultCase cases[] = {
        {"Oracle", "date", "sysdate\n", "Postgres", "timestamp", "CURRENT_TIMESTAMP"},
        {"Oracle", "date", "SYSDATE ", "MsSql", "datetime", "getdate()"},
        {"Oracle", "timestamp(6)", "SYSTIMESTAMP", "Sqlite", "timestamp", "(datetime('now', 'localtime'))"},
        {"Oracle", "date", "trunc(sysdate)", "Postgres", "date", "CURRENT_DATE"},
        {"Oracle", "raw(16)", "sys_guid() ", "MsSql", "uniqueidentifier", "newid()"},
        {"Oracle", "number", "0", "MsSql", "decimal(18,0)", "0"},
        {"Oracle", "varchar2(10)", "'abc' ", "Postgres", "varchar(10)", "'abc'"},
        {"Oracle", "varchar2(10)", "NULL", "Sqlite", "varchar(10)", ""},
        {"Oracle", "varchar2(10)", "upper(user)", "Postgres", "varchar(10)", None},
        {"Sqlite", "datetime", "CURRENT_TIMESTAMP", "Oracle", "date",
         "CAST(SYS_EXTRACT_UTC(SYSTIMESTAMP) AS DATE)"},
        {"Postgres", "timestamp without time zone", "now()", "Oracle", "timestamp", "SYSTIMESTAMP"},
        {"Postgres", "date", "CURRENT_DATE", "Oracle", "date", "TRUNC(SYSDATE)"},
        {"Postgres", "boolean", "true", "Oracle", "number(1)", "1"},
        {"Postgres", "uuid", "gen_random_uuid()", "Oracle", "varchar2(255)", "SYS_GUID()"},
        {"Sqlite", "integer", "5", "Oracle", "number", "5"},
        {"Sqlite", "datetime", "0", "Oracle", "date", None},
        {"Sqlite", "text", "'it''s'", "Oracle", "clob", "'it''s'"},
    };
    for (const TDefaultCase &c : cases)
        Check(c);
}

// The texts of SQLite's and PostgreSQL's catalogs that the peer tools' databases use, into the kinds
// that check a default against its column when the table is made.
TEST_F(DefaultValueMap, SqliteAndPostgresCatalogTexts) {
    // Traced rows: a datetime "0" survives only from SQLite into SQLite. Double-quoted strings
    // become single-quoted with the doubled quotes undone, so "say ""hi""" gives 'say "hi"'. '7'
    // on an integer column gives 7, but '"0"' is dropped. Postgres casts such as ::character
    // varying and ::numeric are cut off. nextval(...) ends as an empty text, the same as NULL.
    // SQLite's 'now' forms without localtime become the UTC expression, and localtime becomes
    // CURRENT_TIMESTAMP; the same holds from Postgres to SQLite. A jsonb '{}' is dropped even when
    // the destination is Postgres itself.
    const TDefaultCase cases[] = {
        {"Sqlite", "datetime", "0", "Postgres", "timestamp", None},
        {"Sqlite", "datetime", "0", "Sqlite", "datetime", "0"},
        {"Sqlite", "datetime", "strftime('%Y-%m-%d %H:%M:%f', 'now')", "Postgres", "timestamp",
         "(now() at time zone 'utc')"},
        {"Sqlite", "text", "datetime('now')", "Postgres", "text", "(now() at time zone 'utc')"},
        {"Sqlite", "datetime", "datetime('now', 'localtime')", "Postgres", "timestamp", "CURRENT_TIMESTAMP"},
        {"Sqlite", "datetime", "CURRENT_TIMESTAMP", "Postgres", "timestamp with time zone",
         "CURRENT_TIMESTAMP"},
        {"Sqlite", "date", "CURRENT_DATE", "Postgres", "date", "(now() at time zone 'utc')::date"},
        {"Sqlite", "time", "CURRENT_TIME", "Postgres", "time", "(now() at time zone 'utc')::time"},
        {"Sqlite", "text", "strftime('%s', 'now')", "Postgres", "text", None},
        {"Sqlite", "integer", "'\"0\"'", "Postgres", "integer", None},
        {"Sqlite", "integer", "'7'", "Postgres", "integer", "7"},
        {"Sqlite", "text", "\"\"", "Postgres", "text", "''"},
        {"Sqlite", "text", "\"say \"\"hi\"\"\"", "Postgres", "text", "'say \"hi\"'"},
        {"Sqlite", "text", "'it''s'", "Postgres", "text", "'it''s'"},
        {"Sqlite", "integer", "NULL", "Postgres", "integer", ""},
        {"Sqlite", "boolean", "'TRUE'", "Postgres", "boolean", "true"},
        {"Sqlite", "boolean", "0", "Postgres", "boolean", "false"},
        {"Sqlite", "integer", "TRUE", "Postgres", "integer", "1"},
        {"Sqlite", "real", "-1.5e3", "Postgres", "double precision", "-1.5e3"},
        {"Sqlite", "blob", "X'00'", "Postgres", "bytea", None},
        {"Postgres", "integer", "nextval('t_id_seq'::regclass)", "Sqlite", "integer", ""},
        {"Postgres", "character varying(10)", "'a''b'::character varying", "Sqlite", "varchar(10)", "'a''b'"},
        {"Postgres", "numeric(10,2)", "0::numeric", "Sqlite", "numeric(10,2)", "0"},
        {"Postgres", "integer", "'-1'::integer", "Postgres", "integer", "-1"},
        {"Postgres", "text", "NULL::text", "Sqlite", "text", ""},
        {"Postgres", "timestamp without time zone", "now()", "Sqlite", "timestamp",
         "(datetime('now', 'localtime'))"},
        {"Postgres", "timestamp without time zone", "timezone('utc'::text, now())", "Sqlite", "timestamp",
         "CURRENT_TIMESTAMP"},
        {"Postgres", "date", "CURRENT_DATE", "Sqlite", "date", "(date('now', 'localtime'))"},
        {"Postgres", "boolean", "false", "Sqlite", "boolean", "0"},
        {"Postgres", "jsonb", "'{}'::jsonb", "Postgres", "jsonb", None},
        {"Postgres", "uuid", "gen_random_uuid()", "Postgres", "uuid", "gen_random_uuid()"},
    };
    for (const TDefaultCase &c : cases)
        Check(c);
}

// Unwrap trims spaces and removes parentheses only while one pair encloses the whole text. "(1) +
// (2)" stays as it is because its first ')' closes before the end. Parentheses inside quotes, as
// in "(')')", are not counted. A lone "(" is returned unchanged.
TEST_F(DefaultValueMap, UnwrapTakesOffOnlyTheParenthesesAroundTheWhole) {
    const struct {
        const char *text, *unwrapped;
    } cases[] = {
        {" ((0)) ", "0"},           {"(getdate())", "getdate()"},
        {"(1) + (2)", "(1) + (2)"}, {"(')')", "')'"},
        {"('(')", "'('"},           {"(", "("},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TDefaultValueMap::Unwrap(QString::fromUtf8(c.text)), QString::fromUtf8(c.unwrapped))
            << c.text;
}
