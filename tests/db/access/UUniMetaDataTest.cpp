/*
 * Checks TUniMetaData, which lists tables, columns, indexes or index columns as a dataset.
 * SetMetaDataKind chooses what is listed and SetRestriction narrows it. Before each test the
 * fixture rebuilds meta_orders, which has a two-column primary key, a unique index and a composite
 * index, together with metaXorders. Rows opens the dataset and flattens chosen columns into "a|b"
 * strings, so one comparison covers a whole listing. Type names and sizes differ between
 * PostgreSQL and SQLite, and index listings are sorted on both sides so the driver's row order
 * does not matter.
 */
#include "db/access/UUniMetaData.h"

#include "AccessTestSupport.h"
#include "base/UException.h"

#include <gtest/gtest.h>

using namespace tessaline;
using namespace tessaline::test;

namespace {

#define UniMetaData ACCESS_TEST_SUITE(UniMetaData)

class UniMetaData : public ::testing::Test {
protected:
    void SetUp() override {
        m_connection = NewTestConnection();
        // Dropping both tables first lets every test start from the same schema, whatever an
        // earlier test left.
        for (const char *table : {"meta_orders", "metaXorders"})
            m_connection->ExecSQL(QStringLiteral("drop table if exists ") + QLatin1String(table));
        m_connection->ExecSQL(QStringLiteral("create table meta_orders (region varchar(10) not null, "
                                             "nr integer not null, code varchar(20) default 'none', "
                                             "amount numeric(12,2), note text, "
                                             "primary key (region, nr))"));
        m_connection->ExecSQL(QStringLiteral("create unique index meta_orders_code on meta_orders (code)"));
        m_connection->ExecSQL(QStringLiteral("create index meta_orders_amount on meta_orders (amount, nr)"));
        // A name that "_" as a wildcard would match too.
        m_connection->ExecSQL(QStringLiteral("create table metaXorders (x integer)"));
    }

    // The given columns of every row, joined by "|".
    QStringList Rows(TUniMetaData &meta, const QStringList &columns) {
        // Rows calls Open on every use, and the tests rely on it picking up a kind or restriction
        // changed since the previous call.
        meta.Open();
        QStringList rows;
        for (; !meta.Eof(); meta.Next()) {
            QStringList values;
            for (const QString &column : columns)
                values.append(meta.FieldByName(column).AsString());
            // Column values are joined in the order given, so "meta_orders|TABLE" reads as
            // TABLE_NAME, then TABLE_TYPE.
            rows.append(values.join(u'|'));
        }
        return rows;
    }

    std::unique_ptr<TUniConnection> m_connection;
};

TEST_F(UniMetaData, TablesAreFoundByTheirLiteralName) {
    TUniMetaData meta(m_connection.get());
    meta.SetMetaDataKind(QStringLiteral("Tables"));
    // The name matches literally: metaXorders must not appear, as it would if "_" acted as a
    // wildcard.
    meta.SetRestriction(QStringLiteral("TABLE_NAME"), QStringLiteral("meta_orders"));
    meta.SetRestriction(QStringLiteral("TABLE_TYPE"), QStringLiteral("TABLE"));
    EXPECT_EQ(Rows(meta, {QStringLiteral("TABLE_NAME"), QStringLiteral("TABLE_TYPE")}),
              QStringList{QStringLiteral("meta_orders|TABLE")});
    // A table type of VIEW, set here under a lower-case restriction name, leaves no rows because
    // meta_orders is a table.
    meta.SetRestriction(QStringLiteral("table_type"), QStringLiteral("VIEW"));
    EXPECT_TRUE(Rows(meta, {QStringLiteral("TABLE_NAME")}).isEmpty());
}

TEST_F(UniMetaData, ColumnsWithTypesSizesNullabilityAndDefaults) {
    TUniMetaData meta(m_connection.get());
    meta.SetMetaDataKind(QStringLiteral("Columns"));
    meta.SetRestriction(QStringLiteral("TABLE_NAME"), QStringLiteral("meta_orders"));
    const QStringList rows =
        Rows(meta, {QStringLiteral("COLUMN_NAME"), QStringLiteral("POSITION"), QStringLiteral("DATA_TYPE"),
                    QStringLiteral("DATA_LENGTH"), QStringLiteral("DATA_PRECISION"),
                    QStringLiteral("DATA_SCALE"), QStringLiteral("NULLABLE")});
    // Empty fields have no value: a length is given only for character types, and precision and
    // scale only for numbers. NULLABLE is 0 for the key columns region and nr and 1 for the rest.
    // Example: "nr|2|int4||10|0|0" is position 2 with no length, precision 10, scale 0, not
    // nullable.
    if (TestingPostgres()) {
        EXPECT_EQ(
            rows,
            QStringList({QStringLiteral("region|1|varchar|10|||0"), QStringLiteral("nr|2|int4||10|0|0"),
                         QStringLiteral("code|3|varchar|20|||1"), QStringLiteral("amount|4|numeric||12|2|1"),
                         QStringLiteral("note|5|text|8190|||1")}));
    } else {
        EXPECT_EQ(
            rows,
            QStringList({QStringLiteral("region|1|varchar|10|||0"), QStringLiteral("nr|2|INTEGER||9|0|0"),
                         QStringLiteral("code|3|varchar|20|||1"), QStringLiteral("amount|4|numeric||12|2|1"),
                         QStringLiteral("note|5|TEXT|-1|||1")}));
        // The SQLite driver reports the sizes of the declared type as it finds them.
    }
    // Rows come in column order, so two Next calls from the first row reach code. The check uses
    // contains because the stored default carries quotes or a cast around 'none'.
    meta.Open();
    meta.Next();
    meta.Next();
    EXPECT_TRUE(
        meta.FieldByName(QStringLiteral("DEFAULT_VALUE")).AsString().contains(QStringLiteral("none")));
    // One more Next reaches amount, which has no default, so DEFAULT_VALUE is null.
    meta.Next();
    EXPECT_TRUE(meta.FieldByName(QStringLiteral("DEFAULT_VALUE")).IsNull());
}

TEST_F(UniMetaData, IndexesAndTheirColumnsOfACompositeKey) {
    TUniMetaData meta(m_connection.get());
    meta.SetMetaDataKind(QStringLiteral("Indexes"));
    meta.SetRestriction(QStringLiteral("TABLE_NAME"), QStringLiteral("meta_orders"));
    QStringList indexes = Rows(meta, {QStringLiteral("INDEX_NAME"), QStringLiteral("UNIQUE")});
    indexes.sort();
    // The server names the primary key's index: PostgreSQL gives it the "_pkey" name, SQLite an
    // automatic index name.
    const QString primaryKey = TestingPostgres() ? QStringLiteral("meta_orders_pkey")
                                                 : QStringLiteral("sqlite_autoindex_meta_orders_1");
    QStringList expected = {QStringLiteral("meta_orders_amount|0"), QStringLiteral("meta_orders_code|1"),
                            primaryKey + QStringLiteral("|1")};
    expected.sort();
    EXPECT_EQ(indexes, expected);

    meta.SetMetaDataKind(QStringLiteral("IndexColumns"));
    // The TABLE_NAME restriction set above still applies, so this lists the columns of all three
    // indexes. Positions start at 1 and follow each index's definition, so nr is 2 in both the key
    // and meta_orders_amount.
    QStringList columns = Rows(meta, {QStringLiteral("INDEX_NAME"), QStringLiteral("COLUMN_NAME"),
                                      QStringLiteral("COLUMN_POSITION"), QStringLiteral("SORT_ORDER")});
    columns.sort();
    expected = {QStringLiteral("meta_orders_amount|amount|1|ASC"),
                QStringLiteral("meta_orders_amount|nr|2|ASC"), QStringLiteral("meta_orders_code|code|1|ASC"),
                primaryKey + QStringLiteral("|region|1|ASC"), primaryKey + QStringLiteral("|nr|2|ASC")};
    expected.sort();
    EXPECT_EQ(columns, expected);

    // Adding an INDEX_NAME restriction narrows the listing to the single column of the unique
    // index.
    meta.SetRestriction(QStringLiteral("INDEX_NAME"), QStringLiteral("meta_orders_code"));
    EXPECT_EQ(Rows(meta, {QStringLiteral("COLUMN_NAME")}), QStringList{QStringLiteral("code")});
}

TEST_F(UniMetaData, UnknownKindsAndMissingRestrictionsAreErrors) {
    TUniMetaData meta(m_connection.get());
    // "Procedures" is not a kind that Open accepts.
    meta.SetMetaDataKind(QStringLiteral("Procedures"));
    EXPECT_THROW(meta.Open(), Exception);
    // "Indexes" is a known kind, but this object has no TABLE_NAME restriction, and Open refuses
    // to list without it.
    meta.SetMetaDataKind(QStringLiteral("Indexes"));
    EXPECT_THROW(meta.Open(), Exception);
}

} // namespace
