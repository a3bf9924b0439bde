/*
 * Tests the SQL Server dictionary against answers fed in advance rather than a server: each test
 * gives TFedDictionary result rows keyed by a piece of statement text, calls one dictionary
 * method, and checks the description it builds, the statements it sent and the parameters they
 * carried. The fixture binds the dictionary to a connection whose provider is SQL Server and
 * captures the global log in memory during each test. AnswerOrders supplies the version, column,
 * index and identity answers that GetTableInfo reads for one table.
 */
#include "kinds/mssql/UMsSqlDBDictionary.h"

#include "DictionaryTestSupport.h"
#include "app/UDBClassInit.h"
#include "db/access/UUniConnection.h"
#include "log/ULog.h"
#include "log/ULogAppender.h"

#include <gtest/gtest.h>

namespace tessaline::test {
namespace {

// GetServerVersion gives 0 for this text, as the version test shows, and GetTableInfo then reads
// the catalog views rather than the metadata statements used for 2000.
const QString kVersion2019 = QStringLiteral("Microsoft SQL Server 2019 (RTM) - 15.0.2000.5 (X64)");

class MsSqlDBDictionary : public ::testing::Test {
protected:
    // Runs once, before the suite's first test.
    static void SetUpTestSuite() { InitDBClasses(); }
    void SetUp() override {
        m_connection.SetProviderName(QStringLiteral("SQL Server"));
        m_dictionary.SetConnection(&m_connection);
        // The appender is removed again in TearDown, so the process-wide log keeps no pointer to a
        // fixture's appender once that fixture is destroyed.
        TLog::Global().AddAppender(&m_log);
    }
    void TearDown() override { TLog::Global().RemoveAppender(&m_log); }

    void AnswerVersion(const QString &version) {
        // The version answer has one unnamed column and one row holding the text.
        m_dictionary.Answer(QStringLiteral("@@version"), Rows({""}, {{version}}));
    }

    // dbo.ORDERS: ID int identity in the primary key with LINE, NAME nvarchar(max) with a default,
    // CODE char(10), PRICE decimal(18,2); a unique index over CODE and a plain one over NAME, CODE.
    void AnswerOrders() {
        AnswerVersion(kVersion2019);
        // Rows follow the table's column order, which FieldNames keeps; NAME's
        // CHARACTER_MAXIMUM_LENGTH of -1 is what makes it come out as nvarchar(MAX).
        m_dictionary.Answer(QStringLiteral("INFORMATION_SCHEMA.COLUMNS"),
                            Rows({"COLUMN_NAME", "DATA_TYPE", "COLUMN_DEFAULT", "IS_NULLABLE",
                                  "NUMERIC_PRECISION", "NUMERIC_SCALE", "CHARACTER_MAXIMUM_LENGTH"},
                                 {{"ID", "int", "", "NO", "10", "0", ""},
                                  {"LINE", "smallint", "", "NO", "5", "0", ""},
                                  {"NAME", "nvarchar", "(N'x')", "YES", "", "", "-1"},
                                  {"CODE", "char", "", "NO", "", "", "10"},
                                  {"PRICE", "decimal", "((0))", "YES", "18", "2", ""}}));
        // One row per index column: PK_ORDERS spans ID and LINE and feeds PrimaryKeys, and
        // IX_NAME_CODE's two rows must stay in this order because they become the column list
        // NAME,CODE.
        m_dictionary.Answer(QStringLiteral("sys.indexes"),
                            Rows({"is_unique", "is_primary_key", "IndexName", "TableName", "ColumnName"},
                                 {{"True", "True", "PK_ORDERS", "ORDERS", "ID"},
                                  {"True", "True", "PK_ORDERS", "ORDERS", "LINE"},
                                  {"True", "False", "UX_CODE", "ORDERS", "CODE"},
                                  {"False", "False", "IX_NAME_CODE", "ORDERS", "NAME"},
                                  {"False", "False", "IX_NAME_CODE", "ORDERS", "CODE"}}));
        // Keyed by the identity filter of the last catalog statement; its single row marks ID as
        // the only identity.
        m_dictionary.Answer(QStringLiteral("c.is_identity = 1"), Rows({"column_name"}, {{"ID"}}));
    }

    TUniConnection m_connection;
    TFedDictionary<TMsSqlDBDictionary> m_dictionary;
    TMemoryLogAppender m_log;
};

TEST_F(MsSqlDBDictionary, DescribesATableFromTheCatalogViews) {
    AnswerOrders();
    const std::unique_ptr<TTableInfo> info =
        m_dictionary.GetTableInfo(QStringLiteral("dbo"), QStringLiteral("ORDERS"));

    EXPECT_EQ(info->SchemaName, QStringLiteral("dbo"));
    EXPECT_EQ(info->TableName, QStringLiteral("ORDERS"));
    EXPECT_EQ(info->FieldNames, QStringList({"ID", "LINE", "NAME", "CODE", "PRICE"}));
    // Only the decimal gets precision and scale: int stays bare though its precision is 10, and
    // char takes its character length.
    EXPECT_EQ(Entries(info->FieldTypes), QStringList({"ID=int", "LINE=smallint", "NAME=nvarchar(MAX)",
                                                      "CODE=char(10)", "PRICE=decimal(18,2)"}));
    // A set flag reads -1 and a clear one 0, so IS_NULLABLE NO gives -1.
    EXPECT_EQ(Entries(info->NotNulls), QStringList({"ID=-1", "LINE=-1", "NAME=0", "CODE=-1", "PRICE=0"}));
    // Defaults stay as the catalog writes them, parentheses included; a column without one still
    // has an empty entry.
    EXPECT_EQ(Entries(info->DefaultValues),
              QStringList({"ID=", "LINE=", "NAME=(N'x')", "CODE=", "PRICE=((0))"}));
    EXPECT_EQ(Entries(info->PrimaryKeys), QStringList({"ID=-1", "LINE=-1"}));
    EXPECT_EQ(Entries(info->Identities), QStringList({"ID=-1"}));
    // The primary key's index is no index of the description.
    EXPECT_EQ(Entries(info->IndexKinds), QStringList({"UX_CODE=UNIQUE", "IX_NAME_CODE=NON_UNIQUE"}));
    EXPECT_EQ(Entries(info->IndexColumns), QStringList({"UX_CODE=CODE", "IX_NAME_CODE=NAME,CODE"}));
    // GetTableInfo writes its schema-qualified table name to the global log, where the fixture's
    // appender captures it.
    EXPECT_TRUE(m_log.GetText().contains(QStringLiteral("TMsSqlDBDictionary.GetTableInfo: dbo.ORDERS")));
}

TEST_F(MsSqlDBDictionary, CatalogStatementsTakeTheNamesAsParameters) {
    AnswerOrders();
    // A name that would end the literal and run a statement of its own stays a value.
    const QString table = QStringLiteral("O'; drop table x --");
    // The quote and semicolon must show up only in the bound parameter, never in the statement
    // texts compared below.
    m_dictionary.GetTableInfo(QStringLiteral("dbo"), table);

    EXPECT_EQ(
        m_dictionary.Statements(),
        QStringList(
            {"select @@version",
             "SELECT COLUMN_NAME, DATA_TYPE, COLUMN_DEFAULT, IS_NULLABLE, NUMERIC_PRECISION, NUMERIC_SCALE, "
             "CHARACTER_MAXIMUM_LENGTH FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_SCHEMA=:schema_name and "
             "TABLE_NAME =:table_name",
             "select i.is_unique,i.is_primary_key, i.name as IndexName, o.name as TableName,  co.[name] as "
             "ColumnName from sys.indexes i  join sys.objects o on i.object_id = o.object_id join "
             "sys.schemas s "
             "on s.schema_id = o.schema_id join sys.index_columns ic on ic.object_id = i.object_id  and "
             "ic.index_id = i.index_id join sys.columns co on co.object_id = i.object_id  and co.column_id = "
             "ic.column_id where ic.is_included_column = 0 and s.name=:schema_name and o.name=:table_name",
             "select c.name as column_name from sys.objects o inner join sys.columns c on o.object_id = "
             "c.object_id join sys.schemas s on s.schema_id = o.schema_id where c.is_identity = 1 and "
             "s.name=:schema_name and o.name=:table_name"}));
    // Starts at 1 because the first call, select @@version, takes no names; each catalog statement
    // after it binds both.
    for (int i = 1; i < m_dictionary.Calls().size(); ++i) {
        EXPECT_EQ(Entries(m_dictionary.Calls()[i].Params),
                  QStringList({"schema_name=dbo", "table_name=O'; drop table x --"}));
    }
}

TEST_F(MsSqlDBDictionary, Version2000IsDescribedThroughTheMetadata) {
    // Two spaces before 2000, as in this version text; with it GetTableInfo sends the metadata
    // requests instead of the catalog-view statements.
    AnswerVersion(QStringLiteral("Microsoft SQL Server  2000 - 8.00.2039 (Intel X86)"));
    m_dictionary.Answer(QStringLiteral("metadata Columns"),
                        Rows({"COLUMN_NAME", "DATA_TYPE", "DATA_LENGTH", "DATA_PRECISION", "DATA_SCALE",
                              "NULLABLE", "DEFAULT_VALUE"},
                             {{"ID", "int", "4", "10", "0", "0", ""}}));
    // An index answer with no rows; the run still sends separate Indexes and IndexColumns
    // requests, as the expected statements show.
    m_dictionary.Answer(QStringLiteral("metadata Index"), Rows({"INDEX_NAME", "UNIQUE", "COLUMN_NAME"}, {}));

    const std::unique_ptr<TTableInfo> info =
        m_dictionary.GetTableInfo(QStringLiteral("dbo"), QStringLiteral("T"));
    EXPECT_EQ(info->FieldNames, QStringList({"ID"}));
    EXPECT_EQ(m_dictionary.Statements(), QStringList({"select @@version", "metadata Columns",
                                                      "metadata Indexes", "metadata IndexColumns"}));
}

TEST_F(MsSqlDBDictionary, ServerVersionIsTheNumberAfterTheProductName) {
    // Only the 2000 and 2005 texts give their year; 2014, 2019, another product's text and, below,
    // an answer with no row all give 0.
    const std::pair<QString, int> cases[] = {
        {"Microsoft SQL Server  2000 - 8.00.2039 (Intel X86) Standard Edition", 2000},
        {"Microsoft SQL Server 2005 - 9.00.5000.00 (Intel X86)", 2005},
        {kVersion2019, 0},
        {"Microsoft SQL Server 2014 (SP3) (KB4022619) - 12.0.6024.0 (X64)", 0},
        {"PostgreSQL 15.4", 0},
    };
    for (const auto &[version, expected] : cases) {
        // A fresh dictionary per case, with no connection set, so each case sees only its own
        // answer.
        TFedDictionary<TMsSqlDBDictionary> dictionary;
        dictionary.Answer(QStringLiteral("@@version"), Rows({""}, {{version}}));
        EXPECT_EQ(dictionary.GetServerVersion(), expected) << version.toStdString();
    }
    TFedDictionary<TMsSqlDBDictionary> noRow;
    noRow.Answer(QStringLiteral("@@version"), Rows({""}, {}));
    EXPECT_EQ(noRow.GetServerVersion(), 0);
}

TEST_F(MsSqlDBDictionary, FieldTypesSizeOnlyExactDecimalAndNumeric) {
    // No COLUMN_DEFAULT or IS_NULLABLE columns here: GetDBFieldTypes asks only for the five
    // columns of the statement checked below.
    m_dictionary.Answer(
        QStringLiteral("INFORMATION_SCHEMA.COLUMNS"),
        Rows({"COLUMN_NAME", "DATA_TYPE", "NUMERIC_PRECISION", "NUMERIC_SCALE", "CHARACTER_MAXIMUM_LENGTH"},
             {{"A", "varchar", "", "", "-1"},
              {"B", "decimal", "18", "2", ""},
              {"C", "smalldecimal", "5", "1", ""},
              {"D", "nchar", "", "", "4"}}));
    const TNameValueList types = m_dictionary.GetDBFieldTypes(QStringLiteral("dbo"), QStringLiteral("T"));
    // smalldecimal has precision and scale yet stays bare, so sizing goes by the exact names
    // decimal and numeric; a character length of -1 becomes MAX.
    EXPECT_EQ(Entries(types),
              QStringList({"A=varchar(MAX)", "B=decimal(18,2)", "C=smalldecimal", "D=nchar(4)"}));
    EXPECT_EQ(
        m_dictionary.Statements(),
        QStringList(
            {"SELECT COLUMN_NAME, DATA_TYPE, NUMERIC_PRECISION, NUMERIC_SCALE, CHARACTER_MAXIMUM_LENGTH "
             "FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_SCHEMA=:schema_name and TABLE_NAME "
             "=:table_name"}));
}

TEST_F(MsSqlDBDictionary, ForeignKeysComeFromTheCatalogViewsColumnByColumn) {
    // FK_LINE_ORDER pairs two columns; FK_LINE_PRODUCT reaches into another schema.
    m_dictionary.Answer(
        QStringLiteral("sys.foreign_keys"),
        Rows({"key_name", "column_name", "referenced_schema", "referenced_table", "referenced_column"},
             {{"FK_LINE_ORDER", "ORDER_ID", "dbo", "ORDERS", "ID"},
              {"FK_LINE_ORDER", "ORDER_LINE", "dbo", "ORDERS", "LINE"},
              {"FK_LINE_PRODUCT", "PRODUCT", "stock", "PRODUCTS", "CODE"}}));
    const QString table = QStringLiteral("LINES'; drop table x --");
    // Consecutive rows with one key_name fold into one key with columns paired in row order; the
    // statement's order by key name and constraint column id gives that order.
    EXPECT_EQ(KeyTexts(m_dictionary.GetForeignKeys(QStringLiteral("dbo"), table)),
              QStringList({"FK_LINE_ORDER: ORDER_ID,ORDER_LINE -> dbo.ORDERS(ID,LINE)",
                           "FK_LINE_PRODUCT: PRODUCT -> stock.PRODUCTS(CODE)"}));
    EXPECT_EQ(
        m_dictionary.Statements(),
        QStringList(
            {"select fk.name as key_name, pc.name as column_name, rs.name as referenced_schema, rt.name as "
             "referenced_table, rc.name as referenced_column from sys.foreign_keys fk join sys.objects o "
             "on o.object_id = fk.parent_object_id join sys.schemas s on s.schema_id = o.schema_id join "
             "sys.foreign_key_columns fkc on fkc.constraint_object_id = fk.object_id join sys.columns pc "
             "on pc.object_id = fkc.parent_object_id and pc.column_id = fkc.parent_column_id join "
             "sys.objects rt on rt.object_id = fkc.referenced_object_id join sys.schemas rs on "
             "rs.schema_id = rt.schema_id join sys.columns rc on rc.object_id = fkc.referenced_object_id "
             "and rc.column_id = fkc.referenced_column_id where s.name=:schema_name and "
             "o.name=:table_name order by fk.name, fkc.constraint_column_id"}));
    // The whole lookup is one call, so the first call's parameters are the ones to check.
    EXPECT_EQ(Entries(m_dictionary.Calls().first().Params),
              QStringList({"schema_name=dbo", "table_name=LINES'; drop table x --"}));
}

TEST_F(MsSqlDBDictionary, SchemasDatabasesAndDefaultSchema) {
    m_dictionary.Answer(QStringLiteral("SCHEMATA"), Rows({"SCHEMA_NAME"}, {{"dbo"}, {"sales"}}));
    m_dictionary.Answer(QStringLiteral("sysdatabases"), Rows({"DATABASENAME"}, {{"master"}, {"shop"}}));
    EXPECT_EQ(m_dictionary.GetSchemas(), QStringList({"dbo", "sales"}));
    EXPECT_EQ(m_dictionary.GetDatabases(), QStringList({"master", "shop"}));
    // The default schema comes without a statement: only two statements are recorded for the three
    // calls.
    EXPECT_EQ(m_dictionary.GetDefaultSchema(), QStringLiteral("dbo"));
    EXPECT_EQ(
        m_dictionary.Statements(),
        QStringList({"select SCHEMA_NAME from INFORMATION_SCHEMA.SCHEMATA where left(schema_name,3)<>'db_'",
                     "SELECT name AS DATABASENAME FROM master.dbo.sysdatabases"}));
}

} // namespace
} // namespace tessaline::test
