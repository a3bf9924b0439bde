// A SQL file written for a PostgreSQL table, run by psql, leaves exactly the rows it was given.

#include "WriterTestSupport.h"
#include "engine/USqlWriter.h"
#include "fixtures/UPostgresTestServer.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace tessaline;
using namespace tessaline::test;

namespace {

// The "Item Name" column has a space and capitals, so it only works if the writer quotes names.
// The day column reads its input as DD.MM.YYYY, and id is the key an Upsert matches on.
TTestTable ItemsTable(const QString &loadType) {
    TTestTable t(QStringLiteral("Postgres"), QStringLiteral("writer_items"));
    t.AddColumn(QStringLiteral("id"), ftInteger, QStringLiteral("integer"));
    t.AddColumn(QStringLiteral("Item Name"), ftWideString, QStringLiteral("text"));
    t.AddColumn(QStringLiteral("price"), ftFloat, QStringLiteral("numeric"));
    t.AddColumn(QStringLiteral("day"), ftDateTime, QStringLiteral("timestamp"), QStringLiteral("DD.MM.YYYY"));
    t.AddColumn(QStringLiteral("ok"), ftBoolean, QStringLiteral("boolean"));
    t.Struct.LoadType = loadType;
    t.Struct.UpdateKey = QStringLiteral("id");
    return t;
}

// Writes the rows with TSqlWriter through WriteRows, then returns the file's bytes decoded as
// UTF-8.
QString WriteFile(TTestTable &t, const QString &fileName, const QList<QStringList> &rows) {
    TSqlWriter writer;
    writer.SetTableStruct(&t.Struct);
    writer.SetEncoding(QStringLiteral("UTF-8 + BOM"));
    const QByteArray bytes = WriteRows(writer, fileName, rows);
    // psql reads the file's text; the mark is for editors.
    return QString::fromUtf8(bytes).remove(QChar(0xFEFF));
}

// coalesce prints nulls as "<null>", so null and empty text can be told apart. Ordering by id
// keeps the output stable between runs.
const QString Select =
    QStringLiteral("select id, coalesce(\"Item Name\", '<null>'), coalesce(price::text, '<null>'), "
                   "coalesce(to_char(day, 'YYYY-MM-DD'), '<null>'), coalesce(ok::text, '<null>') from "
                   "writer_items order by id;");

} // namespace

TEST(SqlFileOnPostgres, TheFileFillsTheTableWithExactlyTheRowsGiven) {
    const TPostgresTestServer server;
    ASSERT_TRUE(server.Available());
    // Row 99 is absent from the expected result, so the Replace file must clear rows it does not
    // carry.
    server.RunSql(
        QStringLiteral("drop table if exists writer_items; create table writer_items (id integer primary "
                       "key, \"Item Name\" text, price numeric, day timestamp, ok boolean);"
                       "insert into writer_items values (99, 'gone', 1, null, null);"));
    QTemporaryDir dir;
    TTestTable t = ItemsTable(QStringLiteral("Replace"));
    // The rows test quoting and input forms. In row 1, the quote, semicolon and comment marker
    // come back as literal text. In rows 2 and 3, QString() gives null, while "" gives empty text
    // for the name and null for the price, date and flag. Row 4 keeps ":p_price_0" as text, and
    // "1e3" becomes 1000. The flags "yes", "0" and "true" read as true, false and true.
    const QString sql = WriteFile(t, dir.filePath(QStringLiteral("items.sql")),
                                  {{"1", "O'Brien; drop table x; --", "12.50", "31.12.2020", "yes"},
                                   {"2", QString(), "", "1900-01-01", "0"},
                                   {"3", "", "-7", "", ""},
                                   {"4", "Zoë \U0001F600 :p_price_0", "1e3", "01.02.2021", "true"}});
    server.RunSql(sql);
    EXPECT_EQ(server.RunSql(Select), QStringLiteral("1|O'Brien; drop table x; --|12.50|2020-12-31|true\n"
                                                    "2|<null>|<null>|<null>|false\n"
                                                    "3||-7|<null>|<null>\n"
                                                    "4|Zoë \U0001F600 :p_price_0|1000|2021-02-01|true"));

    // An upsert of the same file changes row 1 and adds row 5, leaving the others alone.
    TTestTable upsert = ItemsTable(QStringLiteral("Upsert"));
    // This file carries only ids 1 and 5. Row 1 takes the new values ("no" becomes false), row 5
    // is added ("1" becomes true), and rows 2 to 4 keep what the first file wrote.
    server.RunSql(
        WriteFile(upsert, dir.filePath(QStringLiteral("upsert.sql")),
                  {{"1", "changed", "1", "01.01.2001", "no"}, {"5", "new", "5", "05.05.2005", "1"}}));
    EXPECT_EQ(server.RunSql(Select), QStringLiteral("1|changed|1|2001-01-01|false\n"
                                                    "2|<null>|<null>|<null>|false\n"
                                                    "3||-7|<null>|<null>\n"
                                                    "4|Zoë \U0001F600 :p_price_0|1000|2021-02-01|true\n"
                                                    "5|new|5|2005-05-05|true"));
    // Dropped at the end so the next run starts from its own create statement.
    server.RunSql(QStringLiteral("drop table writer_items;"));
}
