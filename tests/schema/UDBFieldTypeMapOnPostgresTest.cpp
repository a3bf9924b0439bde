/*
 * Creates real PostgreSQL columns from the types the field type maps give a PostgreSQL destination
 * and compares them with how the server reads them back. Each test gathers all its mapped types
 * into one table through CreateAndDescribe, which creates the table, reads the column types from
 * pg_attribute with format_type, and drops the table, so a single round trip checks every case.
 * The fixture needs the server the test env file describes; without one, SetUp fails the test
 * instead of skipping it.
 */
#include "SchemaTestSupport.h"
#include "db/access/UFieldTypes.h"
#include "fixtures/UPostgresTestServer.h"
#include "schema/UDBFieldTypeMap.h"
#include "schema/UFieldKindTypeMap.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace tessaline;
using namespace tessaline::test;

namespace {

// The types the maps give a PostgreSQL destination are created for real: a type text PostgreSQL
// refuses or reads otherwise (bytea(16), text(50), varchar beyond its limit) shows here.
class DBFieldTypeMapOnPostgres : public SchemaTest {
protected:
    void SetUp() override {
        SchemaTest::SetUp();
        // An ASSERT failure in SetUp keeps the test body from running against no server.
        ASSERT_TRUE(m_server.Available())
            << "no server as " << TPostgresTestServer::DefaultEnvFileName().toStdString() << " tells";
    }

    //! Creates the table with one column per type and returns the types PostgreSQL reports, in order.
    QStringList CreateAndDescribe(const QString &table, const QStringList &types) const {
        QStringList columns;
        for (qsizetype i = 0; i < types.size(); ++i)
            columns << QStringLiteral("c%1 %2").arg(i).arg(types[i]);
        // Dropping first clears a table left behind by an earlier run that stopped before its own
        // drop.
        m_server.RunSql(QStringLiteral("drop table if exists %1; create table %1 (%2)")
                            .arg(table, columns.join(QStringLiteral(", "))));
        // format_type with atttypmod shows sizes such as character varying(50); attnum > 0 skips
        // system columns, and ordering by attnum keeps the input order. The drop in the same call
        // removes the table.
        const QString described = m_server.RunSql(
            QStringLiteral("select format_type(atttypid, atttypmod) from pg_attribute where attrelid = "
                           "'%1'::regclass and attnum > 0 order by attnum; drop table %1")
                .arg(table));
        // The output is taken as one line per column, in column order.
        return described.split(QLatin1Char('\n'));
    }

    TPostgresTestServer m_server;
};

} // namespace

TEST_F(DBFieldTypeMapOnPostgres, MappedColumnTypesAreTakenAsMeant) {
    // The third text is how format_type reads the column: char(10) comes back as character(10),
    // and varchar above 10485760 has to be mapped to text because PostgreSQL refuses longer
    // varchar lengths.
    const struct {
        const char *source;
        const char *type;
        const char *created; // as format_type reads the column back
    } cases[] = {
        {"MsSql", "int", "integer"},
        {"MsSql", "bigint", "bigint"},
        {"MsSql", "bit", "boolean"},
        {"MsSql", "decimal(18,2)", "numeric(18,2)"},
        {"MsSql", "decimal(18,0)", "bigint"},
        {"MsSql", "money", "numeric(19,4)"},
        {"MsSql", "float", "double precision"},
        {"MsSql", "real", "real"},
        {"MsSql", "char(10)", "character(10)"},
        {"MsSql", "nchar(10)", "character(10)"},
        {"MsSql", "nvarchar(50)", "character varying(50)"},
        {"MsSql", "varchar(8000)", "character varying(8000)"},
        {"MsSql", "varchar(10485760)", "character varying(10485760)"},
        {"MsSql", "varchar(10485761)", "text"},
        {"MsSql", "nvarchar(MAX)", "text"},
        {"MsSql", "image", "bytea"},
        {"MsSql", "binary(16)", "bytea"},
        {"MsSql", "varbinary(50)", "bytea"},
        {"MsSql", "datetime", "timestamp without time zone"},
        {"MsSql", "datetime2", "timestamp without time zone"},
        {"MsSql", "date", "date"},
        {"MsSql", "datetimeoffset", "text"},
        {"MsSql", "time", "text"},
        {"MsSql", "uniqueidentifier", "uuid"},
        {"MsSql", "xml", "xml"},
        {"Oracle", "number(10,2)", "numeric(10,2)"},
        {"Oracle", "number(10,0)", "bigint"},
        {"Oracle", "varchar2(4000)", "character varying(4000)"},
        {"Oracle", "long raw", "bytea"},
        {"Oracle", "timestamp(6)", "timestamp without time zone"},
        {"Oracle", "raw(16)", "bytea"},
        {"Oracle", "date", "timestamp without time zone"},
        {"Oracle", "binary_double", "double precision"},
        {"SQLite", "INTEGER", "bigint"},
        {"SQLite", "REAL", "double precision"},
        {"SQLite", "NUMERIC(10,2)", "numeric(10,2)"},
        {"SQLite", "VARCHAR(50)", "character varying(50)"},
        {"SQLite", "VARCHAR(300)", "text"},
        {"SQLite", "BOOLEAN", "boolean"},
        {"SQLite", "DATETIME", "timestamp without time zone"},
        {"SQLite", "TIME", "time without time zone"},
        {"SQLite", "BLOB", "bytea"},
        {"SQLite", "", "text"},
    };
    QStringList mapped;
    QStringList expected;
    for (const auto &c : cases) {
        TDBFieldTypeMap map;
        map.SetSourceDBType(QString::fromUtf8(c.source));
        map.SetDestDBType(QStringLiteral("PostgreSQL"));
        mapped << map.ConvertType(QString::fromUtf8(c.type));
        expected << QString::fromUtf8(c.created);
    }
    const QStringList created = CreateAndDescribe(QStringLiteral("typemap_columns"), mapped);
    // Comparing the sizes first stops indexing past the end and prints every type the server
    // reported.
    ASSERT_EQ(created.size(), expected.size()) << created.join(u',').toStdString();
    for (qsizetype i = 0; i < created.size(); ++i)
        EXPECT_EQ(created[i], expected[i])
            << cases[i].source << " " << cases[i].type << " => " << mapped[i].toStdString();
}

TEST_F(DBFieldTypeMapOnPostgres, EveryFieldKindGivesAColumnType) {
    TFieldKindTypeMap map;
    map.SetDestDBType(QStringLiteral("PostgreSQL"));
    QStringList mapped;
    // One type is mapped per value from ftUnknown to ftSingle; the indexing by enum value below
    // assumes ftUnknown is 0, so position and value agree.
    for (int type = ftUnknown; type <= ftSingle; ++type)
        mapped << map.ConvertFieldType(FieldTypeName(static_cast<TFieldType>(type)));
    const QStringList created = CreateAndDescribe(QStringLiteral("typemap_field_kinds"), mapped);
    EXPECT_EQ(created.size(), mapped.size());
    // A string kind with no size gets a length of 255.
    EXPECT_EQ(created[ftString], QStringLiteral("character varying(255)"));
    EXPECT_EQ(created[ftLargeint], QStringLiteral("bigint"));
    EXPECT_EQ(created[ftDateTime], QStringLiteral("timestamp without time zone"));
    EXPECT_EQ(created[ftBlob], QStringLiteral("bytea"));
}
