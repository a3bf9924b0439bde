/*
 * Tests TDBFieldTypeMap, which turns a column type text of one database kind into the type text
 * for another. Most cases are rows of source kind, destination kind, type and expected result, run
 * through ExpectMapped with a fresh map per row; ConvertType, AdjustTypeSize and MapFieldTypes are
 * the steps exercised. The SchemaTest fixture registers the kinds and removes config.ini before
 * and after each test, so only the TypeMap test sees overrides. Further tests cover the type text
 * helpers, the log line each conversion writes, and how the destination SQL Server's version is
 * read from its version text, or taken as 12 when no destination factory is set.
 */
#include "schema/UDBFieldTypeMap.h"

#include "SchemaTestSupport.h"
#include "base/UAppGlobals.h"
#include "base/UException.h"
#include "db/UDBObjectFactory.h"
#include "log/ULog.h"

#include <gtest/gtest.h>
#include <initializer_list>

using namespace tessaline;
using namespace tessaline::test;

namespace {

// Source and destination are kind names as the map's setters take them, and expected is the whole
// result text.
struct TMapCase {
    const char *source;
    const char *dest;
    const char *type;
    const char *expected;
};

//! Runs every case through a map set to its two kinds: what step gives for the type is expected.
template <class Step> void ExpectMapped(std::initializer_list<TMapCase> cases, Step step) {
    // A new map per row keeps a kind set by one row from reaching the next.
    for (const TMapCase &c : cases) {
        TDBFieldTypeMap map;
        map.SetSourceDBType(QString::fromUtf8(c.source));
        map.SetDestDBType(QString::fromUtf8(c.dest));
        // The message names source, type and destination so a failing row in a long list can be
        // found.
        EXPECT_EQ(step(map, QString::fromUtf8(c.type)), QString::fromUtf8(c.expected))
            << c.source << " " << c.type << " => " << c.dest;
    }
}

void ExpectConversions(std::initializer_list<TMapCase> cases) {
    ExpectMapped(cases,
                 [](const TDBFieldTypeMap &map, const QString &type) { return map.ConvertType(type); });
}

//! The type MapFieldTypes gives a table of one column of that type.
QString MapOneColumn(const TDBFieldTypeMap &map, const QString &type) {
    // Going through MapFieldTypes matters: when source and destination are one kind it keeps the
    // type and applies only that kind's fixes, which ConvertType does not cover.
    TNameValueList list;
    list.Add(QStringLiteral("C"), type);
    return map.MapFieldTypes(list).Values(QStringLiteral("C"));
}

TNameValueList FieldTypes(std::initializer_list<const char *> lines) {
    // Names compare without case, so Values("name") later finds "NAME"; AddLine splits each
    // "name=type" line.
    TNameValueList list(TNameCase::Insensitive);
    for (const char *line : lines)
        list.AddLine(QString::fromUtf8(line));
    return list;
}

class DBFieldTypeMap : public SchemaTest {};

} // namespace

// The column types the SQL Server dictionary gives and what an Oracle table gets for them.
TEST_F(DBFieldTypeMap, SqlServerToOracle) {
    // Scale decides integers: decimal(18,0) becomes a bare number while decimal(18,1) keeps its
    // size, yet numeric(10,0) keeps number(10,0). varchar2 and nvarchar2 hold up to 2000, so 2001
    // already becomes clob or nclob. Types with no Oracle counterpart, such as time or
    // uniqueidentifier, become varchar2(255).
    ExpectConversions({
        {"MsSql", "Oracle", "int", "number"},
        {"MsSql", "Oracle", "smallint", "number"},
        {"MsSql", "Oracle", "tinyint", "number"},
        {"MsSql", "Oracle", "bigint", "number"},
        {"MsSql", "Oracle", "bit", "number(1)"},
        {"MsSql", "Oracle", "decimal(18,2)", "number(18,2)"},
        {"MsSql", "Oracle", "decimal(18,0)", "number"},
        {"MsSql", "Oracle", "decimal(18,1)", "number(18,1)"},
        {"MsSql", "Oracle", "numeric(10,0)", "number(10,0)"},
        {"MsSql", "Oracle", "float", "number"},
        {"MsSql", "Oracle", "real", "number"},
        {"MsSql", "Oracle", "money", "number"},
        {"MsSql", "Oracle", "smallmoney", "number"},
        {"MsSql", "Oracle", "char(10)", "char(10)"},
        {"MsSql", "Oracle", "nchar(10)", "nchar(10)"},
        {"MsSql", "Oracle", "varchar(50)", "varchar2(50)"},
        {"MsSql", "Oracle", "nvarchar(50)", "nvarchar2(50)"},
        {"MsSql", "Oracle", "varchar(2000)", "varchar2(2000)"},
        {"MsSql", "Oracle", "varchar(2001)", "clob"},
        {"MsSql", "Oracle", "varchar(8000)", "clob"},
        {"MsSql", "Oracle", "nvarchar(2000)", "nvarchar2(2000)"},
        {"MsSql", "Oracle", "nvarchar(2001)", "nclob"},
        {"MsSql", "Oracle", "nvarchar(4000)", "nclob"},
        {"MsSql", "Oracle", "varchar(MAX)", "clob"},
        {"MsSql", "Oracle", "text", "clob"},
        {"MsSql", "Oracle", "nvarchar(MAX)", "nclob"},
        {"MsSql", "Oracle", "ntext", "nclob"},
        {"MsSql", "Oracle", "varbinary(MAX)", "blob"},
        {"MsSql", "Oracle", "image", "blob"},
        {"MsSql", "Oracle", "xml", "nclob"},
        {"MsSql", "Oracle", "date", "date"},
        {"MsSql", "Oracle", "datetime", "date"},
        {"MsSql", "Oracle", "smalldatetime", "date"},
        {"MsSql", "Oracle", "datetime2", "timestamp"},
        {"MsSql", "Oracle", "timestamp", "varchar2(255)"},
        {"MsSql", "Oracle", "uniqueidentifier", "varchar2(255)"},
        {"MsSql", "Oracle", "sql_variant", "varchar2(255)"},
        {"MsSql", "Oracle", "time", "varchar2(255)"},
        {"MsSql", "Oracle", "datetimeoffset", "varchar2(255)"},
        {"MsSql", "Oracle", "geography", "varchar2(255)"},
        // Oracle has no raw without a length.
        {"MsSql", "Oracle", "binary", "raw(2000)"},
    });
}

TEST_F(DBFieldTypeMap, TypeTextsOutsideTheDictionarysUsualForm) {
    // Spaces around the type are dropped, and an empty type gets the same varchar2(255) as an
    // unknown one.
    ExpectConversions({
        // Names compare without regard to case, and so does the search for the size behind them.
        {"MsSql", "Oracle", "NVARCHAR(50)", "nvarchar2(50)"},
        {"MsSql", "Oracle", "VARCHAR(MAX)", "clob"},
        {"MsSql", "Oracle", "DECIMAL(18,0)", "number"},
        {"MsSql", "Oracle", "  Int  ", "number"},
        {"MsSql", "Oracle", "", "varchar2(255)"},
        // A size of 0 is no size; a size that is no number gives the default length.
        {"MsSql", "Oracle", "varchar(0)", "varchar2(255)"},
        {"MsSql", "Oracle", "nvarchar(abc)", "nvarchar2(255)"},
        {"MsSql", "Oracle", "decimal(,)", "number"},
        // Types that take no size in the destination lose the source's.
        {"MsSql", "Oracle", "varbinary(50)", "blob"},
        {"MsSql", "PostgreSQL", "binary(16)", "bytea"},
        // The size of a type without a row is not the size of the text column it becomes.
        {"MsSql", "Oracle", "datetimeoffset(7)", "varchar2(255)"},
        {"Oracle", "MsSql", "interval day(2) to second(6)", "varchar(255)"},
    });
}

// A number with scale 0, or with both parts empty, counts as a whole number and becomes bigint,
// while number(10,2) keeps its size as decimal. Any timestamp, with or without precision or time
// zone, becomes datetime, and raw(16) keeps its length as binary(16).
TEST_F(DBFieldTypeMap, OracleToSqlServer) {
    ExpectConversions({
        {"Oracle", "MsSql", "number(10,0)", "bigint"},
        {"Oracle", "MsSql", "number(,)", "bigint"},
        {"Oracle", "MsSql", "number(10,2)", "decimal(10,2)"},
        {"Oracle", "MsSql", "varchar2(100)", "varchar(100)"},
        {"Oracle", "MsSql", "varchar2(4000)", "varchar(4000)"},
        {"Oracle", "MsSql", "nvarchar2(2000)", "nvarchar(2000)"},
        {"Oracle", "MsSql", "char(5)", "char(5)"},
        {"Oracle", "MsSql", "date", "datetime"},
        {"Oracle", "MsSql", "timestamp(6)", "datetime"},
        {"Oracle", "MsSql", "timestamp(6) with time zone", "datetime"},
        {"Oracle", "MsSql", "raw(16)", "binary(16)"},
        {"Oracle", "MsSql", "clob", "varchar(MAX)"},
        {"Oracle", "MsSql", "nclob", "nvarchar(MAX)"},
        {"Oracle", "MsSql", "blob", "varbinary(MAX)"},
        // LONG is text and LONG RAW bytes.
        {"Oracle", "MsSql", "long", "varchar(MAX)"},
        {"Oracle", "MsSql", "long raw", "varbinary(MAX)"},
        // A double keeps its 15 digits only in float; real holds 7.
        {"Oracle", "MsSql", "binary_double", "float"},
        {"Oracle", "MsSql", "binary_float", "float"},
    });
}

// PostgreSQL gets money as numeric(19,4) and smallint as integer; SQLite keeps nvarchar(50) as
// written while PostgreSQL turns it into varchar(50). varchar(8000) stays a varchar in PostgreSQL,
// whose limit lies far above it.
TEST_F(DBFieldTypeMap, SqlServerToPostgresAndSqlite) {
    ExpectConversions({
        {"MsSql", "PostgreSQL", "int", "integer"},
        {"MsSql", "PostgreSQL", "smallint", "integer"},
        {"MsSql", "PostgreSQL", "bigint", "bigint"},
        {"MsSql", "PostgreSQL", "bit", "boolean"},
        {"MsSql", "PostgreSQL", "decimal(18,2)", "numeric(18,2)"},
        {"MsSql", "PostgreSQL", "decimal(18,0)", "bigint"},
        {"MsSql", "PostgreSQL", "money", "numeric(19,4)"},
        {"MsSql", "PostgreSQL", "float", "double precision"},
        {"MsSql", "PostgreSQL", "real", "real"},
        {"MsSql", "PostgreSQL", "char(10)", "char(10)"},
        {"MsSql", "PostgreSQL", "nchar(10)", "char(10)"},
        {"MsSql", "PostgreSQL", "nvarchar(50)", "varchar(50)"},
        {"MsSql", "PostgreSQL", "varchar(8000)", "varchar(8000)"},
        {"MsSql", "PostgreSQL", "nvarchar(MAX)", "text"},
        {"MsSql", "PostgreSQL", "ntext", "text"},
        {"MsSql", "PostgreSQL", "image", "bytea"},
        {"MsSql", "PostgreSQL", "varbinary(50)", "bytea"},
        {"MsSql", "PostgreSQL", "datetime", "timestamp"},
        {"MsSql", "PostgreSQL", "datetime2", "timestamp"},
        {"MsSql", "PostgreSQL", "date", "date"},
        {"MsSql", "PostgreSQL", "datetimeoffset", "text"},
        {"MsSql", "PostgreSQL", "uniqueidentifier", "uuid"},
        {"MsSql", "PostgreSQL", "xml", "xml"},
        {"MsSql", "SQLite", "int", "integer"},
        {"MsSql", "SQLite", "bigint", "bigint"},
        {"MsSql", "SQLite", "bit", "boolean"},
        {"MsSql", "SQLite", "nvarchar(50)", "nvarchar(50)"},
        {"MsSql", "SQLite", "ntext", "text"},
        {"MsSql", "SQLite", "image", "blob"},
        {"MsSql", "SQLite", "decimal(18,2)", "numeric(18,2)"},
        {"MsSql", "SQLite", "float", "double"},
        {"MsSql", "SQLite", "datetime", "datetime"},
        {"MsSql", "SQLite", "datetime2", "timestamp"},
        {"MsSql", "SQLite", "xml", "text"},
    });
}

// PostgreSQL's type texts as format_type writes them and as its catalog names them.
TEST_F(DBFieldTypeMap, PostgresAsSource) {
    // Catalog aliases such as int4 and bigserial map like integer. Arrays (a trailing []),
    // interval, uuid and names the table does not know, such as "mood", become varchar2(255).
    // bit(1) counts as a boolean but bit(8) as an 8-long varchar2. The precision of timestamp(3)
    // survives into Oracle but not into SQL Server's datetime.
    ExpectConversions({
        {"PostgreSQL", "Oracle", "integer", "number"},
        {"PostgreSQL", "Oracle", "int4", "number"},
        {"PostgreSQL", "Oracle", "bigserial", "number"},
        {"PostgreSQL", "Oracle", "character varying(50)", "varchar2(50)"},
        {"PostgreSQL", "Oracle", "character varying(3000)", "clob"},
        // Without a length a character varying is as long as a text.
        {"PostgreSQL", "Oracle", "character varying", "clob"},
        {"PostgreSQL", "Oracle", "character varying()", "clob"},
        {"PostgreSQL", "SQLite", "character varying()", "text"},
        {"PostgreSQL", "Oracle", "bit varying(5)", "varchar2(5)"},
        {"PostgreSQL", "Oracle", "array", "varchar2(255)"},
        {"PostgreSQL", "Oracle", "mood", "varchar2(255)"},
        {"PostgreSQL", "Oracle", "character(10)", "char(10)"},
        {"PostgreSQL", "Oracle", "text", "clob"},
        {"PostgreSQL", "Oracle", "numeric(10,2)", "number(10,2)"},
        {"PostgreSQL", "Oracle", "numeric", "number"},
        {"PostgreSQL", "Oracle", "numeric(,)", "number"},
        {"PostgreSQL", "Oracle", "double precision", "number"},
        {"PostgreSQL", "Oracle", "boolean", "number(1)"},
        {"PostgreSQL", "Oracle", "bit(1)", "number(1)"},
        {"PostgreSQL", "Oracle", "bit(8)", "varchar2(8)"},
        {"PostgreSQL", "Oracle", "date", "date"},
        {"PostgreSQL", "Oracle", "time without time zone", "date"},
        {"PostgreSQL", "Oracle", "timestamp without time zone", "timestamp"},
        {"PostgreSQL", "Oracle", "timestamp with time zone", "timestamp"},
        {"PostgreSQL", "Oracle", "timestamp(3) without time zone", "timestamp(3)"},
        {"PostgreSQL", "Oracle", "bytea", "blob"},
        {"PostgreSQL", "Oracle", "uuid", "varchar2(255)"},
        {"PostgreSQL", "Oracle", "jsonb", "clob"},
        {"PostgreSQL", "Oracle", "xml", "nclob"},
        {"PostgreSQL", "Oracle", "interval", "varchar2(255)"},
        {"PostgreSQL", "Oracle", "integer[]", "varchar2(255)"},
        {"PostgreSQL", "Oracle", "character varying(20)[]", "varchar2(255)"},
        {"PostgreSQL", "MsSql", "bytea", "varbinary(MAX)"},
        {"PostgreSQL", "MsSql", "text", "varchar(MAX)"},
        {"PostgreSQL", "MsSql", "character varying(5000)", "varchar(MAX)"},
        {"PostgreSQL", "MsSql", "uuid", "uniqueidentifier"},
        {"PostgreSQL", "MsSql", "timestamp(3) without time zone", "datetime"},
        {"PostgreSQL", "MsSql", "double precision", "float"},
        {"PostgreSQL", "SQLite", "integer", "integer"},
        {"PostgreSQL", "SQLite", "bigint", "bigint"},
        {"PostgreSQL", "SQLite", "character varying(50)", "varchar(50)"},
        {"PostgreSQL", "SQLite", "text", "text"},
        {"PostgreSQL", "SQLite", "bytea", "blob"},
        {"PostgreSQL", "SQLite", "boolean", "boolean"},
        {"PostgreSQL", "SQLite", "numeric(12,3)", "numeric(12,3)"},
        {"PostgreSQL", "SQLite", "real", "real"},
        {"PostgreSQL", "SQLite", "double precision", "double"},
        {"PostgreSQL", "SQLite", "date", "date"},
        {"PostgreSQL", "SQLite", "time without time zone", "time"},
        {"PostgreSQL", "SQLite", "timestamp without time zone", "timestamp"},
        {"PostgreSQL", "SQLite", "timestamp with time zone", "timestamp"},
        {"PostgreSQL", "SQLite", "uuid", "text"},
    });
}

// SQLite's declared types, whatever the letter case, and names only its affinity rules know.
TEST_F(DBFieldTypeMap, SqliteAsSource) {
    // Up to 255 a VARCHAR stays a varchar in PostgreSQL, and 256 becomes text; Oracle takes
    // varchar(256) and nvarchar(300) as clob, not nclob. Longer names such as "UNSIGNED BIG INT"
    // or "VARYING CHARACTER(70)" map by the type words in them, and the size travels along.
    ExpectConversions({
        // Every SQLite integer has 64 bits, every real is a double.
        {"SQLite", "PostgreSQL", "INTEGER", "bigint"},
        {"SQLite", "PostgreSQL", "int", "bigint"},
        {"SQLite", "PostgreSQL", "smallint", "integer"},
        {"SQLite", "PostgreSQL", "REAL", "double precision"},
        {"SQLite", "PostgreSQL", "float", "double precision"},
        {"SQLite", "PostgreSQL", "TEXT", "text"},
        {"SQLite", "PostgreSQL", "BLOB", "bytea"},
        {"SQLite", "PostgreSQL", "NUMERIC", "numeric"},
        {"SQLite", "PostgreSQL", "NUMERIC(10,2)", "numeric(10,2)"},
        {"SQLite", "PostgreSQL", "decimal(10,5)", "numeric(10,5)"},
        {"SQLite", "PostgreSQL", "VARCHAR(50)", "varchar(50)"},
        {"SQLite", "PostgreSQL", "VARCHAR(255)", "varchar(255)"},
        {"SQLite", "PostgreSQL", "VARCHAR(256)", "text"},
        {"SQLite", "PostgreSQL", "nvarchar(100)", "varchar(100)"},
        {"SQLite", "PostgreSQL", "DATETIME", "timestamp"},
        {"SQLite", "PostgreSQL", "DATE", "date"},
        {"SQLite", "PostgreSQL", "BOOLEAN", "boolean"},
        {"SQLite", "PostgreSQL", "JSON", "text"},
        {"SQLite", "PostgreSQL", "", "text"},
        {"SQLite", "PostgreSQL", "UNSIGNED BIG INT", "bigint"},
        {"SQLite", "PostgreSQL", "VARYING CHARACTER(70)", "varchar(70)"},
        {"SQLite", "PostgreSQL", "NATIONAL VARCHAR(10)", "varchar(10)"},
        {"SQLite", "PostgreSQL", "MEDIUMTEXT", "text"},
        {"SQLite", "PostgreSQL", "GEOMETRY", "text"},
        {"SQLite", "PostgreSQL", "uuid", "uuid"},
        {"SQLite", "MsSql", "UNIQUEIDENTIFIER", "uniqueidentifier"},
        {"SQLite", "Oracle", "VARCHAR(50)", "varchar2(50)"},
        {"SQLite", "Oracle", "varchar(256)", "clob"},
        // A shorter nvarchar stays a national character type.
        {"SQLite", "Oracle", "nvarchar(10)", "nvarchar2(10)"},
        {"SQLite", "Oracle", "nvarchar(300)", "clob"},
        {"SQLite", "Oracle", "float", "number"},
        {"SQLite", "Oracle", "decimal(10,2)", "number(10,2)"},
        {"SQLite", "Oracle", "datetime", "date"},
        {"SQLite", "Oracle", "integer", "number"},
        {"SQLite", "Oracle", "boolean", "number(1)"},
        {"SQLite", "Oracle", "", "varchar2(255)"},
        {"SQLite", "Oracle", "uuid", "varchar2(255)"},
        {"SQLite", "MsSql", "INTEGER", "bigint"},
        {"SQLite", "MsSql", "REAL", "float"},
    });
}

TEST_F(DBFieldTypeMap, KindsWithoutATableLeaveTheMapUnset) {
    // An empty, unknown or unregistered kind on either side makes ConvertType return an empty
    // string.
    ExpectConversions({
        {"", "Oracle", "int", ""},
        {"MsSql", "", "int", ""},
        {"Firebird", "Oracle", "int", ""},
        {"MsSql", "Informix", "int", ""},
    });
    TDBFieldTypeMap map;
    // "SQL Server" is accepted as a source kind name; the map stays unset until a destination is
    // given too.
    map.SetSourceDBType(QStringLiteral("SQL Server"));
    EXPECT_EQ(map.ConvertType(QStringLiteral("int")), QString());
    map.SetDestDBType(QStringLiteral("Oracle"));
    // Setting the destination after the source is enough, with no other call between.
    EXPECT_EQ(map.ConvertType(QStringLiteral("int")), QStringLiteral("number"));
    // The source kind is kept as given, not replaced by a normalized name.
    EXPECT_EQ(map.SourceDBType(), QStringLiteral("SQL Server"));
}

TEST_F(DBFieldTypeMap, AdjustTypeSizeFitsTheDestinationsLimits) {
    // AdjustTypeSize looks only at the destination, so the source is left empty. A bare or
    // unreadable length gets 255; Oracle's nvarchar2 and varchar2 stop at 2000 (varchar2(4000)
    // becomes clob), while char(3000) is not limited. SQL Server's nvarchar stops at 4000,
    // PostgreSQL's varchar at 10485760, and SQLite limits nothing and keeps a bare VARCHAR as
    // written.
    ExpectMapped(
        {
            {"", "Oracle", "varchar2", "varchar2(255)"},
            {"", "Oracle", "nchar", "nchar(255)"},
            {"", "Oracle", "varchar2(abc)", "varchar2(255)"},
            {"", "Oracle", "nvarchar2(2000)", "nvarchar2(2000)"},
            {"", "Oracle", "nvarchar2(2001)", "nclob"},
            {"", "Oracle", "varchar2(4000)", "clob"},
            {"", "Oracle", "char(3000)", "char(3000)"},
            {"", "MsSql", "nvarchar(4000)", "nvarchar(4000)"},
            {"", "MsSql", "nvarchar(4001)", "nvarchar(MAX)"},
            {"", "MsSql", "varchar(MAX)", "varchar(MAX)"},
            {"", "PostgreSQL", "bytea(10)", "bytea"},
            {"", "PostgreSQL", "varchar(MAX)", "text"},
            {"", "PostgreSQL", "varchar(10485760)", "varchar(10485760)"},
            {"", "PostgreSQL", "varchar(10485761)", "text"},
            {"", "SQLite", "varchar(100000)", "varchar(100000)"},
            {"", "SQLite", "VARCHAR", "VARCHAR"},
        },
        [](const TDBFieldTypeMap &map, const QString &type) { return map.AdjustTypeSize(type); });
}

TEST_F(DBFieldTypeMap, TypeTextHelpers) {
    const struct {
        const char *type;
        const char *baseName;
        int varcharSize; // -1: none
    } cases[] = {
        {"nvarchar(50)", "nvarchar", 50},
        {"decimal(18,2)", "decimal", -1},
        {"varchar(MAX)", "varchar(max)", 0},
        {" nvarchar2(2000) ", "nvarchar2", 2000},
        {"varchar2(abc)", "varchar2", -1},
        {"VARCHAR(10)", "varchar", -1}, // the varchar test is case-sensitive, as the limits are
        {"timestamp(3) with time zone", "timestamp", -1},
        {"text", "text", -1},
    };
    // GetBaseTypeName trims, lowers the case and cuts at the first "(", dropping even a trailing
    // "with time zone", but keeps "varchar(max)" whole. GetVarcharSize gives 0 for MAX, and
    // nothing for a size that is no number, for a non-varchar type or for an upper-case VARCHAR.
    for (const auto &c : cases) {
        const QString type = QString::fromUtf8(c.type);
        EXPECT_EQ(TDBFieldTypeMap::GetBaseTypeName(type), QString::fromUtf8(c.baseName)) << c.type;
        EXPECT_EQ(TDBFieldTypeMap::GetVarcharSize(type).value_or(-1), c.varcharSize) << c.type;
    }
    // Only a written size is checked, not whether it is a number: varchar2(abc) counts, a bare
    // varchar2 does not.
    EXPECT_TRUE(TDBFieldTypeMap::IsVarcharWithSize(QStringLiteral("varchar2(abc)")));
    EXPECT_FALSE(TDBFieldTypeMap::IsVarcharWithSize(QStringLiteral("varchar2")));
}

TEST_F(DBFieldTypeMap, MapFieldTypesBetweenKindsConvertsEveryColumnInOrder) {
    TDBFieldTypeMap map;
    map.SetSourceDBType(QStringLiteral("MsSql"));
    map.SetDestDBType(QStringLiteral("Oracle"));
    const TNameValueList result = map.MapFieldTypes(
        FieldTypes({"ID=int", "NAME=nvarchar(50)", "NOTE=nvarchar(MAX)", "CREATED=datetime"}));
    // Columns keep their input order, each line is "name=type" ended by CRLF, and the input's
    // case-insensitive names carry over to the result.
    EXPECT_EQ(result.Text(),
              QStringLiteral("ID=number\r\nNAME=nvarchar2(50)\r\nNOTE=nclob\r\nCREATED=date\r\n"));
    EXPECT_EQ(result.NameCase(), TNameCase::Insensitive);
    EXPECT_EQ(result.Values(QStringLiteral("name")), QStringLiteral("nvarchar2(50)"));
}

TEST_F(DBFieldTypeMap, MapFieldTypesWithinOneKindKeepsTypesButForTheKindsFixes) {
    // Within one kind the type stays, but for the kind's fixes: empty sizes such as "number(,)"
    // are dropped and a missing or empty character length becomes 255. "Postgres", "Sqlite" and
    // "SQL Server" count as the same kind as the source name, and varchar2(4000) stays instead of
    // becoming the clob that a conversion between kinds gives.
    ExpectMapped(
        {
            {"Oracle", "Oracle", "number(,)", "number"},
            {"Oracle", "Oracle", "number(10,0)", "number(10,0)"},
            {"Oracle", "Oracle", "varchar2(4000)", "varchar2(4000)"},
            {"PostgreSQL", "Postgres", "numeric(,)", "numeric"},
            {"PostgreSQL", "PostgreSQL", "character varying()", "character varying(255)"},
            {"PostgreSQL", "PostgreSQL", "character", "character(255)"},
            {"PostgreSQL", "PostgreSQL", "jsonb", "jsonb"},
            {"PostgreSQL", "PostgreSQL", "uuid", "uuid"},
            {"SQLite", "Sqlite", "VARCHAR(300)", "VARCHAR(300)"},
            // Without a destination side the SQL Server is taken for a recent one.
            {"MsSql", "SQL Server", "varchar(MAX)", "varchar(MAX)"},
        },
        MapOneColumn);
}

TEST_F(DBFieldTypeMap, ConvertTypeLogsEveryMapping) {
    // The memory appender is on the Global logger only for the one call, so exactly one line must
    // arrive.
    TMemoryLogAppender log;
    TLog::Global().AddAppender(&log);
    TDBFieldTypeMap map;
    map.SetSourceDBType(QStringLiteral("MsSql"));
    map.SetDestDBType(QStringLiteral("Oracle"));
    map.ConvertType(QStringLiteral("nvarchar(50)"));
    TLog::Global().RemoveAppender(&log);
    ASSERT_EQ(log.Lines().size(), 1);
    // The line names source kind, source type, destination kind and result, at info level.
    EXPECT_TRUE(log.Lines()[0].endsWith(
        QStringLiteral("[info]\tTDBFieldTypeMap.ConvertType: MsSql nvarchar(50) => Oracle nvarchar2(50)")))
        << log.Lines()[0].toStdString();
}

TEST_F(DBFieldTypeMap, ServerVersionOfTheDestination) {
    const struct {
        const char *text;
        int expected; // -1: none
    } cases[] = {
        {"Microsoft SQL Server 8.00.2039", 8},
        {"Microsoft SQL Server 12.0.2000.8", 12},
        {"Microsoft SQL Server 2000 - 8.00.2039 (Intel X86) Aug  6 2000", 8},
        {"Microsoft SQL Server 2019 (RTM-CU18) (KB5017593) - 15.0.4261.1 (X64)", 15},
        {"Microsoft SQL Server vNext (CTP2.0) - 14.0.500.272 (X64)", 14},
        {"Microsoft SQL Server", -1},
        {"PostgreSQL 15.4 on x86_64-pc-linux-gnu", -1},
        {"", -1},
    };
    // ParseServerVersion takes the major number of a dotted version: in "SQL Server 2000 -
    // 8.00.2039" it gives 8, not the year, and "vNext (CTP2.0) - 14.0..." gives 14. A text without
    // a dotted number, or a PostgreSQL text, gives none.
    const auto rules = CreateFieldTypeRules(QStringLiteral("MsSql"));
    for (const auto &c : cases)
        EXPECT_EQ(rules->ParseServerVersion(QString::fromUtf8(c.text)).value_or(-1), c.expected) << c.text;

    TDBFieldTypeMap map;
    map.SetDestDBType(QStringLiteral("MsSql"));
    // With no destination factory the map takes the destination for version 12.
    ASSERT_EQ(AppGlobals().DestDBObjectFactory, nullptr);
    EXPECT_EQ(map.GetDestServerVersion(), 12);

    // A destination side whose server tells no version is a fault, not a guess.
    TDBObjectFactory dest(QStringLiteral("MsSql"));
    // Once a factory is set, the map asks it for the server's version text; this factory reports
    // an empty one, so converting clob to SQL Server throws instead of falling back to 12.
    AppGlobals().DestDBObjectFactory = &dest;
    TDBFieldTypeMap connectedMap;
    connectedMap.SetSourceDBType(QStringLiteral("Oracle"));
    connectedMap.SetDestDBType(QStringLiteral("MsSql"));
    const QString message = MessageOf([&] { connectedMap.ConvertType(QStringLiteral("clob")); });
    // The pointer is reset before the checks because it would otherwise point at a local after the
    // test, and later tests assert that it is null.
    AppGlobals().DestDBObjectFactory = nullptr;
    EXPECT_EQ(message, QStringLiteral("TDBFieldTypeMap.GetDestServerVersion: no version number in \"\""));
}

// config.ini [TypeMap] lines come before the tables.
TEST_F(DBFieldTypeMap, TypeMapOverridesComeFirst) {
    // Keys are "kind.type", and neither kind nor type is case-sensitive; spaces around "=" are
    // trimmed, "postgres" names the PostgreSQL kind, and a key may be a whole type text with its
    // size.
    WriteConfigIni("[TypeMap]\r\n"
                   "mssql.datetime2=timestamp(7)\r\n"
                   "MSSQL.NVarchar = NVARCHAR2\r\n"
                   "mssql.decimal(18,0)=number(18)\r\n"
                   "mssql.decimal=binary_double\r\n"
                   "mssql.varbinary=raw\r\n"
                   "mssql.text=varchar2\r\n"
                   "postgres.jsonb=json\r\n"
                   "postgres.timestamp with time zone=timestamp with time zone\r\n"
                   "sqlite.integer=number(19)\r\n");
    ExpectConversions({
        {"MsSql", "Oracle", "datetime2", "timestamp(7)"},
        // A bare name takes the column's size where the destination type has one, and its limits.
        {"MsSql", "Oracle", "nvarchar(50)", "nvarchar2(50)"},
        {"MsSql", "Oracle", "nvarchar(3000)", "nclob"},
        {"MsSql", "Oracle", "varbinary(16)", "raw(16)"},
        {"MsSql", "Oracle", "text", "varchar2(255)"},
        // The whole type text wins over its name; a bare name drops a size it cannot take.
        {"MsSql", "Oracle", "decimal(18,0)", "number(18)"},
        {"MsSql", "Oracle", "decimal(10,2)", "binary_double"},
        {"PostgreSQL", "SQLite", "jsonb", "json"},
        {"PostgreSQL", "Oracle", "timestamp(3) with time zone", "timestamp with time zone"},
        {"SQLite", "Oracle", "INTEGER", "number(19)"},
        // Other types and other source kinds keep the tables.
        {"MsSql", "Oracle", "varchar(50)", "varchar2(50)"},
        {"PostgreSQL", "Oracle", "integer", "number"},
    });
    // An override never applies within one kind.
    ExpectMapped({{"PostgreSQL", "PostgreSQL", "jsonb", "jsonb"}}, MapOneColumn);
}
