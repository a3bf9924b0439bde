/*
 * Tests TQuerySourceOptions. Before the SQL reaches the reader, outer whitespace is trimmed and a
 * single trailing ";" is dropped. The SQL survives a save to and a load from an ini file, with
 * each CRLF stored as "{<br>}". The item description is cut when the SQL is long.
 */
#include "session/UQuerySourceOptions.h"

#include "SessionTestSupport.h"
#include "engine/UUniDBReader.h"

#include <gtest/gtest.h>

using namespace tessaline;
using namespace tessaline::test;

namespace {

using QuerySourceOptions = SessionTest;

TEST_F(QuerySourceOptions, TrailingSemicolonIsDroppedOnce) {
    // The fixture's source database gets a table with the rows 1 and 2, which the prepared reader
    // must return as sample rows.
    Run(*m_source,
        QStringLiteral("create table t (n integer); insert into t values (1); insert into t values (2)"));
    TQuerySourceOptions options;
    // Leading spaces and the trailing space and CRLF go first. Only then does the trailing ";"
    // become the last character and get dropped.
    options.SetSql(QStringLiteral(" select n from t order by n; \r\n"));
    options.PrepareConvert();
    auto *reader = dynamic_cast<TDBReader *>(options.DataReader());
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->Sql(), QStringLiteral("select n from t order by n"));
    EXPECT_EQ(options.ColumnNames(), QStringList{"n"});
    EXPECT_EQ(options.SampleRows(), (TSampleRows{{"1"}, {"2"}}));
    reader->Close();

    // Only the last ";" goes.
    TQuerySourceOptions twice;
    // With two semicolons, one is kept, so the reader runs "select n from t;".
    twice.SetSql(QStringLiteral("select n from t;;"));
    twice.PrepareConvert();
    EXPECT_EQ(dynamic_cast<TDBReader *>(twice.DataReader())->Sql(), QStringLiteral("select n from t;"));
    twice.DataReader()->Close();
}

TEST_F(QuerySourceOptions, LineBreaksAndDescription) {
    TQuerySourceOptions options;
    options.SetSql(QStringLiteral("select 1\r\nfrom t\r\nwhere 1=1"));
    const QString path = Path(QStringLiteral("q.ulq"));
    {
        TMyIniFile file(path);
        options.SaveToFile(file, QStringLiteral("Load"));
    }
    const TMyIniFile file(path);
    EXPECT_EQ(file.ReadString(QStringLiteral("Load"), QStringLiteral("Sql"), QString()),
              QStringLiteral("select 1{<br>}from t{<br>}where 1=1"));
    TQuerySourceOptions loaded;
    loaded.LoadFromFile(file, QStringLiteral("Load"));
    EXPECT_EQ(loaded.Sql(), options.Sql());
    EXPECT_TRUE(loaded.SameAs(options));
    EXPECT_EQ(loaded.GetItemDescription(), options.Sql());
    // A query source suggests "Data" as the destination name.
    EXPECT_EQ(loaded.SuggestedDestName(), QStringLiteral("Data"));

    // "select " plus 93 characters is 100 characters. The description becomes the first 80
    // characters plus " ...", while 84 characters are shown whole.
    const QString longSql = QStringLiteral("select ") + QString(93, QLatin1Char('x'));
    options.SetSql(longSql);
    EXPECT_EQ(options.GetItemDescription(), longSql.left(80) + QStringLiteral(" ..."));
    options.SetSql(longSql.left(84));
    EXPECT_EQ(options.GetItemDescription(), longSql.left(84));
}

} // namespace
