/*
 * Checks how the Oracle dictionary describes tables, schemas and foreign keys from the catalog
 * views. TFedDictionary sits between the dictionary and the database: Answer gives rows to any
 * statement that contains the given text, Fail makes such a statement fail, and Statements and
 * Calls record each statement and its bound parameters in order. A test can thus check both the
 * SQL that was asked and what the dictionary built from the answers.
 */
#include "kinds/oracle/UOracleDBDictionary.h"

#include "DictionaryTestSupport.h"
#include "app/UDBClassInit.h"
#include "db/access/UUniConnection.h"
#include "log/ULog.h"
#include "log/ULogAppender.h"

#include <gtest/gtest.h>

namespace tessaline::test {
namespace {

class OracleDBDictionary : public ::testing::Test {
protected:
    // The database classes are registered once for the whole suite, before any connection is given
    // the Oracle provider name.
    static void SetUpTestSuite() { InitDBClasses(); }
    // The connection is only given a provider name and is never opened; the fed dictionary answers
    // every statement itself.
    void SetUp() override {
        m_connection.SetProviderName(QStringLiteral("Oracle"));
        m_dictionary.SetConnection(&m_connection);
    }

    // ORDERS: ID NUMBER(10) in the primary key, AMOUNT NUMBER, NAME VARCHAR2(100) with a default,
    // CREATED DATE; the primary key's index and a unique index over NAME.
    void AnswerOrders() {
        // Each answer is keyed by a word of its catalog statement. ID has precision 10 and scale
        // 0, while AMOUNT has neither, which shows how a number without precision is written.
        // NAME's default keeps its trailing blank.
        m_dictionary.Answer(QStringLiteral("ALL_TAB_COLUMNS"),
                            Rows({"COLUMN_NAME", "DATA_TYPE", "CHAR_LENGTH", "DATA_PRECISION", "DATA_SCALE",
                                  "NULLABLE", "DATA_DEFAULT"},
                                 {{"ID", "NUMBER", "0", "10", "0", "N", ""},
                                  {"AMOUNT", "NUMBER", "0", "", "", "Y", ""},
                                  {"NAME", "VARCHAR2", "100", "", "", "Y", "'x' "},
                                  {"CREATED", "DATE", "0", "", "", "N", "sysdate"}}));
        m_dictionary.Answer(QStringLiteral("user_ind_columns"),
                            Rows({"COLUMN_NAME", "INDEX_NAME", "UNIQUENESS"},
                                 {{"ID", "PK_ORDERS", "UNIQUE"}, {"NAME", "UX_NAME", "UNIQUE"}}));
        m_dictionary.Answer(QStringLiteral("all_constraints"), Rows({"COLUMN_NAME"}, {{"ID"}}));
    }

    TUniConnection m_connection;
    TFedDictionary<TOracleDBDictionary> m_dictionary;
};

// Types are built from the stored values: NUMBER with precision 10 and scale 0 gives number(10,0),
// NUMBER with neither gives number(,), and VARCHAR2 with length 100 gives varchar2(100). NULLABLE
// N becomes -1 and Y becomes 0, and defaults are kept exactly as stored. No identity columns are
// reported.
TEST_F(OracleDBDictionary, DescribesATableFromTheCatalogViews) {
    AnswerOrders();
    // The memory appender is attached only around this call, so the log line that names the schema
    // and table can be checked.
    TMemoryLogAppender log;
    TLog::Global().AddAppender(&log);
    const std::unique_ptr<TTableInfo> info =
        m_dictionary.GetTableInfo(QStringLiteral("S"), QStringLiteral("ORDERS"));
    TLog::Global().RemoveAppender(&log);

    EXPECT_EQ(info->FieldNames, QStringList({"ID", "AMOUNT", "NAME", "CREATED"}));
    EXPECT_EQ(Entries(info->FieldTypes),
              QStringList({"ID=number(10,0)", "AMOUNT=number(,)", "NAME=varchar2(100)", "CREATED=date"}));
    EXPECT_EQ(Entries(info->NotNulls), QStringList({"ID=-1", "AMOUNT=0", "NAME=0", "CREATED=-1"}));
    EXPECT_EQ(Entries(info->DefaultValues), QStringList({"ID=", "AMOUNT=", "NAME='x' ", "CREATED=sysdate"}));
    EXPECT_EQ(Entries(info->PrimaryKeys), QStringList({"ID=-1"}));
    EXPECT_TRUE(info->Identities.IsEmpty());
    // Every column is entered with "No"; the primary key's index is listed like any other.
    EXPECT_EQ(Entries(info->IndexKinds), QStringList({"ID=No", "AMOUNT=No", "NAME=No", "CREATED=No",
                                                      "PK_ORDERS=UNIQUE", "UX_NAME=UNIQUE"}));
    EXPECT_EQ(Entries(info->IndexColumns), QStringList({"PK_ORDERS=ID", "UX_NAME=NAME"}));
    EXPECT_TRUE(log.GetText().contains(QStringLiteral("TOracleDBDictionary.GetTableInfo: S.ORDERS")));
}

TEST_F(OracleDBDictionary, CatalogStatementsWithAndWithoutSchema) {
    AnswerOrders();
    // Each GetTableInfo runs three statements: columns, indexes, then the primary key. With a
    // schema, each one gains an owner condition and a schema_name parameter bound after
    // table_name. Without one, both are absent.
    m_dictionary.GetTableInfo(QStringLiteral("S"), QStringLiteral("ORDERS"));
    m_dictionary.GetTableInfo(QString(), QStringLiteral("ORDERS"));

    const QString columns = QStringLiteral(
        "SELECT COLUMN_NAME,DATA_TYPE,CHAR_LENGTH,DATA_PRECISION,DATA_SCALE, NULLABLE, DATA_DEFAULT FROM "
        "ALL_TAB_COLUMNS WHERE TABLE_NAME=:table_name ");
    const QString indexes = QStringLiteral(
        "SELECT c.column_name, i.index_name, i.uniqueness FROM user_ind_columns c, user_indexes i where "
        "c.index_name=i.index_name and c.table_name=i.table_name and i.TABLE_NAME=:table_name ");
    const QString keys = QStringLiteral("SELECT cols.column_name FROM all_constraints cons, all_cons_columns "
                                        "cols WHERE cons.constraint_type = 'P' "
                                        "AND cons.constraint_name = cols.constraint_name AND cons.table_name "
                                        "= cols.table_name AND cons.owner = "
                                        "cols.owner AND cons.table_name=:table_name ");
    // In the columns statement the order by comes after the owner condition, and in the other two
    // the owner condition is the last clause.
    EXPECT_EQ(m_dictionary.Statements(), QStringList({columns + " and OWNER=:schema_name  order by COLUMN_ID",
                                                      indexes + " and i.TABLE_OWNER=:schema_name ",
                                                      keys + "AND cons.owner=:schema_name ",
                                                      columns + " order by COLUMN_ID", indexes, keys}));
    const QList<TFedDictionary<TOracleDBDictionary>::TCall> &calls = m_dictionary.Calls();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Entries(calls[i].Params), QStringList({"table_name=ORDERS", "schema_name=S"}));
    for (int i = 3; i < 6; ++i)
        EXPECT_EQ(Entries(calls[i].Params), QStringList({"table_name=ORDERS"}));
}

TEST_F(OracleDBDictionary, NamesAreLookedUpAsTypedOrWithoutTheirQuotes) {
    // Names are trimmed, and a quoted name loses its quotes, with each doubled quote inside
    // becoming one. An unquoted name keeps its case, and a single quote is left as it is because
    // names are bound as values.
    const std::pair<QString, QString> cases[] = {
        {"Orders", "Orders"},
        {"  ORDERS ", "ORDERS"},
        {"\"Order Lines\"", "Order Lines"},
        {" \"Say \"\"hi\"\"\" ", "Say \"hi\""},
        {"O'Brien", "O'Brien"},
    };
    for (const auto &[typed, lookedUp] : cases) {
        EXPECT_EQ(TOracleDBDictionary::NormalizeName(typed), lookedUp) << typed.toStdString();
        // A new dictionary per case makes Calls()[0] the only call of that case; the same typed
        // text serves as both schema and table.
        TFedDictionary<TOracleDBDictionary> dictionary;
        dictionary.Answer(QStringLiteral("ALL_TAB_COLUMNS"), Rows({"COLUMN_NAME", "DATA_TYPE"}, {}));
        dictionary.GetDBFieldTypes(typed, typed);
        EXPECT_EQ(Entries(dictionary.Calls()[0].Params),
                  QStringList({"table_name=" + lookedUp, "schema_name=" + lookedUp}));
    }
}

TEST_F(OracleDBDictionary, FieldTypesAreTheTypesAsStored) {
    // GetDBFieldTypes asks only for name and type and returns each type exactly as stored, in
    // uppercase, ordered by column id.
    m_dictionary.Answer(QStringLiteral("ALL_TAB_COLUMNS"),
                        Rows({"COLUMN_NAME", "DATA_TYPE"}, {{"ID", "NUMBER"}, {"NAME", "NVARCHAR2"}}));
    EXPECT_EQ(Entries(m_dictionary.GetDBFieldTypes(QString(), QStringLiteral("T"))),
              QStringList({"ID=NUMBER", "NAME=NVARCHAR2"}));
    EXPECT_EQ(m_dictionary.Statements(),
              QStringList(
                  {"SELECT COLUMN_NAME,DATA_TYPE FROM ALL_TAB_COLUMNS WHERE TABLE_NAME=:table_name  order by "
                   "COLUMN_ID"}));
}

TEST_F(OracleDBDictionary, SchemasAndTheDefaultSchema) {
    // The schema list is every user plus PUBLIC, ordered by name. The default schema is read from
    // SYS_CONTEXT and trimmed, so " SCOTT " gives SCOTT.
    m_dictionary.Answer(QStringLiteral("all_users"), Rows({"USERNAME"}, {{"PUBLIC"}, {"SCOTT"}}));
    m_dictionary.Answer(QStringLiteral("SYS_CONTEXT"), Rows({"CURRENT_SCHEMA"}, {{" SCOTT "}}));
    EXPECT_EQ(m_dictionary.GetSchemas(), QStringList({"PUBLIC", "SCOTT"}));
    EXPECT_EQ(m_dictionary.GetDefaultSchema(), QStringLiteral("SCOTT"));
    EXPECT_EQ(
        m_dictionary.Statements(),
        QStringList({"select username from sys.all_users  union all  select 'PUBLIC' username from dual  "
                     "order by 1",
                     "select SYS_CONTEXT('USERENV','CURRENT_SCHEMA') CURRENT_SCHEMA from dual"}));

    // A default schema that cannot be read is none.
    TFedDictionary<TOracleDBDictionary> failing;
    // A failing statement, or one that returns no row, gives an empty default schema rather than
    // an error.
    failing.Fail(QStringLiteral("SYS_CONTEXT"));
    EXPECT_EQ(failing.GetDefaultSchema(), QString());
    TFedDictionary<TOracleDBDictionary> noRow;
    noRow.Answer(QStringLiteral("SYS_CONTEXT"), Rows({"CURRENT_SCHEMA"}, {}));
    EXPECT_EQ(noRow.GetDefaultSchema(), QString());
}

TEST_F(OracleDBDictionary, ForeignKeysPairTheirColumnsWithThoseOfTheReferencedKey) {
    // Rows with the same key name form one key, with columns in position order, so ORDER_ID and
    // ORDER_LINE pair with ID and LINE of S.ORDERS. A self-reference such as FK_LINE_SELF is
    // listed like any other key.
    m_dictionary.Answer(
        QStringLiteral("constraint_type = 'R'"),
        Rows({"KEY_NAME", "COLUMN_NAME", "REFERENCED_SCHEMA", "REFERENCED_TABLE", "REFERENCED_COLUMN"},
             {{"FK_LINE_ORDER", "ORDER_ID", "S", "ORDERS", "ID"},
              {"FK_LINE_ORDER", "ORDER_LINE", "S", "ORDERS", "LINE"},
              {"FK_LINE_SELF", "PARENT", "S", "LINES", "ID"}}));
    const QString select = QStringLiteral(
        "SELECT cons.constraint_name AS key_name, cols.column_name AS column_name, rcons.owner AS "
        "referenced_schema, rcons.table_name AS referenced_table, rcols.column_name AS "
        "referenced_column FROM all_constraints cons, all_cons_columns cols, all_constraints rcons, "
        "all_cons_columns rcols WHERE cons.constraint_type = 'R' AND cons.constraint_name = "
        "cols.constraint_name AND cons.table_name = cols.table_name AND cons.owner = cols.owner AND "
        "rcons.owner = cons.r_owner AND rcons.constraint_name = cons.r_constraint_name AND "
        "rcols.owner = rcons.owner AND rcols.constraint_name = rcons.constraint_name AND "
        "rcols.position = cols.position AND cons.table_name=:table_name ");
    const QString orderBy = QStringLiteral("ORDER BY cons.constraint_name, cols.position");

    // The quoted schema "S" and the padded table " LINES " are normalised to S and LINES before
    // they are bound.
    EXPECT_EQ(KeyTexts(m_dictionary.GetForeignKeys(QStringLiteral("\"S\""), QStringLiteral(" LINES "))),
              QStringList({"FK_LINE_ORDER: ORDER_ID,ORDER_LINE -> S.ORDERS(ID,LINE)",
                           "FK_LINE_SELF: PARENT -> S.LINES(ID)"}));
    // Without a schema the owner is not asked for; names are normalised and bound as values.
    m_dictionary.GetForeignKeys(QString(), QStringLiteral("\"Lines\""));
    // Only two statements are recorded over both calls, so each call runs a single statement; only
    // the first one carries the owner condition.
    EXPECT_EQ(
        m_dictionary.Statements(),
        QStringList({select + QStringLiteral("AND cons.owner=:schema_name ") + orderBy, select + orderBy}));
    EXPECT_EQ(Entries(m_dictionary.Calls().at(0).Params), QStringList({"table_name=LINES", "schema_name=S"}));
    EXPECT_EQ(Entries(m_dictionary.Calls().at(1).Params), QStringList({"table_name=Lines"}));
}

} // namespace
} // namespace tessaline::test
