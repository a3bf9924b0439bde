/*
 * Checks the reader that table source options build for a table, and what it reads. Each case
 * creates its table in the source database, sets the table name and any column choice, calls
 * PrepareConvert, then reads through DataReader and closes it.
 */
#include "session/UTableSourceOptions.h"

#include "SessionTestSupport.h"
#include "engine/UUniDBReader.h"

namespace tessaline {
namespace {

using TableSourceOptions = test::SessionTest;

TEST_F(TableSourceOptions, RowsAreReadWithTheSelectedColumnsOnly) {
    Run(*m_source,
        QStringLiteral("create table docs (id integer primary key, title varchar(20), body blob)"));
    Run(*m_source, QStringLiteral("insert into docs values (1, 'a', x'00ff')"));
    // Positions choose columns by their index in table order, and the reader keeps the order
    // given. An empty list reads every column.
    const struct {
        QList<int> Positions;
        QStringList Names;
        const char *Sql;
    } cases[] = {
        {{1, 0}, {"title", "id"}, R"(select "docs"."title","docs"."id" from "docs")"},
        {{0, 1}, {}, R"(select "docs"."id","docs"."title" from "docs")"},
        {{}, {}, R"(select "docs"."id","docs"."title","docs"."body" from "docs")"},
    };
    for (const auto &c : cases) {
        TTableSourceOptions source;
        source.SetTableName(QStringLiteral("docs"));
        source.SetSelectedColumns(c.Positions);
        source.SetSelectedColumnNames(c.Names);
        source.PrepareConvert();
        TDataReader *reader = source.DataReader();
        auto *dbReader = dynamic_cast<TUniDBReader *>(reader);
        ASSERT_NE(dbReader, nullptr) << c.Sql;
        EXPECT_EQ(dbReader->Sql(), QString::fromLatin1(c.Sql));
        // The two-position cases read two columns, and the empty choice reads all three.
        const int expected = c.Positions.isEmpty() ? 3 : 2;
        ASSERT_EQ(reader->GetFieldCount(), expected) << c.Sql;
        // The first value is the title "a" when column 1 comes first, and the id "1" otherwise.
        EXPECT_EQ(reader->GetValue(0), c.Positions.value(0) == 1 ? QStringLiteral("a") : QStringLiteral("1"));
        reader->Close();
    }
}

} // namespace
} // namespace tessaline

namespace tessaline {
namespace {

// The real column holds a long double, 0.1, a NULL and a text "x", so each value kind is read as
// text in turn.
TEST_F(TableSourceOptions, DoublesAreReadWithEveryDigit) {
    Run(*m_source, QStringLiteral("create table m (id integer primary key, r real)"));
    Run(*m_source,
        QStringLiteral("insert into m values (1, 218070.49321104726), (2, 0.1), (3, NULL), (4, 'x')"));
    TTableSourceOptions source;
    source.SetTableName(QStringLiteral("m"));
    source.PrepareConvert();
    TDataReader *reader = source.DataReader();
    QStringList values;
    // The loop reads column 1 of each row and advances until HasNext is false.
    while (reader->HasNext()) {
        values.append(reader->GetValue(1));
        reader->Next();
    }
    reader->Close();
    ASSERT_EQ(values.size(), 4);
    // Each text reads back as the very double SQLite holds; NULL stays NULL, a text stays itself.
    EXPECT_EQ(values.at(0).toDouble(), 218070.49321104726);
    EXPECT_EQ(values.at(1).toDouble(), 0.1);
    EXPECT_TRUE(values.at(2).isNull());
    EXPECT_EQ(values.at(3), QStringLiteral("x"));
}

} // namespace
} // namespace tessaline
