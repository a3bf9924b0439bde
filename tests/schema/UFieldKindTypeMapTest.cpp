/*
 * Tests of TFieldKindTypeMap, which turns a field kind name into a column type of the destination
 * kind set with SetDestDBType. A kind name matches with or without the access layer's "ft" prefix
 * and regardless of case. Kinds without a row of their own take the "unknown" row. A
 * DefaultFieldType in the config INI replaces the type of the plain string kind only. A
 * destination without a table, or no destination at all, gives an empty text.
 */
#include "schema/UFieldKindTypeMap.h"

#include "SchemaTestSupport.h"
#include "db/access/UFieldTypes.h"

#include <gtest/gtest.h>

using namespace tessaline;
using namespace tessaline::test;

namespace {

class FieldKindTypeMap : public SchemaTest {
protected:
    // A new map for each call, so the destination set for one kind never carries over to the next
    // conversion.
    static QString Convert(const char *kind, const QString &fieldKind) {
        TFieldKindTypeMap map;
        map.SetDestDBType(QString::fromUtf8(kind));
        return map.ConvertFieldType(fieldKind);
    }
};

} // namespace

TEST_F(FieldKindTypeMap, OracleAndSqlServerTables) {
    const struct {
        const char *fieldKind;
        const char *oracle;
        const char *msSql;
    } cases[] = {
        {"integer", "number", "int"},
        {"largeint", "number", "bigint"},
        {"bytes", "blob", "binary"},
        {"boolean", "number(1)", "bit"},
        {"string", "varchar2(255)", "varchar(255)"},
        {"datetime", "date", "datetime"},
        {"date", "date", "datetime"},
        {"time", "date", "datetime"},
        {"float", "number", "float"},
        {"blob", "blob", "varbinary(MAX)"},
        {"widestring", "nvarchar2(255)", "nvarchar(255)"},
        {"memo", "clob", "varchar(MAX)"},
        {"unknown", "varchar2(255)", "varchar(255)"},
        {"timestamp", "timestamp", "datetime"},
        {"guid", "varchar2(255)", "uniqueidentifier"},
        // The access layer's names, and kinds without a row, which take the row "unknown".
        {"ftWideString", "nvarchar2(255)", "nvarchar(255)"},
        {"FTLARGEINT", "number", "bigint"},
        {"ftGuid", "varchar2(255)", "uniqueidentifier"},
        {"smallint", "varchar2(255)", "varchar(255)"},
        {"word", "varchar2(255)", "varchar(255)"},
        {"currency", "varchar2(255)", "varchar(255)"},
        {"ftBCD", "varchar2(255)", "varchar(255)"},
        {"ftFMTBcd", "varchar2(255)", "varchar(255)"},
        {"autoinc", "varchar2(255)", "varchar(255)"},
        {"ftFixedChar", "varchar2(255)", "varchar(255)"},
        {"ftWideMemo", "varchar2(255)", "varchar(255)"},
    };
    // Each row is converted for both Oracle and SQL Server. "FTLARGEINT" and "largeint" both give
    // number and bigint, so the prefix and case make no difference. smallint, word, currency and
    // autoinc have no row and take unknown's varchar types.
    for (const auto &c : cases) {
        const QString fieldKind = QString::fromUtf8(c.fieldKind);
        EXPECT_EQ(Convert("Oracle", fieldKind), QString::fromUtf8(c.oracle)) << c.fieldKind;
        EXPECT_EQ(Convert("SQL Server", fieldKind), QString::fromUtf8(c.msSql)) << c.fieldKind;
    }
}

TEST_F(FieldKindTypeMap, PostgresAndSqliteTables) {
    const struct {
        TFieldType fieldType;
        const char *postgres;
        const char *sqlite;
    } cases[] = {
        {ftInteger, "integer", "integer"},
        {ftLargeint, "bigint", "bigint"},
        {ftBoolean, "boolean", "boolean"},
        {ftString, "varchar(255)", "varchar(255)"},
        {ftWideString, "varchar(255)", "nvarchar(255)"},
        {ftMemo, "text", "text"},
        {ftFloat, "double precision", "double"},
        {ftDateTime, "timestamp", "datetime"},
        {ftTimeStamp, "timestamp", "timestamp"},
        {ftDate, "date", "date"},
        {ftTime, "time", "time"},
        {ftBlob, "bytea", "blob"},
        {ftBytes, "bytea", "blob"},
        {ftFMTBcd, "text", "text"},
        {ftGuid, "uuid", "text"},
    };
    // FieldTypeName gives the access layer's name for each TFieldType, so these rows check the
    // names that layer produces as well as the tables. For example, ftGuid becomes uuid on
    // PostgreSQL but text on SQLite.
    for (const auto &c : cases) {
        const QString fieldKind = FieldTypeName(c.fieldType);
        const std::string name = fieldKind.toStdString();
        EXPECT_EQ(Convert("PostgreSQL", fieldKind), QString::fromUtf8(c.postgres)) << name;
        EXPECT_EQ(Convert("SQLite", fieldKind), QString::fromUtf8(c.sqlite)) << name;
    }
}

TEST_F(FieldKindTypeMap, DefaultFieldTypeReplacesStringColumnsOnly) {
    // The setting comes back unchanged even for PostgreSQL, so it is not checked against the
    // destination kind. ftWideString and unknown keep their table rows.
    WriteConfigIni("[DBImport]\r\nDefaultFieldType=nvarchar2(2000)\r\n");
    EXPECT_EQ(Convert("Oracle", QStringLiteral("ftString")), QStringLiteral("nvarchar2(2000)"));
    EXPECT_EQ(Convert("PostgreSQL", QStringLiteral("string")), QStringLiteral("nvarchar2(2000)"));
    EXPECT_EQ(Convert("Oracle", QStringLiteral("ftWideString")), QStringLiteral("nvarchar2(255)"));
    EXPECT_EQ(Convert("Oracle", QStringLiteral("unknown")), QStringLiteral("varchar2(255)"));
}

TEST_F(FieldKindTypeMap, KindWithoutATableGivesNothing) {
    // "Firebird" has no table. A map on which SetDestDBType was never called behaves the same way.
    EXPECT_EQ(Convert("Firebird", QStringLiteral("string")), QString());
    TFieldKindTypeMap unset;
    EXPECT_EQ(unset.ConvertFieldType(QStringLiteral("string")), QString());
}
