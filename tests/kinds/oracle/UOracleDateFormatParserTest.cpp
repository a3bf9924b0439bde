/*
 * Checks the Oracle date-format parser. It turns layouts into Oracle format texts, guesses a
 * format from sample values and builds the SQL conversion used for each column type. It also
 * normalises values before they reach the database: fractions are cut to six digits, ISODate
 * wrappers are dropped, Excel serial numbers are converted, and month names and AM/PM markers are
 * put into English. A literal sysdate becomes the current time in the requested format.
 */
#include "kinds/oracle/UOracleDateFormatParser.h"

#include "EngineTestSupport.h"

#include <gtest/gtest.h>

using namespace tessaline;
using namespace tessaline::test;

TEST(OracleDateFormatParser, LayoutsBecomeOracleFormatTexts) {
    const TOracleDateFormatParser parser;
    // f-runs become FFn with n the count of f, TZR becomes TZH:TZM, and the letters T and Z are
    // quoted as literals. Named layouts such as Excel DateTime or Auto Detect are only uppercased.
    const std::vector<std::pair<const char *, const char *>> cases = {
        {"yyyy-mm-dd hh24:mi:ss", "YYYY-MM-DD HH24:MI:SS"},
        {"dd/mon/yyyy:hh24:mi:ss TZR", "DD/MON/YYYY:HH24:MI:SS TZH:TZM"},
        {"yyyy-mm-ddThh24:mi:ss.fffZ", "YYYY-MM-DD\"T\"HH24:MI:SS.FF3\"Z\""},
        {"yyyy-mm-dd hh24:mi:ss.ffffffTZR", "YYYY-MM-DD HH24:MI:SS.FF6TZH:TZM"},
        {"yyyy-mm-dd hh24:mi:ss.fffffffff", "YYYY-MM-DD HH24:MI:SS.FF9"},
        {"yyyy-mm-dd hh24:mi:ssZ", "YYYY-MM-DD HH24:MI:SS\"Z\""},
        {"mon dd yyyy hh:miAM", "MON DD YYYY HH:MIAM"},
        {"dy, dd mon yyyy", "DY, DD MON YYYY"},
        {"Excel DateTime", "EXCEL DATETIME"},
        {"Excel Time", "EXCEL TIME"},
        {"Auto Detect", "AUTO DETECT"},
    };
    for (const auto &[layout, expected] : cases)
        EXPECT_EQ(parser.ToDBFormat(QString::fromUtf8(layout)), QString::fromUtf8(expected)) << layout;
    EXPECT_EQ(parser.GetDefaultDBFormat(), QStringLiteral("YYYY-MM-DD HH24:MI:SS"));
}

TEST(OracleDateFormatParser, SampleValuesGiveTheOracleFormatOfTheirLayout) {
    TOracleDateFormatParser parser;
    const TSampleRows rows = {{QStringLiteral("2020-01-31")}, {QStringLiteral("2020-02-01")}};
    // Two ISO dates give their own layout; empty samples fall back to the default format.
    EXPECT_EQ(parser.DetectDBFormatFromSamples(rows, 0), QStringLiteral("YYYY-MM-DD"));
    EXPECT_EQ(parser.DetectDBFormatFromSamples({{QString()}, {QString()}}, 0),
              QStringLiteral("YYYY-MM-DD HH24:MI:SS"));
}

TEST(OracleDateFormatParser, ExpressionsReadFractionsAndOffsetsIntoTheColumnType) {
    const TOracleDateFormatParser parser;
    // Each row is: format, column type, expected text. A bare format means the value is converted
    // with it directly. A nested expression means the value is first read with the matching
    // TIMESTAMP function, then printed in a format the column keeps and read back. For a timestamp
    // column that printed format is YYYY-MM-DD HH24:MI:SS.FF6.
    ExpectSqlDateExpressions(
        parser,
        {
            {"YYYY-MM-DD HH24:MI:SS", ftDateTime, "YYYY-MM-DD HH24:MI:SS"},
            {"yyyy-mm-dd", ftDate, "YYYY-MM-DD"},
            // A DATE keeps no fraction: it is read and dropped.
            {"yyyy-mm-dd hh24:mi:ss.fff", ftDateTime,
             "TO_DATE(to_char(TO_TIMESTAMP(ParamName,'YYYY-MM-DD HH24:MI:SS.FF3'),'YYYY-MM-DD HH24:MI:SS'),"
             "'YYYY-MM-DD HH24:MI:SS')"},
            {"YYYY-MM-DD HH24:MI:SS.FF3", ftTimeStamp, "YYYY-MM-DD HH24:MI:SS.FF3"},
            {"YYYY-MM-DD HH24:MI:SS.FF3", ftTimeStampOffset, "YYYY-MM-DD HH24:MI:SS.FF3"},
            // An offset is read with TO_TIMESTAMP_TZ; only a column with offset keeps it.
            {"DD/MON/YYYY:HH24:MI:SS TZH:TZM", ftDateTime,
             "TO_DATE(to_char(TO_TIMESTAMP_TZ(ParamName,'DD/MON/YYYY:HH24:MI:SS TZH:TZM'),"
             "'YYYY-MM-DD HH24:MI:SS'),'YYYY-MM-DD HH24:MI:SS')"},
            {"DD/MON/YYYY:HH24:MI:SS TZH:TZM", ftTimeStamp,
             "TO_TIMESTAMP(to_char(TO_TIMESTAMP_TZ(ParamName,'DD/MON/YYYY:HH24:MI:SS TZH:TZM'),"
             "'YYYY-MM-DD HH24:MI:SS.FF6'),'YYYY-MM-DD HH24:MI:SS.FF6')"},
            {"DD/MON/YYYY:HH24:MI:SS TZH:TZM", ftTimeStampOffset, "DD/MON/YYYY:HH24:MI:SS TZH:TZM"},
            {"ISODate", ftTimeStampOffset, "YYYY-MM-DD\"T\"HH24:MI:SS.FF3TZH:TZM"},
            {"EXCEL DATETIME", ftDateTime, "YYYY-MM-DD HH24:MI:SS"},
            {"Excel Date", ftDate, "YYYY-MM-DD"},
            {"EXCEL TIME", ftDateTime, "HH24:MI:SS"},
        });
}

TEST(OracleDateFormatParser, ValuesKeepSixFractionDigitsAndLoseTheirWrappers) {
    TOracleDateFormatParser parser;
    // The first row truncates rather than rounds: .1234567 becomes .123456, where rounding would
    // give .123457. A value with no fraction under FF7 is left as it is. In 43831.75 the .75 is
    // three quarters of a day, which is 18:00:00.
    ExpectConversions(
        parser,
        {
            {"2020-12-31 10:30:05.1234567", "YYYY-MM-DD HH24:MI:SS.FF7", "2020-12-31 10:30:05.123456"},
            {"2020-12-31 10:30:05.1234567 +02:00", "yyyy-mm-dd hh24:mi:ss.fffffff TZR",
             "2020-12-31 10:30:05.123456 +02:00"},
            {"2020-12-31 10:30:05", "YYYY-MM-DD HH24:MI:SS.FF7", "2020-12-31 10:30:05"},
            {"ISODate(\"2020-05-13T10:20:30.123Z\")", "ISODATE", "2020-05-13T10:20:30.123Z"},
            {"31/12/2020", "DD/MM/YYYY", "31/12/2020"},
            {"43831.75", "EXCEL DATETIME", "2020-01-01 18:00:00"},
            {"12 Oct 2020", "DD MON YYYY", "12 oct 2020"},
        });
}

TEST(OracleDateFormatParser, LocalMonthNamesAndDesignatorsReachOracleInEnglish) {
    // Each parser is built while its locale is in effect. Local month abbreviations become
    // lowercase English ones, and the locale's day-half markers become AM and PM wherever they
    // stand in the text.
    const TDefaultLocale german(QLocale(QLocale::German, QLocale::Germany));
    TOracleDateFormatParser parser;
    ExpectConversions(parser, {
                                  {"12 Okt 2020", "dd mon yyyy", "12 oct 2020"},
                                  {"12-DEZ-20", "DD-MON-YY", "12-dec-20"},
                              });
    const TDefaultLocale chinese(QLocale(QLocale::Chinese, QLocale::China));
    TOracleDateFormatParser chineseParser;
    ExpectConversions(chineseParser, {
                                         {"10:30:05 \u4E0B\u5348", "HH24:MI:SS AM", "10:30:05 PM"},
                                         {"2020/12/31 \u4E0A\u5348 10:30:05", "yyyy/mm/dd AM hh:mi:ss",
                                          "2020/12/31 AM 10:30:05"},
                                     });
}

TEST(OracleDateFormatParser, SysdateBecomesTheCurrentTimeInTheRequestedFormat) {
    TOracleDateFormatParser parser;
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const QString now =
        parser.ConvertDateValue(QStringLiteral("SysDate"), QStringLiteral("YYYY-MM-DD HH24:MI:SS"));
    const QDateTime read = QDateTime::fromString(now, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    ASSERT_TRUE(read.isValid()) << now.toStdString();
    // The output holds whole seconds, so the lower bound drops the milliseconds of one second ago.
    EXPECT_GE(read, before.addMSecs(-before.time().msec()));
    EXPECT_LE(read, QDateTime::currentDateTime());

    const QString stamp =
        parser.ConvertDateValue(QStringLiteral("sysdate"), QStringLiteral("YYYY-MM-DD HH24:MI:SS.FF6"));
    // The fraction is written as six zeros, which the literal zeros in the check demand.
    EXPECT_TRUE(QDateTime::fromString(stamp, QStringLiteral("yyyy-MM-dd HH:mm:ss.000000")).isValid())
        << stamp.toStdString();
    const QString dated = parser.ConvertDateValue(QStringLiteral("sysdate"), QStringLiteral("DD/MM/YYYY"));
    EXPECT_TRUE(QDate::fromString(dated, QStringLiteral("dd/MM/yyyy")).isValid()) << dated.toStdString();
    // A layout that is not a format falls back to the default YYYY-MM-DD HH24:MI:SS.
    const QString detected =
        parser.ConvertDateValue(QStringLiteral("sysdate"), QStringLiteral("detect per record"));
    EXPECT_TRUE(QDateTime::fromString(detected, QStringLiteral("yyyy-MM-dd HH:mm:ss")).isValid())
        << detected.toStdString();
}
