/*
 * Builds one SQLite file whose schema covers composite and rowid keys, unique, partial and
 * expression indexes, defaults, a table without rowids, a view, a name that needs quoting and
 * three forms of foreign key. It then checks what TSqliteDBDictionary reports about that file. The
 * connection and schema are created once per suite, and each test gets a fresh dictionary bound to
 * that connection. Table names are passed as values, so text shaped like SQL finds nothing, and
 * declared types are normalized by DeclaredTypeText.
 */
#include "kinds/sqlite/USqliteDBDictionary.h"

#include "DictionaryTestSupport.h"
#include "TestSupport.h"
#include "app/UDBClassInit.h"
#include "db/UDBKindNames.h"
#include "db/access/UUniConnection.h"

#include <gtest/gtest.h>
#include <memory>

namespace tessaline::test {
namespace {

// Gives a fixed order for lists whose order the dictionary does not fix, such as indexes and
// foreign keys.
QStringList Sorted(QStringList list) {
    list.sort();
    return list;
}

// A file with a table of every feature: a composite primary key, unique and plain indexes, indexes a
// column list cannot describe, defaults and both kinds of nullability; a table whose key is the
// rowid; a table without rowids; a view; and a table whose name needs quoting.
class SqliteDBDictionary : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Runs before any kind object is created in SetUp.
        InitDBClasses();
        s_connection = std::make_unique<TUniConnection>();
        s_connection->SetProviderName(QStringLiteral("SQLite"));
        s_connection->SetDatabase(TestHome() + QStringLiteral("/dictionary.db"));
        // In shipments, customer references only a table, parent names its column, and the
        // composite key lists its columns in the opposite order to the table's primary key. The
        // autoincrement key in customers makes SQLite add its own bookkeeping table, which the
        // table listing must leave out.
        const char *statements[] = {
            "create table order_lines (order_id integer not null, line_no integer not null, "
            "product varchar(40) not null default 'none', price DECIMAL(10, 2) default 0, note text, "
            "created datetime default CURRENT_TIMESTAMP, primary key (order_id, line_no))",
            "create unique index ux_product on order_lines (product)",
            "create index ix_price_note on order_lines (price, note)",
            "create unique index ux_note_partial on order_lines (note) where note is not null",
            "create index ix_note_lower on order_lines (lower(note))",
            "create table customers (id integer primary key autoincrement, name text unique, \"it's\" int)",
            "create table tags (id integer primary key, label text) without rowid",
            "create view big_orders as select * from order_lines where price > 100",
            "create table \"Joe's \"\"Table\"\"\" (a int)",
            "create table shipments (id integer primary key, order_id integer, line_no integer, "
            "customer integer references customers, parent integer references shipments (id), "
            "foreign key (line_no, order_id) references order_lines (line_no, order_id))",
        };
        for (const char *statement : statements)
            s_connection->ExecSQL(QString::fromUtf8(statement));
    }
    // Closes the shared connection only after every test in the suite has run.
    static void TearDownTestSuite() { s_connection.reset(); }

    void SetUp() override {
        // A new dictionary per test keeps one test's cached state out of the next. It borrows the
        // connection, which outlives it.
        m_dictionary =
            CreateKindObject<TDBDictionary>(QStringLiteral("SQLite"), QStringLiteral("DBDictionary"));
        m_dictionary->SetConnection(s_connection.get());
    }

    static std::unique_ptr<TUniConnection> s_connection;
    std::unique_ptr<TDBDictionary> m_dictionary;
};

std::unique_ptr<TUniConnection> SqliteDBDictionary::s_connection;

TEST_F(SqliteDBDictionary, DescribesATableWithCompositeKeyIndexesAndDefaults) {
    // Confirms the factory returned the SQLite class for this kind.
    ASSERT_EQ(m_dictionary->ClassName(), QStringLiteral("TSqliteDBDictionary"));
    const std::unique_ptr<TTableInfo> info =
        m_dictionary->GetTableInfo(QString(), QStringLiteral("order_lines"));

    EXPECT_EQ(info->TableName, QStringLiteral("order_lines"));
    // Fields come in declaration order.
    EXPECT_EQ(info->FieldNames, QStringList({"order_id", "line_no", "product", "price", "note", "created"}));
    // Types are the declared text, lowercased and without the blank after the comma.
    EXPECT_EQ(Entries(info->FieldTypes),
              QStringList({"order_id=integer", "line_no=integer", "product=varchar(40)",
                           "price=decimal(10,2)", "note=text", "created=datetime"}));
    // -1 marks a NOT NULL column and 0 a nullable one.
    EXPECT_EQ(Entries(info->NotNulls),
              QStringList({"order_id=-1", "line_no=-1", "product=-1", "price=0", "note=0", "created=0"}));
    // Defaults are the declared text with quotes kept. Columns without a default are listed with
    // an empty value.
    EXPECT_EQ(Entries(info->DefaultValues), QStringList({"order_id=", "line_no=", "product='none'", "price=0",
                                                         "note=", "created=CURRENT_TIMESTAMP"}));
    EXPECT_EQ(Entries(info->PrimaryKeys), QStringList({"order_id=-1", "line_no=-1"}));
    // A composite key is not an identity.
    EXPECT_TRUE(info->Identities.IsEmpty());
    // The primary key's own index is listed; the partial and the expression index are not.
    EXPECT_EQ(Sorted(Entries(info->IndexKinds)),
              QStringList({"ix_price_note=NON_UNIQUE", "sqlite_autoindex_order_lines_1=UNIQUE",
                           "ux_product=UNIQUE"}));
    // Columns are joined with commas in index order.
    EXPECT_EQ(Sorted(Entries(info->IndexColumns)),
              QStringList({"ix_price_note=price,note", "sqlite_autoindex_order_lines_1=order_id,line_no",
                           "ux_product=product"}));
}

// Only an INTEGER PRIMARY KEY on a table that has rowids is reported as an identity.
TEST_F(SqliteDBDictionary, OnlyARowidKeyIsAnIdentity) {
    const std::unique_ptr<TTableInfo> customers =
        m_dictionary->GetTableInfo(QString(), QStringLiteral("customers"));
    EXPECT_EQ(Entries(customers->PrimaryKeys), QStringList({"id=-1"}));
    EXPECT_EQ(Entries(customers->Identities), QStringList({"id=-1"}));
    // A rowid key gets no index entry. Only the UNIQUE column name has an automatic index.
    EXPECT_EQ(Entries(customers->IndexColumns), QStringList({"sqlite_autoindex_customers_1=name"}));

    const std::unique_ptr<TTableInfo> tags = m_dictionary->GetTableInfo(QString(), QStringLiteral("tags"));
    EXPECT_EQ(Entries(tags->PrimaryKeys), QStringList({"id=-1"}));
    // Without rowids the key is a plain primary key, so there is no identity.
    EXPECT_TRUE(tags->Identities.IsEmpty());
}

TEST_F(SqliteDBDictionary, NamesAreValuesNotSql) {
    // The apostrophe and embedded double quotes are matched literally, with main as an explicit
    // schema.
    const std::unique_ptr<TTableInfo> quoted =
        m_dictionary->GetTableInfo(QStringLiteral("main"), QStringLiteral("Joe's \"Table\""));
    EXPECT_EQ(quoted->FieldNames, QStringList({"a"}));

    // Text shaped like SQL is taken as the name of a missing table and yields empty info, not an
    // error.
    const std::unique_ptr<TTableInfo> injected =
        m_dictionary->GetTableInfo(QString(), QStringLiteral("customers') union select 1,2,3,4,5,6 --"));
    EXPECT_TRUE(injected->FieldNames.isEmpty());
    EXPECT_TRUE(injected->IndexKinds.IsEmpty());
    // A schema that is not attached is the database's error.
    EXPECT_TRUE(MessageOf([&] {
                    // The error comes from SQLite itself, not from the dictionary.
                    m_dictionary->GetTableInfo(QStringLiteral("nowhere"), QStringLiteral("customers"));
                }).contains(QStringLiteral("unknown database")));
}

TEST_F(SqliteDBDictionary, TablesViewsSchemasAndFieldTypes) {
    // Tables come sorted by byte value, so J sorts before lowercase letters. The view and SQLite's
    // internal tables are not listed.
    const QStringList tables{"Joe's \"Table\"", "customers", "order_lines", "shipments", "tags"};
    EXPECT_EQ(m_dictionary->GetTables(QString()), tables);
    EXPECT_EQ(m_dictionary->GetTables(QStringLiteral("main")), tables);
    EXPECT_EQ(m_dictionary->GetViews(QString()), QStringList({"big_orders"}));
    EXPECT_TRUE(m_dictionary->GetSchemas().contains(QStringLiteral("main")));
    // Schemas are not supported, even though main is accepted as one.
    EXPECT_EQ(m_dictionary->GetDefaultSchema(), QString());
    EXPECT_FALSE(m_dictionary->SupportsSchemas());
    EXPECT_EQ(Entries(m_dictionary->GetDBFieldTypes(QString(), QStringLiteral("customers"))),
              QStringList({"id=integer", "name=text", "it's=int"}));
    // Neither the partial unique index on note nor the two-column primary key is reported.
    EXPECT_EQ(m_dictionary->GetUniqueColumns(QString(), QStringLiteral("order_lines")),
              QStringList({"product"}));
}

TEST_F(SqliteDBDictionary, ForeignKeysPairTheirColumnsAndAKeyWithoutColumnsReferencesThePrimaryKey) {
    // Names are fk_<table>_<n>. Composite keys pair their columns in declared order. A reference
    // without columns resolves to the target's primary key, here customers(id). An empty schema
    // leaves the qualifier before the dot empty.
    EXPECT_EQ(Sorted(KeyTexts(m_dictionary->GetForeignKeys(QString(), QStringLiteral("shipments")))),
              QStringList({"fk_shipments_0: line_no,order_id -> .order_lines(line_no,order_id)",
                           "fk_shipments_1: parent -> .shipments(id)",
                           "fk_shipments_2: customer -> .customers(id)"}));
    // Passing main qualifies the referenced table with it.
    EXPECT_EQ(KeyTexts(m_dictionary->GetForeignKeys(QStringLiteral("main"), QStringLiteral("shipments")))
                  .filter(QStringLiteral("customer")),
              QStringList({"fk_shipments_2: customer -> main.customers(id)"}));
    // A table without foreign keys yields an empty list, and so does a name shaped like SQL.
    EXPECT_TRUE(m_dictionary->GetForeignKeys(QString(), QStringLiteral("order_lines")).isEmpty());
    EXPECT_TRUE(m_dictionary->GetForeignKeys(QString(), QStringLiteral("shipments') --")).isEmpty());
}

TEST(SqliteTypeText, IsTheDeclaredTypeInLowerCaseWithoutBlanksAroundSizes) {
    // Text is lowercased, blanks inside and before the parentheses are removed, and repeated
    // blanks collapse to one. Words after the size are kept, and empty text stays empty.
    const std::pair<QString, QString> cases[] = {
        {"INTEGER", "integer"},
        {"DECIMAL(10, 2)", "decimal(10,2)"},
        {"varchar ( 40 )", "varchar(40)"},
        {"UNSIGNED  BIG INT", "unsigned big int"},
        {"NUMERIC(10,2) NOT_A_SIZE", "numeric(10,2) not_a_size"},
        {"", ""},
    };
    for (const auto &[declared, expected] : cases)
        EXPECT_EQ(TSqliteDBDictionary::DeclaredTypeText(declared), expected) << declared.toStdString();
}

} // namespace
} // namespace tessaline::test
