/*
 * Tests two things over a SQLite database in a temporary file: ResultTableOf, which finds the one
 * schema and table a select reads from, and TCachedUpdates, which holds edits to a read result and
 * writes them back. The fixture reads a statement's rows into m_rows as strings and resets
 * m_updates with the statement text, field names and types; Apply hands ApplyUpdates a callback
 * that returns a cell of m_rows by row and column. Edits go in by row and column with SetValue,
 * CheckColumn gives the reason a column cannot be edited, and a failing apply leaves both the
 * table and the pending edits as they were.
 */
#include "db/UCachedUpdates.h"

#include "DBTestSupport.h"
#include "TestSupport.h"
#include "db/UDBObjectFactory.h"
#include "db/access/UUniConnection.h"
#include "db/access/UUniProvider.h"
#include "db/access/UUniQuery.h"

#include <gtest/gtest.h>
#include <vector>

using namespace tessaline;
using namespace tessaline::test;

namespace {

// Anything but a plain select from exactly one table (a join, a comma list, a derived table, a
// union, a WITH clause, an update) gives empty schema and table; subqueries in the select list or
// WHERE do not count, and quoted or bracketed names come back unquoted, a doubled quote read as
// one.
TEST(ResultTable, OneTableOfASelectOnly) {
    TSqlLexerRules brackets;
    // Square brackets are read as name quotes only when the rules say so, which the bracket case
    // needs.
    brackets.BracketNames = true;
    const struct {
        const char *sql;
        const char *schema, *table;
        TSqlLexerRules rules;
    } cases[] = {
        {"select * from t", "", "t", {}},
        {"-- note\nSELECT a, (select max(b) from u) m FROM main.t x WHERE a > 1 ORDER BY a;",
         "main",
         "t",
         {}},
        {"select * from \"My Schema\".\"T\"\"x\" as y limit 5", "My Schema", "T\"x", {}},
        {"select * from [dbo].[t] where id in (select id from u)", "dbo", "t", brackets},
        {"select * from t join u on t.id = u.id", "", "", {}},
        {"select * from t x left join u on 1 = 1", "", "", {}},
        {"select * from t, u", "", "", {}},
        {"select * from (select 1) s", "", "", {}},
        {"select * from t union select * from u", "", "", {}},
        {"select 1", "", "", {}},
        {"update t set a = 1", "", "", {}},
        {"with c as (select 1) select * from c", "", "", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        const TResultTable table = ResultTableOf(QString::fromUtf8(c.sql), c.rules);
        EXPECT_EQ(table.Schema, QString::fromUtf8(c.schema));
        EXPECT_EQ(table.Table, QString::fromUtf8(c.table));
    }
}

//! A SQLite side with a table that has a key and one that has none.
class CachedUpdates : public ::testing::Test {
protected:
    void SetUp() override {
        TUniConnection *connection = m_side.GetConnection();
        // Each test gets its own database file in a new folder, so one test's edits do not reach
        // another.
        connection->SetDatabase(NewTempFolder(QStringLiteral("cached")) + QStringLiteral("/rows.db"));
        connection->Connect();
        connection->ExecSQL(
            QStringLiteral("create table items (id integer primary key, name varchar(20) not null, "
                           "price numeric(10,2), seen date)"));
        // Row 2 has a null date, which Table shows as NULL, e.g. "2|two|2.5|NULL".
        connection->ExecSQL(QStringLiteral("insert into items values (1, 'one', 1.50, '2024-01-02'), "
                                           "(2, 'two', 2.50, null), (3, 'three', 3.50, '2024-03-04')"));
        // A table without a primary key, for the refusal cases.
        connection->ExecSQL(QStringLiteral("create table nokey (id integer, name varchar(20))"));
    }

    //! The rows of the statement as the grid keeps them, and the edits over them.
    void Read(const QString &sql) {
        TUniQuery query(m_side.GetConnection());
        query.SetSQL(sql);
        query.Open();
        QList<TFieldType> types;
        for (int i = 0; i < query.FieldCount(); ++i)
            types.append(query.Fields(i).DataType());
        m_rows.clear();
        for (; !query.Eof(); query.Next()) {
            QStringList row;
            for (int i = 0; i < query.FieldCount(); ++i)
                row.append(query.Fields(i).IsNull() ? QString() : query.Fields(i).AsString());
            m_rows.push_back(row);
        }
        // Each Read replaces the previous rows and resets m_updates with the new statement and its
        // columns.
        m_updates.Reset(sql, query.FieldNames(), types);
    }

    TCachedUpdates::TUpdates Apply() {
        // The callback answers with the value as read, before any edit; m_rows never changes,
        // which lets an edited key still find its row by the old value.
        return m_updates.ApplyUpdates(
            [this](qint64 row, int column) { return m_rows.at(std::size_t(row)).at(column); });
    }

    QStringList Table() {
        return QueryRows(m_side.GetConnection(),
                         QStringLiteral("select id, name, price, seen from items order by id"));
    }

    TDBObjectFactory m_side{QStringLiteral("Sqlite")};
    std::vector<QStringList> m_rows;
    TCachedUpdates m_updates;
};

TEST_F(CachedUpdates, AnEditWritesItsRowAloneThroughParameters) {
    const QStringList before = Table();
    Read(QStringLiteral("select * from items order by id"));
    TDBDictionary &dictionary = *m_side.GetDictionary();
    // All four columns can be edited, since the result reads items alone and holds its key id.
    for (int column = 0; column < 4; ++column)
        EXPECT_EQ(m_updates.CheckColumn(dictionary, column), QString()) << column;
    // The quote, semicolon and comment marks reach the table unchanged because the values travel
    // as parameters, not as statement text.
    m_updates.SetValue(1, 1, QStringLiteral("it's; --"));
    m_updates.SetValue(1, 2, QStringLiteral("9.75"));
    m_updates.SetValue(1, 3, QStringLiteral("2025-12-31"));
    // Names are quoted, each edited column gets its own :p parameter in the order given, and the
    // key is compared with :k1.
    EXPECT_EQ(m_updates.UpdateSQL({1, 2, 3}),
              QStringLiteral(
                  "update \"items\" set \"name\" = :p1, \"price\" = :p2, \"seen\" = :p3 where \"id\" = :k1"));

    const TCachedUpdates::TUpdates applied = Apply();
    EXPECT_FALSE(m_updates.HasUpdates());
    // The applied updates are keyed by row: one entry for row 1, holding its three edited columns.
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied.at(1).size(), 3u);
    QStringList expected = before;
    expected[1] = QStringLiteral("2|it's; --|9.75|2025-12-31");
    EXPECT_EQ(Table(), expected);
}

TEST_F(CachedUpdates, AKeyThatChangesFindsItsRowByTheOldValue) {
    Read(QStringLiteral("select id, name from items where id > 1"));
    ASSERT_EQ(m_updates.CheckColumn(*m_side.GetDictionary(), 0), QString());
    m_updates.SetValue(0, 0, QStringLiteral("20"));
    Apply();
    // The row "two" was found by its old id 2 and now has id 20, so it sorts last.
    EXPECT_EQ(Table(), QStringList({"1|one|1.5|2024-01-02", "3|three|3.5|2024-03-04", "20|two|2.5|NULL"}));
}

TEST_F(CachedUpdates, AResultWithoutAKeyIsRefusedWithTheReason) {
    const struct {
        const char *sql;
        int column;
        const char *message;
    } cases[] = {
        {"select * from nokey", 1, "The result cannot be updated: table nokey has no primary key."},
        {"select name from items", 0,
         "The result cannot be updated: its key column id is not in the result."},
        {"select i.id, n.name from items i join nokey n on n.id = i.id", 1,
         "The result cannot be updated: its rows do not come from exactly one table."},
        {"select id, price * 2 as double_price from items", 1,
         "The result cannot be updated: column double_price is no column of table items."},
        {"select * from missing", 0, "The result cannot be updated: table missing was not found."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        // The missing table cannot be read, so Reset gets the text with one integer id column
        // instead.
        if (QByteArray(c.sql).contains("missing")) {
            // The statement cannot run; the check needs only its text.
            m_updates.Reset(QString::fromUtf8(c.sql), {QStringLiteral("id")}, {ftInteger});
        } else {
            Read(QString::fromUtf8(c.sql));
        }
        EXPECT_EQ(m_updates.CheckColumn(*m_side.GetDictionary(), c.column), QString::fromUtf8(c.message));
    }
}

TEST_F(CachedUpdates, AFailingRowRollsEveryRowBackAndKeepsTheEdits) {
    const QStringList before = Table();
    Read(QStringLiteral("select id, name from items order by id"));
    ASSERT_EQ(m_updates.CheckColumn(*m_side.GetDictionary(), 1), QString());
    m_updates.SetValue(0, 1, QStringLiteral("first"));
    // NULL where the column takes none.
    m_updates.SetValue(2, 1, QString());
    // Setting name to null breaks its NOT NULL rule on the third row, so the apply throws, and the
    // first row's edit is undone with it.
    EXPECT_THROW(Apply(), Exception);
    EXPECT_EQ(Table(), before);
    // The edits stay pending after the failure, so they can be corrected and applied again.
    ASSERT_NE(m_updates.PendingValue(0, 1), nullptr);
    EXPECT_EQ(*m_updates.PendingValue(0, 1), QStringLiteral("first"));

    // A row that is gone since it was read updates nothing: that fails too.
    m_updates.SetValue(2, 1, QStringLiteral("third"));
    // Deleting id 3 behind the cache makes that row's update match zero rows, which is reported as
    // a failure naming the row and the table.
    m_side.GetConnection()->ExecSQL(QStringLiteral("delete from items where id = 3"));
    EXPECT_EQ(MessageOf([&] { Apply(); }),
              QStringLiteral("Row 3 was not updated: its key matched 0 rows of table items."));
    // The first row still holds "one": its edit was rolled back along with the failing row.
    EXPECT_EQ(Table().first(), before.first());
}

} // namespace
