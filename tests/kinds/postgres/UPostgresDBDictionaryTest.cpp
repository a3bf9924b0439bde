/*
 * Tests the PostgreSQL dictionary against a live test server. SetUpTestSuite opens one shared
 * connection and builds two schemas holding tables, indexes, a view, an enum type and foreign keys
 * that cross schemas. SetUp then creates a fresh dictionary by kind and class name for each test,
 * bound to that shared connection, so the suite setup must run first. Each test compares what the
 * dictionary reports with the objects built here. TearDownTestSuite drops both schemas with
 * cascade and releases the connection.
 */
#include "DictionaryTestSupport.h"
#include "app/UDBClassInit.h"
#include "db/UDBKindNames.h"
#include "db/UUniDBDictionary.h"
#include "db/access/UUniConnection.h"
#include "fixtures/UPostgresTestServer.h"

#include <gtest/gtest.h>
#include <memory>

#include <QCoreApplication>

namespace tessaline::test {
namespace {

// Every test program works in schemas of its own, dropped at the end: "dict_<pid>" as the session's
// current schema and "dict_<pid>_shop" beside it.
class PostgresDBDictionary : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        InitDBClasses();
        // If the server is unavailable, the ASSERT leaves the suite setup at once, before the
        // connection is created.
        const TPostgresTestServer server;
        ASSERT_TRUE(server.Available()) << "the PostgreSQL test server is not running (fixture \"postgres\")";
        s_database = server.Database();
        s_connection = std::make_unique<TUniConnection>();
        s_connection->SetProviderName(QStringLiteral("PostgreSQL"));
        s_connection->SetServer(server.Host());
        s_connection->SetPort(server.Port());
        s_connection->SetDatabase(server.Database());
        s_connection->SetUsername(server.User());
        s_connection->SetPassword(server.Password());
        // With process id 4242 the schemas are dict_4242 and dict_4242_shop.
        s_schema = QStringLiteral("dict_%1").arg(QCoreApplication::applicationPid());
        s_shop = s_schema + QStringLiteral("_shop");
        // Order matters: the schemas exist before search_path points at one, and unqualified
        // objects (the enum, people, the quoted table) land in that current schema. shipments
        // comes last because it references people and order_lines. The SQL name "Joe's ""Table"""
        // creates a table named Joe's "Table".
        const QString statements[] = {
            "create schema " + s_schema,
            "create schema " + s_shop,
            "set search_path to " + s_schema,
            "create table " + s_shop +
                ".order_lines (order_id integer not null, line_no serial, ref integer generated always as "
                "identity, product varchar(40) not null default 'none', price numeric(10,2) default 0, "
                "amount "
                "numeric, note text, flags bit(3), created timestamp default now(), primary key (order_id, "
                "line_no))",
            "create unique index ux_product on " + s_shop + ".order_lines (product)",
            "create index ix_price_note on " + s_shop + ".order_lines (price, note) include (amount)",
            "create unique index ux_note_partial on " + s_shop + ".order_lines (note) where note is not null",
            "create index ix_note_lower on " + s_shop + ".order_lines (lower(note))",
            "create view " + s_shop + ".big_orders as select * from " + s_shop + ".order_lines",
            "create type mood as enum ('happy', 'sad')",
            "create table people (id bigint primary key, feeling mood, nick varchar)",
            "create table \"Joe's \"\"Table\"\"\" (a int)",
            "create table " + s_shop +
                ".shipments (id integer primary key, order_id integer, line_no integer, author bigint "
                "references " +
                s_schema + ".people, parent integer references " + s_shop +
                ".shipments (id), constraint fk_line foreign key (line_no, order_id) references " + s_shop +
                ".order_lines (line_no, order_id))",
        };
        for (const QString &statement : statements)
            s_connection->ExecSQL(statement);
    }
    // The null check covers a suite setup that stopped before the connection existed; cascade also
    // removes the tables, views, indexes and the type inside each schema.
    static void TearDownTestSuite() {
        if (!s_connection)
            return;
        s_connection->ExecSQL("drop schema " + s_shop + " cascade");
        s_connection->ExecSQL("drop schema " + s_schema + " cascade");
        s_connection.reset();
    }

    void SetUp() override {
        m_dictionary =
            CreateKindObject<TDBDictionary>(QStringLiteral("PostgreSQL"), QStringLiteral("DBDictionary"));
        m_dictionary->SetConnection(s_connection.get());
    }

    static std::unique_ptr<TUniConnection> s_connection;
    static QString s_database, s_schema, s_shop;
    std::unique_ptr<TDBDictionary> m_dictionary;
};

std::unique_ptr<TUniConnection> PostgresDBDictionary::s_connection;
QString PostgresDBDictionary::s_database, PostgresDBDictionary::s_schema, PostgresDBDictionary::s_shop;

// NotNulls holds -1 for a NOT NULL column and 0 otherwise, and primary key columns count as NOT
// NULL. A bare numeric shows as "numeric(,)". Defaults come back as the server's expression text,
// and a column without a default gives a null string.
TEST_F(PostgresDBDictionary, DescribesATableWithCompositeKeyIdentitiesIndexesAndDefaults) {
    ASSERT_EQ(m_dictionary->ClassName(), QStringLiteral("TPostgresDBDictionary"));
    const std::unique_ptr<TTableInfo> info =
        m_dictionary->GetTableInfo(s_shop, QStringLiteral("order_lines"));

    EXPECT_EQ(info->SchemaName, s_shop);
    EXPECT_EQ(info->FieldNames, QStringList({"order_id", "line_no", "ref", "product", "price", "amount",
                                             "note", "flags", "created"}));
    EXPECT_EQ(Entries(info->FieldTypes),
              QStringList({"order_id=integer", "line_no=integer", "ref=integer",
                           "product=character varying(40)", "price=numeric(10,2)", "amount=numeric(,)",
                           "note=text", "flags=bit(3)", "created=timestamp without time zone"}));
    EXPECT_EQ(Entries(info->NotNulls),
              QStringList({"order_id=-1", "line_no=-1", "ref=-1", "product=-1", "price=0", "amount=0",
                           "note=0", "flags=0", "created=0"}));
    // The serial's default calls a sequence whose name the server chooses, so only the prefix is
    // checked.
    EXPECT_TRUE(info->DefaultValues.Values(QStringLiteral("line_no")).startsWith(QStringLiteral("nextval(")));
    EXPECT_EQ(info->DefaultValues.Values(QStringLiteral("product")),
              QStringLiteral("'none'::character varying"));
    EXPECT_EQ(info->DefaultValues.Values(QStringLiteral("price")), QStringLiteral("0"));
    EXPECT_EQ(info->DefaultValues.Values(QStringLiteral("created")), QStringLiteral("now()"));
    EXPECT_EQ(info->DefaultValues.Values(QStringLiteral("note")), QString());
    EXPECT_EQ(Entries(info->PrimaryKeys), QStringList({"order_id=-1", "line_no=-1"}));
    // The serial column and the identity column.
    EXPECT_EQ(Entries(info->Identities), QStringList({"line_no=-1", "ref=-1"}));
    // The primary key's own index is listed, without INCLUDE columns; the partial and the expression
    // index are not.
    EXPECT_EQ(Entries(info->IndexKinds),
              QStringList({"ix_price_note=NON_UNIQUE", "order_lines_pkey=UNIQUE", "ux_product=UNIQUE"}));
    EXPECT_EQ(
        Entries(info->IndexColumns),
        QStringList({"ix_price_note=price,note", "order_lines_pkey=order_id,line_no", "ux_product=product"}));
}

// An empty schema resolves to the session's search_path schema. A varchar without a length shows
// as "character varying()".
TEST_F(PostgresDBDictionary, AnEmptySchemaIsTheCurrentSchema) {
    const std::unique_ptr<TTableInfo> info = m_dictionary->GetTableInfo(QString(), QStringLiteral("people"));
    EXPECT_EQ(Entries(info->FieldTypes),
              QStringList({"id=bigint", "feeling=mood", "nick=character varying()"}));
    EXPECT_EQ(Entries(info->PrimaryKeys), QStringList({"id=-1"}));
    EXPECT_TRUE(info->Identities.IsEmpty());
    EXPECT_EQ(m_dictionary->GetDefaultSchema(), s_schema);
    EXPECT_EQ(Entries(m_dictionary->GetDBFieldTypes(s_schema, QStringLiteral("people"))),
              QStringList({"id=bigint", "feeling=mood", "nick=character varying()"}));
}

// Schema and table names are passed as values, so a name with quotes finds its table. A text
// shaped like an injected condition matches no object and gives empty results instead of every
// row.
TEST_F(PostgresDBDictionary, NamesAreValuesNotSql) {
    EXPECT_EQ(m_dictionary->GetTableInfo(s_schema, QStringLiteral("Joe's \"Table\""))->FieldNames,
              QStringList({"a"}));
    const std::unique_ptr<TTableInfo> injected =
        m_dictionary->GetTableInfo(QString(), QStringLiteral("people' or ''='"));
    EXPECT_TRUE(injected->FieldNames.isEmpty());
    EXPECT_TRUE(injected->IndexKinds.IsEmpty());
    EXPECT_TRUE(m_dictionary->GetTables(QStringLiteral("x' or 'a'='a")).isEmpty());
}

TEST_F(PostgresDBDictionary, TablesViewsSchemasDatabasesAndUniqueColumns) {
    // The expected lists are in name order, so "Joe's" sorts before "people" by its capital
    // letter.
    EXPECT_EQ(m_dictionary->GetTables(s_shop), QStringList({"order_lines", "shipments"}));
    EXPECT_EQ(m_dictionary->GetViews(s_shop), QStringList({"big_orders"}));
    EXPECT_EQ(m_dictionary->GetTables(QString()), QStringList({"Joe's \"Table\"", "people"}));
    EXPECT_TRUE(m_dictionary->GetViews(QString()).isEmpty());

    const QStringList schemas = m_dictionary->GetSchemas();
    EXPECT_TRUE(schemas.contains(s_schema));
    EXPECT_TRUE(schemas.contains(s_shop));
    EXPECT_TRUE(schemas.contains(QStringLiteral("public")));
    // System schemas are left out of GetSchemas, while public and the test's own schemas are
    // listed.
    EXPECT_FALSE(schemas.contains(QStringLiteral("pg_catalog")));
    EXPECT_FALSE(schemas.contains(QStringLiteral("information_schema")));
    EXPECT_TRUE(m_dictionary->SupportsSchemas());

    // GetDatabases is reached only through TUniDBDictionary, hence the cast, which must succeed
    // for the PostgreSQL kind.
    auto *postgres = dynamic_cast<TUniDBDictionary *>(m_dictionary.get());
    ASSERT_NE(postgres, nullptr);
    EXPECT_TRUE(postgres->GetDatabases().contains(s_database));

    // The two-column primary key is no unique column.
    EXPECT_EQ(m_dictionary->GetUniqueColumns(s_shop, QStringLiteral("order_lines")),
              QStringList({"product"}));
    EXPECT_EQ(m_dictionary->GetUniqueColumns(QString(), QStringLiteral("people")), QStringList({"id"}));
}

// fk_line lists its columns as declared (line_no, order_id), not in the referenced primary key's
// order, and each target is qualified with its own schema.
TEST_F(PostgresDBDictionary, ForeignKeysPairTheirColumnsInKeyOrderAcrossSchemas) {
    EXPECT_EQ(KeyTexts(m_dictionary->GetForeignKeys(s_shop, QStringLiteral("shipments"))),
              QStringList({"fk_line: line_no,order_id -> " + s_shop + ".order_lines(line_no,order_id)",
                           "shipments_author_fkey: author -> " + s_schema + ".people(id)",
                           "shipments_parent_fkey: parent -> " + s_shop + ".shipments(id)"}));
    EXPECT_TRUE(m_dictionary->GetForeignKeys(QString(), QStringLiteral("people")).isEmpty());
    EXPECT_TRUE(m_dictionary->GetForeignKeys(QString(), QStringLiteral("shipments")).isEmpty())
        << "an empty schema is the current one, which has no such table";
}

} // namespace
} // namespace tessaline::test
