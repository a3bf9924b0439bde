/*
 * Checks how the Postgres date parser turns user layouts (yyyy, hh24, fff, TZR and so on) into
 * to_timestamp patterns. It also checks which pattern the SQL uses for each column type, how
 * values that to_timestamp cannot read are rewritten first, and how text is parsed into a
 * QDateTime. Some tests install a default locale to show that local month names and day-period
 * designators reach Postgres in English.
 */
#include "kinds/postgres/UPostgresDateFormatParser.h"

#include "EngineTestSupport.h"

#include <gtest/gtest.h>

using namespace tessaline;
using namespace tessaline::test;

TEST(PostgresDateFormatParser, LayoutsBecomeToTimestampFormats) {
    const TPostgresDateFormatParser parser;
    // Each run of f becomes FF followed by its count, and hh next to AM becomes HH12. Literal
    // letters such as T, GMT and UTC are double-quoted, and TZR becomes TZH:TZM. Named layouts
    // such as Excel Date and ISODate pass through unchanged.
    const std::vector<std::pair<const char *, const char *>> cases = {
        {"yyyy-mm-dd hh24:mi:ss", "YYYY-MM-DD HH24:MI:SS"},
        {"mon dd yyyy hh:miAM", "MON DD YYYY HH12:MIAM"},
        {"yyyy-mm-ddThh24:mi:ss.fff", "YYYY-MM-DD\"T\"HH24:MI:SS.FF3"},
        {"yyyy-mm-dd hh24:mi:ss.fffffff TZR", "YYYY-MM-DD HH24:MI:SS.FF7 TZH:TZM"},
        {"dy mon dd yyyy hh24:mi:ss GMTTZR", "DY MON DD YYYY HH24:MI:SS \"GMT\"TZH:TZM"},
        {"yyyy-mm-dd hh24:mi:ss UTC", "YYYY-MM-DD HH24:MI:SS \"UTC\""},
        {"yyyymmddhh24miss", "YYYYMMDDHH24MISS"},
        {"dd.mm.yy", "DD.MM.YY"},
        {"Excel Date", "Excel Date"},
        {"ISODate", "ISODate"},
    };
    for (const auto &[layout, expected] : cases)
        EXPECT_EQ(parser.ToDBFormat(QString::fromUtf8(layout)), QString::fromUtf8(expected)) << layout;
    EXPECT_EQ(parser.GetDefaultDBFormat(), QStringLiteral("YYYY-MM-DD HH24:MI:SS"));
}

TEST(PostgresDateFormatParser, RewrittenLayoutsAreReadAsIsoTextWithTheOffsetOnlyWhereTheColumnKeepsIt) {
    const TPostgresDateFormatParser parser;
    // Each entry gives a database format, a column type and the expected pattern. Layouts whose
    // values are rewritten (day names, FF7, Z, ISODate, Excel) are read as ISO text. Seven digits
    // are cut to FF6, and TZH:TZM is kept only for ftTimeStampOffset. Excel names match regardless
    // of case, while ordinary layouts and Auto Detect pass through unchanged.
    ExpectSqlDateExpressions(
        parser,
        {
            {"YYYY-MM-DD HH24:MI:SS", ftDateTime, "YYYY-MM-DD HH24:MI:SS"},
            {"MON DD YYYY HH12:MIAM", ftDateTime, "MON DD YYYY HH12:MIAM"},
            {"yyyy-mm-dd", ftDate, "YYYY-MM-DD"},
            {"DY, DD MON YYYY", ftDate, "YYYY-MM-DD"},
            {"YYYY-MM-DD HH24:MI:SS.FF7 TZH:TZM", ftTimeStamp, "YYYY-MM-DD HH24:MI:SS.FF6"},
            {"YYYY-MM-DD HH24:MI:SS.FF7 TZH:TZM", ftTimeStampOffset, "YYYY-MM-DD HH24:MI:SS.FF6 TZH:TZM"},
            {"yyyy-mm-ddThh24:mi:ssZ", ftTimeStamp, "YYYY-MM-DD HH24:MI:SS"},
            {"ISODate", ftTimeStampOffset, "YYYY-MM-DD HH24:MI:SS.FF6 TZH:TZM"},
            {"Excel DateTime", ftDateTime, "YYYY-MM-DD HH24:MI:SS"},
            {"EXCEL DATE", ftDate, "YYYY-MM-DD"},
            {"Excel Time", ftTime, "HH24:MI:SS"},
            {"Auto Detect", ftDateTime, "Auto Detect"},
        });
}

TEST(PostgresDateFormatParser, ValuesToTimestampCannotReadAreRewritten) {
    TPostgresDateFormatParser parser;
    // Each entry gives a value, a layout and the text sent to Postgres. Extra fraction digits are
    // cut, not rounded: .1234567 becomes .123456. Z becomes +00:00 and +0530 becomes +05:30. A
    // date-only ISODate gets midnight at +00:00. Values already readable keep their layout, with
    // only the month name lowercased.
    ExpectConversions(
        parser,
        {
            {"Dec 31 2020 10:30PM", "MON DD YYYY HH12:MIAM", "dec 31 2020 10:30PM"},
            {"31/12/2020", "DD/MM/YYYY", "31/12/2020"},
            {"Thu Dec 31 10:30:05 -0800 2020", "DY MON DD HH24:MI:SS TZH:TZM YYYY",
             "2020-12-31 10:30:05 -08:00"},
            {"Thu, 31 Dec 2020", "DY, DD MON YYYY", "2020-12-31"},
            {"2020-12-31 10:30:05.1234567 +02:00", "YYYY-MM-DD HH24:MI:SS.FF7 TZH:TZM",
             "2020-12-31 10:30:05.123456 +02:00"},
            {"2020-12-31 10:30:05.123456789", "YYYY-MM-DD HH24:MI:SS.FF9", "2020-12-31 10:30:05.123456"},
            {"2020-05-13T10:20:30.123Z", "yyyy-mm-ddThh24:mi:ss.fffZ", "2020-05-13 10:20:30.123000 +00:00"},
            {"2020-12-31 10:30:05+0530", "YYYY-MM-DD HH24:MI:SSTZH:TZM", "2020-12-31 10:30:05 +05:30"},
            {"ISODate(\"2020-05-13T10:20:30Z\")", "ISODate", "2020-05-13 10:20:30.000000 +00:00"},
            {"ISODate(\"2020-05-13\")", "ISODate", "2020-05-13 00:00:00.000000 +00:00"},
        });
}

TEST(PostgresDateFormatParser, LocalMonthNamesAndDesignatorsReachPostgresInEnglish) {
    // A new parser is made after each locale is installed. Okt becomes oct, and the day-name value
    // is rewritten to ISO text.
    const TDefaultLocale german(QLocale(QLocale::German, QLocale::Germany));
    TPostgresDateFormatParser parser;
    ExpectConversions(parser, {
                                  {"12 Okt 2020", "DD MON YYYY", "12 oct 2020"},
                                  {"Thu, 12 Okt 2020", "DY, DD MON YYYY", "2020-10-12"},
                              });
    const TDefaultLocale chinese(QLocale(QLocale::Chinese, QLocale::China));
    TPostgresDateFormatParser chineseParser;
    // The Chinese afternoon designator is sent as PM.
    ExpectConversions(chineseParser, {{"10:30:05 \u4E0B\u5348", "HH24:MI:SS AM", "10:30:05 PM"}});
}

// The layout a column's first value set ("FF3") reads later values whose fraction lost its zeros.
TEST(PostgresDateFormatParser, FractionsWithoutTrailingZerosAreRead) {
    TPostgresDateFormatParser parser;
    // The fraction digits are read as a fraction of a second, so .65 is 650 ms, not 65.
    EXPECT_EQ(parser.ParseDateTime(QStringLiteral("2029-10-30 10:55:22.65"),
                                   QStringLiteral("YYYY-MM-DD HH24:MI:SS.FF3")),
              QDateTime(QDate(2029, 10, 30), QTime(10, 55, 22, 650), Qt::UTC));
}
