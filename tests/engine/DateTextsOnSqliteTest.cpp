// The texts the SQLite parser makes of every layout, read back by SQLite's own date functions.

#include "EngineTestSupport.h"
#include "TestSupport.h"
#include "db/access/UUniConnection.h"
#include "db/access/UUniQuery.h"
#include "kinds/sqlite/USqliteDateFormatParser.h"

#include <gtest/gtest.h>

using namespace tessaline;
using namespace tessaline::test;

TEST(DateTextsOnSqlite, SqliteReadsTheTextOfEveryLayoutAsTheSameInstant) {
    TUniConnection connection;
    connection.SetProviderName(QStringLiteral("SQLite"));
    connection.SetDatabase(TestHome() + QStringLiteral("/dates.db"));
    connection.Connect();
    TUniQuery query(&connection);
    query.SetSQL(QStringLiteral("select strftime('%Y-%m-%d %H:%M:%f', :v)"));
    TSqliteDateFormatParser parser;
    for (const TLayoutCase &c : LayoutCases()) {
        const QString format = parser.ToDBFormat(QString::fromUtf8(c.layout));
        const QString text = parser.ConvertDateValue(QString::fromUtf8(c.value), format);
        query.ParamByName(QStringLiteral("v")).SetAsString(text);
        query.Open();
        // SQLite's date functions move a value with an offset to UTC.
        const QString expected = ExpectedDateText(parser, c, true);
        EXPECT_EQ(ComparableDateText(query.Fields(0).AsString(), expected), expected)
            << c.value << " as " << text.toStdString();
        query.Close();
    }
}
