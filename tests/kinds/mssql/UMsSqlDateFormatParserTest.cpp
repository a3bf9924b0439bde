/*
 * Checks the SQL Server date format parser: how it rewrites layouts into the server's format,
 * which native layouts it lists, and how a value is converted for a given layout before it is
 * sent. Layouts the server would read wrongly are turned into year-month-day text, while the
 * others are only fixed up in place. Month names are read in the default locale. Each conversion
 * row gives the value, its layout and the expected text.
 */
#include "kinds/mssql/UMsSqlDateFormatParser.h"

#include "EngineTestSupport.h"

#include <gtest/gtest.h>

using namespace tessaline;
using namespace tessaline::test;

TEST(MsSqlDateFormatParser, FormatsUseTheTwelveHourLetterAndNForFractions) {
    const TMsSqlDateFormatParser parser;
    // hh24 becomes hh and the fff fractions become nnn, while a layout already in the server's
    // form, such as mon dd yyyy hh:miAM, comes back unchanged.
    EXPECT_EQ(parser.ToDBFormat(QStringLiteral("yyyy-mm-dd hh24:mi:ss.fff")),
              QStringLiteral("yyyy-mm-dd hh:mi:ss.nnn"));
    EXPECT_EQ(parser.ToDBFormat(QStringLiteral("mon dd yyyy hh:miAM")),
              QStringLiteral("mon dd yyyy hh:miAM"));
    EXPECT_EQ(parser.GetDefaultDBFormat(), QStringLiteral("yyyy-mm-dd hh:mi:ss"));
    // Its rewritten layouts are layouts of the table.
    const QStringList natives = parser.InitNativeFormats();
    // Each of the 42 native layouts must also be found in the format detector's layout table.
    EXPECT_EQ(natives.size(), 42);
    for (const QString &layout : natives)
        EXPECT_NE(TDateFormatDetector::FindLayout(layout), nullptr) << layout.toStdString();
}

TEST(MsSqlDateFormatParser, LayoutsSqlServerMisreadsBecomeYearMonthDay) {
    TMsSqlDateFormatParser parser;
    // Day-first, two-digit-year and odd-separator layouts become yyyy-mm-dd, with the time as
    // hh:mi:ss. Missing seconds become :00, a month-only layout gets day 01, and AM/PM becomes
    // 24-hour time: 10:30:05 PM gives 22:30:05 and 12:30 AM gives 00:30:00. Time zones and GMT/UTC
    // marks are dropped, and fractions are kept after a point whatever their separator was.
    ExpectConversions(
        parser,
        {
            {"31/12/2020", "dd/mm/yyyy", "2020-12-31"},
            {"31-12-2020", "dd-mm-yyyy", "2020-12-31"},
            {"31.12.2020.", "dd.mm.yyyy.", "2020-12-31"},
            {"1.2.2020", "dd.mm.yyyy", "2020-02-01"},
            {"20.12.31", "yy.mm.dd", "2020-12-31"},
            {"31/12/20", "dd/mm/yy", "2020-12-31"},
            {"12/31/20", "mm/dd/yy", "2020-12-31"},
            {"12-31-20", "mm-dd-yy", "2020-12-31"},
            {"31-12-20 10:30", "dd-mm-yy hh:mi", "2020-12-31 10:30:00"},
            {"12.31.2020 10.30.05", "mm.dd.yyyy hh.mi.ss", "2020-12-31 10:30:05"},
            {"31/12/2020 10.30", "dd/mm/yyyy hh.mi", "2020-12-31 10:30:00"},
            {"2020_12_31 10_30_05", "yyyy_mm_dd hh_mi_ss", "2020-12-31 10:30:05"},
            {"2020_12_31_10:30:05", "yyyy_mm_dd_hh:mi:ss", "2020-12-31 10:30:05"},
            {"2020 12 31 10:30:05", "yyyy mm dd hh:mi:ss", "2020-12-31 10:30:05"},
            {"20201231103005", "yyyymmddhh24miss", "2020-12-31 10:30:05"},
            {"202012", "yyyymm", "2020-12-01"},
            {"2020-12", "yyyy-mm", "2020-12-01"},
            {"2020:12:31", "yyyy:mm:dd", "2020-12-31"},
            {"2020:12:31 10:30:05+02:00", "yyyy:mm:dd hh:mi:ssTZR", "2020-12-31 10:30:05"},
            {"2020-12-31-10.30.05.123456", "yyyy-mm-dd-hh.mi.ss.nnnnnn", "2020-12-31 10:30:05.123456"},
            {"2020/12/31 PM 10:30:05", "yyyy/mm/dd AM hh:mi:ss", "2020-12-31 22:30:05"},
            {"31/12/2020 10:30:05 PM", "dd/mm/yyyy hh:mi:ss AM", "2020-12-31 22:30:05"},
            {"12/31/20 12:30 AM", "mm/dd/yy hh:mi AM", "2020-12-31 00:30:00"},
            {"12/31/20 10:30:05", "mm/dd/yy hh:mi:ss", "2020-12-31 10:30:05"},
            {"31-Dec-20", "dd-mon-yy", "2020-12-31"},
            {"31 DEC 2020", "dd mon yyyy", "2020-12-31"},
            {"31 Dec 2020 10:30:05:123", "dd mon yyyy hh:mi:ss:nnn", "2020-12-31 10:30:05.123"},
            {"Thu, 31 Dec 2020", "dy, dd mon yyyy", "2020-12-31"},
            {"Thu, 31 Dec 2020 10:30:05 +0200", "dy, dd mon yyyy hh:mi:ss TZR", "2020-12-31 10:30:05"},
            {"Thu Dec 31 2020 10:30:05 GMT+0200", "dy mon dd yyyy hh:mi:ss GMTTZR", "2020-12-31 10:30:05"},
            {"Thu Dec 31 10:30:05 -0800 2020", "dy mon dd hh:mi:ss TZR yyyy", "2020-12-31 10:30:05"},
            {"31/Dec/2020:10:30:05 +0200", "dd/mon/yyyy:hh:mi:ss TZR", "2020-12-31 10:30:05"},
            {"2020-12-31 10:30:05 UTC", "yyyy-mm-dd hh:mi:ss UTC", "2020-12-31 10:30:05"},
            // A value that does not fit its layout is left to the server to report.
            {"31.12.2020", "dd/mm/yyyy", "31.12.2020"},
        });
}

TEST(MsSqlDateFormatParser, OtherLayoutsAreFixedUpInPlace) {
    TMsSqlDateFormatParser parser;
    // Layouts the server reads itself keep their order. Only the month name becomes its number, so
    // Dec gives 12, a time-zone suffix is cut off, and the ISODate wrapper is removed. The Excel
    // serial 43831.75 gives 2020-01-01 18:00:00, because the fraction .75 of a day is 18 hours.
    ExpectConversions(
        parser,
        {
            {"2020-12-31 10:30:05", "yyyy-mm-dd hh:mi:ss", "2020-12-31 10:30:05"},
            {"12/31/2020", "mm/dd/yyyy", "12/31/2020"},
            {"Dec 31 2020 10:30PM", "mon dd yyyy hh:miAM", "12 31 2020 10:30PM"},
            {"2020-12-31 10:30:05+02:00", "yyyy-mm-dd hh:mi:ssTZR", "2020-12-31 10:30:05"},
            {"2020-12-31T10:30:05.123-05:30", "yyyy-mm-ddThh:mi:ss.nnnTZR", "2020-12-31T10:30:05.123"},
            {"ISODate(\"2020-05-13T10:20:30.123Z\")", "ISODate", "2020-05-13T10:20:30.123Z"},
            {"43831.75", "Excel DateTime", "2020-01-01 18:00:00"},
        });
}

TEST(MsSqlDateFormatParser, LocalMonthNamesBecomeMonthNumbers) {
    // The German default locale lasts until the end of this test, so Okt and März are read as
    // months 10 and 3. In the mon dd, yyyy layout only the name is replaced and the rest keeps its
    // order.
    const TDefaultLocale german(QLocale(QLocale::German, QLocale::Germany));
    TMsSqlDateFormatParser parser;
    ExpectConversions(parser, {
                                  {"12 Okt 2020", "dd mon yyyy", "2020-10-12"},
                                  {"3 März 21", "dd mon yy", "2021-03-03"},
                                  {"Okt 12, 2020", "mon dd, yyyy", "10 12, 2020"},
                              });
}
