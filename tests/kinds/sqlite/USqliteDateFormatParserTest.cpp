#include "kinds/sqlite/USqliteDateFormatParser.h"

#include "EngineTestSupport.h"

#include <gtest/gtest.h>

using namespace tessaline;
using namespace tessaline::test;

TEST(SqliteDateFormatParser, EveryValueBecomesIsoText) {
    TSqliteDateFormatParser parser;
    EXPECT_EQ(parser.ToDBFormat(QStringLiteral("dd/mm/yyyy")), QStringLiteral("dd/mm/yyyy"));
    ExpectConversions(
        parser,
        {
            {"31/12/2020", "dd/mm/yyyy", "2020-12-31"},
            {"2020-1-5 3:04:05", "yyyy-mm-dd hh24:mi:ss", "2020-01-05 03:04:05"},
            {"10:30:05 PM", "hh24:mi:ss AM", "22:30:05"},
            {"Dec 31 2020 10:30:05:123PM", "mon dd yyyy hh:mi:ss:fffAM", "2020-12-31 22:30:05.123"},
            {"2020-12-31 10:30:05.1234567 +02:00", "yyyy-mm-dd hh24:mi:ss.fffffff TZR",
             "2020-12-31 10:30:05.1234567+02:00"},
            {"Thu Dec 31 10:30:05 -0800 2020", "dy mon dd hh24:mi:ss TZR yyyy", "2020-12-31 10:30:05-08:00"},
            {"2020-12-31T10:30:05+0530", "yyyy-mm-ddThh24:mi:ssTZR", "2020-12-31 10:30:05+05:30"},
            {"2020-05-13t10:20:30.123z", "yyyy-mm-ddThh24:mi:ss.fffZ", "2020-05-13 10:20:30.123Z"},
            {"2020-12-31 10:30:05 UTC", "yyyy-mm-dd hh24:mi:ss UTC", "2020-12-31 10:30:05Z"},
            {"ISODate(\"2020-05-13T10:20:30.123Z\")", "ISODate", "2020-05-13 10:20:30.123Z"},
            {"43831.75", "Excel DateTime", "2020-01-01 18:00:00"},
            {"31/12/2020 10:30", "detect per record", "2020-12-31 10:30:00"},
            // Milliseconds as SQLite writes them, so that one instant is one text.
            {"2020-12-31 10:30:05.65", "yyyy-mm-dd hh24:mi:ss.ff", "2020-12-31 10:30:05.650"},
            // A column without a layout has each value's own layout read, as SQLite needs ISO text.
            {"2020-12-31 10:30:05.65", "", "2020-12-31 10:30:05.650"},
            {"31/12/2020", "auto detect", "2020-12-31"},
            // A value of another layout is read in its own layout: SQLite reads only ISO text.
            {"2020/12/31", "yyyy-mm-dd", "2020-12-31"},
        });
}

// SQLite would store any text, and its date functions answer NULL for text they cannot read, so a
// value that names no real date is refused instead of arriving as NULL.
TEST(SqliteDateFormatParser, ValuesThatAreNoDatesAreRefused) {
    TSqliteDateFormatParser parser;
    const struct {
        const char *Value;
        const char *Layout;
    } cases[] = {{"2020-02-30", "yyyy-mm-dd"},
                 {"soon", "yyyy-mm-dd"},
                 {"31/02/2021", "dd/mm/yyyy"},
                 {"2020-01-01 25:00:00", "yyyy-mm-dd hh24:mi:ss"}};
    for (const auto &c : cases) {
        try {
            parser.ConvertDateValue(QString::fromUtf8(c.Value), QString::fromUtf8(c.Layout));
            ADD_FAILURE() << c.Value << " was taken";
        } catch (const Exception &e) {
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("'%1' is not a valid date").arg(c.Value)))
                << e.Message().toStdString();
        }
    }
}
