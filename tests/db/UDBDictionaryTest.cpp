/*
 * Tests the generic database dictionary in three groups. The first checks how each reader's type
 * rule turns a type name, precision, scale and length into column type text, and how catalog rows
 * report a missing column or a row of the wrong width. The fixture tests give canned metadata rows
 * to a dictionary through TFedDictionary, then check the table descriptions, field types, unique
 * columns, table lists and qualified statements it builds, which metadata statements ran and with
 * which parameters. The fixture captures the global log in memory between SetUp and TearDown. The
 * last two tests use real connections: one varies only the provider name to check schema support,
 * the other creates an SQLite table and reads its field names.
 */
#include "db/UDBDictionary.h"

#include "DictionaryTestSupport.h"
#include "TestSupport.h"
#include "app/UDBClassInit.h"
#include "db/UUniDBDictionary.h"
#include "db/access/UUniConnection.h"
#include "kinds/mssql/UMsSqlDBDictionary.h"
#include "kinds/oracle/UOracleDBDictionary.h"
#include "kinds/postgres/UPostgresDBDictionary.h"
#include "log/ULog.h"
#include "log/ULogAppender.h"

#include <gtest/gtest.h>

namespace tessaline::test {
namespace {

// The generic readers alone: the kind's own operations answer nothing.
class TGenericDictionary : public TUniDBDictionary {
public:
    QStringList GetSchemas() override { return {}; }
    QString GetDefaultSchema() override { return {}; }
};

// One row of the type-text table: which reader's rule applies, the four raw catalog strings as
// they arrive (empty where the catalog gives no value), and the text TypeText must produce. The
// reader string only labels a failing case. The rule is held by reference and is fetched just
// above the array that uses it.
struct TTypeTextCase {
    const char *reader;
    const TTypeTextRule &rule;
    QString type, precision, scale, length;
    QString expected;
};

// The rules differ in small ways. The generic columns rule lowercases the type and writes varchar
// with length -1 as varchar(MAX), while the field-types rule keeps it as varchar(-1) and gives
// varchar2 no size at all. A type a rule does not size, such as INT or money, drops its precision,
// scale and length. A sized type with empty values still gets its brackets: numeric with empty
// precision and scale gives numeric(,).
TEST(TypeText, FollowsTheRuleOfEachReader) {
    const TTypeTextRule &columns = TDBDictionary::ColumnsTypeRule();
    const TTypeTextRule &fieldTypes = TDBDictionary::FieldTypesTypeRule();
    const TTypeTextRule &msSqlInfo = TMsSqlDBDictionary::TableInfoTypeRule();
    const TTypeTextRule &msSqlTypes = TMsSqlDBDictionary::FieldTypesTypeRule();
    const TTypeTextRule &oracle = TOracleDBDictionary::TableInfoTypeRule();
    const TTypeTextRule &postgres = TPostgresDBDictionary::TypeRule();
    const TTypeTextCase cases[] = {
        {"generic columns", columns, "DECIMAL", "18", "2", "", "decimal(18,2)"},
        {"generic columns", columns, "numeric", "", "", "", "numeric(,)"},
        {"generic columns", columns, "varchar", "", "", "-1", "varchar(MAX)"},
        {"generic columns", columns, "varchar2", "", "", "100", "varchar2(100)"},
        {"generic columns", columns, "char", "", "", "-1", "char(-1)"},
        {"generic columns", columns, "INT", "10", "0", "4", "int"},
        {"generic field types", fieldTypes, "varchar", "", "", "-1", "varchar(-1)"},
        {"generic field types", fieldTypes, "varchar2", "", "", "100", "varchar2"},
        {"generic field types", fieldTypes, "nchar", "", "", "10", "nchar(10)"},
        {"SQL Server table info", msSqlInfo, "varchar", "", "", "-1", "varchar(MAX)"},
        {"SQL Server table info", msSqlInfo, "nvarchar", "", "", "-1", "nvarchar(MAX)"},
        {"SQL Server table info", msSqlInfo, "varbinary", "", "", "-1", "varbinary(MAX)"},
        {"SQL Server table info", msSqlInfo, "char", "", "", "10", "char(10)"},
        {"SQL Server table info", msSqlInfo, "int", "10", "0", "", "int"},
        {"SQL Server table info", msSqlInfo, "xml", "", "", "-1", "xml"},
        {"SQL Server table info", msSqlInfo, "money", "19", "4", "", "money"},
        {"SQL Server table info", msSqlInfo, "smalldecimal", "5", "1", "", "smalldecimal(5,1)"},
        {"SQL Server field types", msSqlTypes, "smalldecimal", "5", "1", "", "smalldecimal"},
        {"SQL Server field types", msSqlTypes, "decimal", "18", "2", "", "decimal(18,2)"},
        {"SQL Server field types", msSqlTypes, "varchar", "", "", "-1", "varchar(MAX)"},
        {"Oracle table info", oracle, "NUMBER", "", "", "", "number(,)"},
        {"Oracle table info", oracle, "NUMBER", "10", "0", "", "number(10,0)"},
        {"Oracle table info", oracle, "VARCHAR2", "", "", "100", "varchar2(100)"},
        {"Oracle table info", oracle, "NCHAR", "", "", "5", "nchar(5)"},
        {"Oracle table info", oracle, "DATE", "", "", "", "date"},
        {"Oracle table info", oracle, "FLOAT", "126", "", "", "float"},
        {"PostgreSQL", postgres, "character varying", "", "", "50", "character varying(50)"},
        {"PostgreSQL", postgres, "character varying", "", "", "", "character varying()"},
        {"PostgreSQL", postgres, "bit", "", "", "3", "bit(3)"},
        {"PostgreSQL", postgres, "numeric", "", "", "", "numeric(,)"},
        {"PostgreSQL", postgres, "integer", "32", "0", "", "integer"},
        {"PostgreSQL", postgres, "timestamp without time zone", "", "", "", "timestamp without time zone"},
    };
    // A failure names the reader and the type, so the failing row of the table can be found.
    for (const TTypeTextCase &c : cases) {
        EXPECT_EQ(TypeText(c.rule, c.type, c.precision, c.scale, c.length), c.expected)
            << c.reader << ": " << c.type.toStdString();
    }
}

// Column lookup ignores case, so the column stored as b is found as B at index 1. An unknown
// column name and a row with fewer values than columns both throw. MessageOf yields the text of
// what the lambda throws.
TEST(CatalogRows, ReportsMissingColumnsAndRowsOfTheWrongWidth) {
    TCatalogRows rows({QStringLiteral("A"), QStringLiteral("b")});
    rows.AddRow({QStringLiteral("1"), QStringLiteral("2")});
    EXPECT_EQ(rows.Column(QStringLiteral("B")), 1);
    EXPECT_EQ(MessageOf([&] { rows.Column(QStringLiteral("C")); }), QStringLiteral("Field 'C' not found"));
    EXPECT_EQ(MessageOf([&] { rows.AddRow({QStringLiteral("1")}); }),
              QStringLiteral("TCatalogRows.AddRow: 1 values for 2 columns"));
}

// SetUpTestSuite registers the database classes once for the whole suite. SetUp names a provider
// and a database on a connection that is never opened here, then attaches the log appender.
// TearDown must remove the appender, because it is a fixture member that dies with each test while
// the log it was added to is global.
class GenericDictionary : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InitDBClasses(); }
    void SetUp() override {
        m_connection.SetProviderName(QStringLiteral("SQL Server"));
        m_connection.SetDatabase(QStringLiteral("sales"));
        m_dictionary.SetConnection(&m_connection);
        TLog::Global().AddAppender(&m_log);
    }
    void TearDown() override { TLog::Global().RemoveAppender(&m_log); }

    // dbo.T: ID int (key), NAME varchar(max) with a default, CODE char(10) and PRICE decimal(18,2),
    // a primary-key index, a two-column unique index and a unique and a plain index on one column.
    void AnswerTableT() {
        // Values are strings as a catalog returns them. Length, precision and scale are empty
        // where the catalog has none, and NULLABLE is 0 or 1. NAME's length of -1 is what makes it
        // come out as varchar(MAX).
        m_dictionary.Answer(QStringLiteral("metadata Columns"),
                            Rows({"TABLE_NAME", "COLUMN_NAME", "DATA_TYPE", "DATA_LENGTH", "DATA_PRECISION",
                                  "DATA_SCALE", "NULLABLE", "DEFAULT_VALUE"},
                                 {{"T", "ID", "int", "", "10", "0", "0", ""},
                                  {"T", "NAME", "varchar", "-1", "", "", "1", "('x')"},
                                  {"T", "CODE", "char", "10", "", "", "0", ""},
                                  {"T", "PRICE", "decimal", "", "18", "2", "1", "((0))"}}));
        // Indexes and their columns come in two lists joined by INDEX_NAME; UNIQUE is 1 for a
        // unique index.
        m_dictionary.Answer(
            QStringLiteral("metadata Indexes"),
            Rows({"INDEX_NAME", "UNIQUE"},
                 {{"PK_T", "1"}, {"UX_CODE_PRICE", "1"}, {"UX_CODE", "1"}, {"IX_NAME", "0"}}));
        // UX_CODE_PRICE has two rows here, so it is the only index over more than one column.
        m_dictionary.Answer(QStringLiteral("metadata IndexColumns"),
                            Rows({"INDEX_NAME", "COLUMN_NAME"}, {{"PK_T", "ID"},
                                                                 {"UX_CODE_PRICE", "CODE"},
                                                                 {"UX_CODE_PRICE", "PRICE"},
                                                                 {"UX_CODE", "CODE"},
                                                                 {"IX_NAME", "NAME"}}));
    }

    TUniConnection m_connection;
    TFedDictionary<TGenericDictionary> m_dictionary;
    TMemoryLogAppender m_log;
};

// Each field list is keyed by column name in catalog order. NotNulls is the inverse of NULLABLE,
// with -1 for NOT NULL and 0 otherwise: ID with NULLABLE 0 gives ID=-1. IndexKinds has one No
// entry for each column, followed by one entry for each index marked UNIQUE or NON_UNIQUE.
// IndexColumns joins each index's columns with commas in the order of their rows.
TEST_F(GenericDictionary, DescribesATableFromTheMetadata) {
    AnswerTableT();
    const std::unique_ptr<TTableInfo> info =
        m_dictionary.GetTableInfo(QStringLiteral("dbo"), QStringLiteral("T"));

    EXPECT_EQ(info->SchemaName, QStringLiteral("dbo"));
    EXPECT_EQ(info->TableName, QStringLiteral("T"));
    EXPECT_EQ(info->FieldNames, QStringList({"ID", "NAME", "CODE", "PRICE"}));
    EXPECT_EQ(Entries(info->FieldTypes),
              QStringList({"ID=int", "NAME=varchar(MAX)", "CODE=char(10)", "PRICE=decimal(18,2)"}));
    EXPECT_EQ(Entries(info->NotNulls), QStringList({"ID=-1", "NAME=0", "CODE=-1", "PRICE=0"}));
    EXPECT_EQ(Entries(info->DefaultValues), QStringList({"ID=", "NAME=('x')", "CODE=", "PRICE=((0))"}));
    EXPECT_EQ(Entries(info->IndexKinds),
              QStringList({"ID=No", "NAME=No", "CODE=No", "PRICE=No", "PK_T=UNIQUE", "UX_CODE_PRICE=UNIQUE",
                           "UX_CODE=UNIQUE", "IX_NAME=NON_UNIQUE"}));
    EXPECT_EQ(Entries(info->IndexColumns),
              QStringList({"PK_T=ID", "UX_CODE_PRICE=CODE,PRICE", "UX_CODE=CODE", "IX_NAME=NAME"}));
    // The metadata tells no primary key and no identity apart from the indexes.
    EXPECT_TRUE(info->PrimaryKeys.IsEmpty());
    EXPECT_TRUE(info->Identities.IsEmpty());

    // Three metadata statements run, in this order, each with only the schema and table as
    // parameters. The connection's database is not passed here.
    EXPECT_EQ(m_dictionary.Statements(),
              QStringList({"metadata Columns", "metadata Indexes", "metadata IndexColumns"}));
    for (const auto &call : m_dictionary.Calls())
        EXPECT_EQ(Entries(call.Params), QStringList({"TABLE_SCHEMA=dbo", "TABLE_NAME=T"}));
    // The read is logged under the method name, with the table written as schema.table.
    EXPECT_TRUE(m_log.GetText().contains(QStringLiteral("TDBDictionary.GetTableInfo: dbo.T")));
}

// GetDBFieldTypes follows the field-types rule rather than the columns rule. A keeps -1 as
// varchar(-1), B's varchar2 gets no length, and C keeps its precision and scale as numeric(9,3).
TEST_F(GenericDictionary, FieldTypesKeepMinusOneAndSizeOnlyTheirOwnTypes) {
    m_dictionary.Answer(QStringLiteral("metadata Columns"),
                        Rows({"COLUMN_NAME", "DATA_TYPE", "DATA_LENGTH", "DATA_PRECISION", "DATA_SCALE"},
                             {{"A", "varchar", "-1", "", ""},
                              {"B", "varchar2", "20", "", ""},
                              {"C", "numeric", "", "9", "3"}}));
    const TNameValueList types = m_dictionary.GetDBFieldTypes(QStringLiteral("s"), QStringLiteral("t"));
    EXPECT_EQ(Entries(types), QStringList({"A=varchar(-1)", "B=varchar2", "C=numeric(9,3)"}));
    EXPECT_TRUE(m_log.GetText().contains(QStringLiteral("TDBDictionary.GetDBFieldTypes: s.t")));
}

// PK_T and UX_CODE are unique and have one column each, which gives ID and CODE in index order.
// UX_CODE_PRICE is unique but has two columns, and IX_NAME is not unique, so neither of them
// counts.
TEST_F(GenericDictionary, UniqueColumnsAreTheColumnsOfSingleColumnUniqueIndexes) {
    AnswerTableT();
    EXPECT_EQ(m_dictionary.GetUniqueColumns(QStringLiteral("dbo"), QStringLiteral("T")),
              QStringList({"ID", "CODE"}));
    // Only the index lists are read.
    EXPECT_EQ(m_dictionary.Statements(), QStringList({"metadata Indexes", "metadata IndexColumns"}));
}

// The fake answers both calls with the same rows, so both lists are A,B. What tells tables from
// views is the TABLE_TYPE parameter. TABLE_CATALOG comes from the connection's database set in
// SetUp.
TEST_F(GenericDictionary, TablesAndViewsOfASchemaInTheConnectionsDatabase) {
    m_dictionary.Answer(QStringLiteral("metadata Tables"), Rows({"TABLE_NAME"}, {{"A"}, {"B"}}));
    EXPECT_EQ(m_dictionary.GetTables(QStringLiteral("dbo")), QStringList({"A", "B"}));
    EXPECT_EQ(m_dictionary.GetViews(QStringLiteral("dbo")), QStringList({"A", "B"}));
    ASSERT_EQ(m_dictionary.Calls().size(), 2);
    EXPECT_EQ(Entries(m_dictionary.Calls()[0].Params),
              QStringList({"TABLE_CATALOG=sales", "TABLE_SCHEMA=dbo", "TABLE_TYPE=TABLE"}));
    EXPECT_EQ(Entries(m_dictionary.Calls()[1].Params),
              QStringList({"TABLE_CATALOG=sales", "TABLE_SCHEMA=dbo", "TABLE_TYPE=VIEW"}));
}

// Names are quoted with brackets, matching the SQL Server provider named in SetUp. A schema of
// blanks only is dropped, while the table keeps its own blanks, and an empty schema yields just
// the quoted table. Each statement builder appends the same qualified name.
TEST_F(GenericDictionary, StatementsOnAQualifiedName) {
    struct TCase {
        QString schema, table, qualified;
    };
    // A name's own blanks belong to it: " T " is another table than "T".
    const TCase cases[] = {
        {"dbo", "T", "[dbo].[T]"}, {"  ", " T ", "[ T ]"}, {"", "Order Lines", "[Order Lines]"}};
    for (const TCase &c : cases) {
        EXPECT_EQ(m_dictionary.GetQualifiedName(c.schema, c.table), c.qualified);
        EXPECT_EQ(m_dictionary.GetSelectAllSQL(c.schema, c.table),
                  QStringLiteral("select * from ") + c.qualified);
        EXPECT_EQ(m_dictionary.GetCountSQL(c.schema, c.table),
                  QStringLiteral("select count(1) from ") + c.qualified);
        EXPECT_EQ(m_dictionary.GetDropTableSQL(c.schema, c.table),
                  QStringLiteral("drop table ") + c.qualified);
    }
}

// The connection name joins user, server, port and database as U@S:1433:D. These values are set
// after SetConnection and still show in the answers, so they are not taken once when the
// connection is attached.
TEST_F(GenericDictionary, ConnectionFactsComeFromTheConnection) {
    m_connection.SetUsername(QStringLiteral("U"));
    m_connection.SetServer(QStringLiteral("S"));
    m_connection.SetPort(1433);
    m_connection.SetDatabase(QStringLiteral("D"));
    EXPECT_EQ(m_dictionary.GetConnectionName(), QStringLiteral("U@S:1433:D"));
    EXPECT_EQ(m_dictionary.GetDatabase(), QStringLiteral("D"));
    EXPECT_EQ(m_dictionary.GetProviderName(), QStringLiteral("SQL Server"));
}

// Schema support depends only on the provider name, and the SQLite check ignores case, as the
// lower-case sqlite row shows. InitDBClasses is called here because this plain test has no fixture
// to do it.
TEST(DBDictionary, SchemasExceptForProvidersWithoutThem) {
    InitDBClasses();
    const std::pair<QString, bool> cases[] = {
        {"SQL Server", true}, {"Oracle", true}, {"PostgreSQL", true}, {"SQLite", false}, {"sqlite", false}};
    for (const auto &[provider, expected] : cases) {
        TUniConnection connection;
        connection.SetProviderName(provider);
        TGenericDictionary dictionary;
        dictionary.SetConnection(&connection);
        EXPECT_EQ(dictionary.SupportsSchemas(), expected) << provider.toStdString();
    }
}

// Unlike the fixture tests, this one runs against a real SQLite file under TestHome and creates
// the table first. The quoted column "full name" comes back without its quotes.
TEST(DBDictionary, FieldNamesOfATableAndNoneOfAMissingOne) {
    InitDBClasses();
    TUniConnection connection;
    connection.SetProviderName(QStringLiteral("SQLite"));
    connection.SetDatabase(TestHome() + QStringLiteral("/field-names.db"));
    connection.ExecSQL(QStringLiteral("create table people (id integer, \"full name\" text, born date)"));
    TGenericDictionary dictionary;
    dictionary.SetConnection(&connection);
    TMemoryLogAppender log;
    TLog::Global().AddAppender(&log);

    EXPECT_EQ(dictionary.GetFieldNames(QString(), QStringLiteral("people")),
              QStringList({"id", "full name", "born"}));
    // A missing table gives an empty list, not an error.
    EXPECT_EQ(dictionary.GetFieldNames(QString(), QStringLiteral("missing")), QStringList());

    TLog::Global().RemoveAppender(&log);
    // There is one log line for each call. The second shows the probe statement for the missing
    // table: its quoted name with where 1=0, which returns the columns but no rows.
    ASSERT_EQ(log.Lines().size(), 2);
    EXPECT_TRUE(log.Lines()[1].endsWith(
        QStringLiteral("TDBDictionary.GetFieldNames: select * from \"missing\" where 1=0")));
}

} // namespace
} // namespace tessaline::test
