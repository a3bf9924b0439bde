/*
 * Tests for date handling, from detecting a value's layout through parsing it.
 * TDateFormatDetector::Detect maps a value to the name of the earliest layout whose expression
 * matches, or to "Cannot Detect". Layouts and FindLayout expose that table, whose Expression
 * patterns are compared here as exact strings. TDateLocaleTranslator rewrites a locale's month
 * names and AM/PM designators into English before matching. TDateFormatParser builds on both: it
 * detects layouts over sample columns, maps layouts to database forms, converts spreadsheet
 * serials, and parses values, throwing Exception when a value does not fit.
 */
#include "engine/UDateFormatParser.h"

#include "EngineTestSupport.h"
#include "base/UException.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace tessaline;
using namespace tessaline::test;

namespace {

// Expected values are built in UTC, and the time parts default to zero, so At(2020, 12, 31) is
// midnight at the start of that day.
QDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC);
}

} // namespace

// Each value in LayoutCases must detect as its own layout, and covered collects the layout names
// that had a case.
TEST(DateFormatDetector, EveryLayoutIsDetectedFromAValueOfItsOwn) {
    const TDateFormatDetector detector;
    QSet<QString> covered;
    for (const TLayoutCase &c : LayoutCases()) {
        EXPECT_EQ(detector.Detect(QString::fromUtf8(c.value)), QString::fromUtf8(c.layout)) << c.value;
        covered.insert(QString::fromUtf8(c.layout));
    }
    // The table is pinned at 88 layouts, so adding a layout stops the test here until both this
    // count and LayoutCases are updated; the loop below then reports any layout without a case.
    ASSERT_EQ(TDateFormatDetector::Layouts().size(), 88u);
    for (const TDateLayout &layout : TDateFormatDetector::Layouts())
        EXPECT_TRUE(covered.contains(layout.Name)) << "no case for " << layout.Name.toStdString();
}

// The table's order decides ambiguous values, and anything no expression accepts, including the
// empty string, yields the literal "Cannot Detect".
TEST(DateFormatDetector, EarlierLayoutsWinAndValuesOutsideEveryLayoutAreNotDetected) {
    const TDateFormatDetector detector;
    const std::vector<TLayoutCase> cases = {
        // Month first wins while the first number can be a month.
        {"01/02/2020", "mm/dd/yyyy"},
        {"13/02/2020", "dd/mm/yyyy"},
        {"31-12-20 10:30", "dd-mm-yy hh24:mi"},
        // Eight digits are a date only with a year from 19 or 20; serials have at most five digits.
        {"20200513", "yyyymmdd"},
        {"30000513", "Cannot Detect"},
        {"123456.5", "Cannot Detect"},
        {"43831", "Excel Date"},
        {"0.5", "Excel Time"},
        // Blanks and one pair of quotes around the value do not count; letters match in any case.
        {"  '2020-12-31'  ", "yyyy-mm-dd"},
        {"\"2020-12-31 10:30:05\"", "yyyy-mm-dd hh24:mi:ss"},
        {"31 dez 2020", "dd mon yyyy"},
        {"2020-05-13T10:20:30.123Z", "yyyy-mm-ddThh24:mi:ss.fffZ"},
        {"2020-05-13t10:20:30.123z", "yyyy-mm-ddThh24:mi:ss.fffZ"},
        {"isodate(\"2020-05-13\")", "ISODate"},
        {"", "Cannot Detect"},
        {"hello world", "Cannot Detect"},
        {"2020-13-01", "Cannot Detect"},
        {"2020-12-32", "Cannot Detect"},
        {"25:00:00", "Cannot Detect"},
    };
    // The value is streamed into each failure message so a wrong case can be found without a
    // debugger.
    for (const TLayoutCase &c : cases)
        EXPECT_EQ(detector.Detect(QString::fromUtf8(c.value)), QString::fromUtf8(c.layout)) << c.value;
}

// Patterns are compared as exact text, so any change in how a token becomes a group shows up here.
// For example, "yyyy-mm-dd hh24:mi:ss" gives (\d{4}) for yyyy, a month group that allows one
// digit, \s+ for the blank and (2[0-4]|1[0-9]|0?[0-9]) for hh24.
TEST(DateFormatDetector, ExpressionsAreBuiltFromTheTokensOfTheLayout) {
    struct TCase {
        const char *layout;
        const char *expression;
    };
    const std::vector<TCase> cases = {
        {"dd/mon/yyyy:hh24:mi:ss TZR",
         R"(^([1|2][0-9]|3[0-1]|0?[0-9])/([^\d\s\-\\]*)/(\d{4}):(2[0-4]|1[0-9]|0?[0-9]):([0-5]?[0-9]):)"
         R"((0?[0-9]|[1-5][0-9])\s+[+|-]?(2[0-4]|1[0-9]|0?[0-9]):?([0-5]?[0-9])?$)"},
        {"yyyy-mm-dd hh24:mi:ss",
         R"(^(\d{4})-(1[0-2]|0?[0-9])-([1|2][0-9]|3[0-1]|0?[0-9])\s+(2[0-4]|1[0-9]|0?[0-9]):([0-5]?[0-9]):)"
         R"((0?[0-9]|[1-5][0-9])$)"},
        // Compact layouts take month and day with two digits.
        {"yymmdd", R"(^(\d{2})(1[0-2]|0[0-9])([1|2][0-9]|3[0-1]|0[0-9])$)"},
        {"yyyy-mm", R"(^(\d{4})-(1[0-2]|0[0-9])$)"},
        {"yyyy-mm-ddThh24:mi:ss.fffZ",
         R"(^(\d{4})-(1[0-2]|0?[0-9])-([1|2][0-9]|3[0-1]|0?[0-9])T(2[0-4]|1[0-9]|0?[0-9]):([0-5]?[0-9]):)"
         R"((0?[0-9]|[1-5][0-9])\.(\d{3})Z$)"},
        {"yyyy-mm-dd hh24:mi:ss.f",
         R"(^(\d{4})-(1[0-2]|0?[0-9])-([1|2][0-9]|3[0-1]|0?[0-9])\s+(2[0-4]|1[0-9]|0?[0-9]):([0-5]?[0-9]):)"
         R"((0?[0-9]|[1-5][0-9])\.(\d)$)"},
        {"dy mon dd yyyy hh24:mi:ss GMTTZR",
         R"(^\w{3}\s+([^\d\s\-\\]*)\s+([1|2][0-9]|3[0-1]|0?[0-9])\s+(\d{4})\s+(2[0-4]|1[0-9]|0?[0-9]):)"
         R"(([0-5]?[0-9]):(0?[0-9]|[1-5][0-9])\s+(GMT)[+|-]?(2[0-4]|1[0-9]|0?[0-9]):?([0-5]?[0-9])?$)"},
        {"mon dd yyyy hh:miAM",
         R"(^([^\d\s\-\\]*)\s+([1|2][0-9]|3[0-1]|0?[0-9])\s+(\d{4})\s+(2[0-4]|1[0-9]|0?[0-9]):([0-5]?[0-9]))"
         R"(([^\d\s]*)$)"},
        // The layouts whose expression is given in full.
        {"yyyymmdd", R"(^(19|20)(\d{2})(1[0-2]|0[0-9])([1|2][0-9]|3[0-1]|0[0-9])$)"},
        {"yyyy.mm.dd hh24:mi:ss.fff",
         R"(^(\d{4}).(1[0-2]|0?[0-9]).([1|2][0-9]|3[0-1]|0?[0-9])\s+(2[0-4]|1[0-9]|0?[0-9]):([0-5]?[0-9]):)"
         R"((0?[0-9]|[1-5][0-9])\.(\d{3})$)"},
        {"ISODate", R"(^ISODATE)"},
        {"Excel Time", R"(^0\.(\d*)$)"},
        {"Excel Date", R"(^(\d{1,5})$)"},
        {"Excel DateTime", R"(^(\d{1,5})\.(\d*)$)"},
    };
    for (const TCase &c : cases) {
        // FindLayout yields nullptr for an unknown name; ASSERT_NE stops the case before the
        // pointer is dereferenced.
        const TDateLayout *layout = TDateFormatDetector::FindLayout(QString::fromUtf8(c.layout));
        ASSERT_NE(layout, nullptr) << c.layout;
        EXPECT_EQ(layout->Expression.pattern(), QString::fromUtf8(c.expression)) << c.layout;
    }
}

// The German translator matches month names in any case and with a trailing dot ("OKT."), and
// replaces them with the lower-case English abbreviation. It returns false when nothing of the
// locale is found, as with the English "Oct". MonthNumber accepts the locale's names, English
// abbreviations and full names, and gives 0 for unknown text.
TEST(DateLocaleTranslator, TranslatesMonthNamesAndDesignatorsOfTheLocale) {
    const TDateLocaleTranslator german(QLocale(QLocale::German, QLocale::Germany));
    QString value = QStringLiteral("12 Okt 2020");
    EXPECT_TRUE(german.TranslateMonthNames(value));
    EXPECT_EQ(value, QStringLiteral("12 oct 2020"));
    value = QStringLiteral("12 OKT. 2020");
    EXPECT_TRUE(german.TranslateMonthNames(value));
    EXPECT_EQ(value, QStringLiteral("12 oct 2020"));
    value = QStringLiteral("3 März 2021");
    EXPECT_TRUE(german.TranslateMonthNames(value));
    EXPECT_EQ(value, QStringLiteral("3 mar 2021"));
    value = QStringLiteral("12 Oct 2020");
    EXPECT_FALSE(german.TranslateMonthNames(value));
    EXPECT_EQ(german.MonthNumber(QStringLiteral("dez")), 12);
    EXPECT_EQ(german.MonthNumber(QStringLiteral("MAY")), 5);
    EXPECT_EQ(german.MonthNumber(QStringLiteral("September")), 9);
    EXPECT_EQ(german.MonthNumber(QStringLiteral("xyz")), 0);

    // Chinese afternoon and morning designators become the English "PM" and "AM".
    const TDateLocaleTranslator chinese(QLocale(QLocale::Chinese, QLocale::China));
    value = QStringLiteral("10:30:05 \u4E0B\u5348");
    EXPECT_TRUE(chinese.TranslateAmPm(value));
    EXPECT_EQ(value, QStringLiteral("10:30:05 PM"));
    value = QStringLiteral("10:30:05 \u4E0A\u5348");
    EXPECT_TRUE(chinese.TranslateAmPm(value));
    EXPECT_EQ(value, QStringLiteral("10:30:05 AM"));
    // "11月" holds "1月": the longer name is found first.
    value = QStringLiteral("5 11\u6708 2020");
    EXPECT_TRUE(chinese.TranslateMonthNames(value));
    EXPECT_EQ(value, QStringLiteral("5 nov 2020"));
    EXPECT_EQ(chinese.MonthNumber(QStringLiteral("1\u6708")), 1);
    EXPECT_EQ(chinese.MonthNumber(QStringLiteral("12\u6708")), 12);
}

// The whole value is lower-cased and English month abbreviations become unpadded numbers:
// "31-JAN-20" gives "31-1-20", and "PM" becomes "pm".
TEST(DateLocaleTranslator, MonthNamesBecomeNumbersInALowerCaseValue) {
    EXPECT_EQ(TDateLocaleTranslator::MonthNamesToNumbers(QStringLiteral("Dec 31 2020 10:30PM")),
              QStringLiteral("12 31 2020 10:30pm"));
    EXPECT_EQ(TDateLocaleTranslator::MonthNamesToNumbers(QStringLiteral("31-JAN-20")),
              QStringLiteral("31-1-20"));
}

// Rows too short for the column and empty cells are skipped, and the last value left decides.
// Column 1 ends with "2020-01-31", giving yyyy-mm-dd. Column 2 ends with "N/A", which is
// detectable as nothing. Column 3 exists in no row, which gives the upper-case "CANNOT DETECT"
// rather than the detector's own spelling.
TEST(DateFormatParser, DetectionOverSamplesTakesTheLastValueThatIsNotEmpty) {
    TDateFormatParser parser;
    const TSampleRows rows = {
        {QStringLiteral("1"), QStringLiteral("31/12/2020"), QStringLiteral("x")},
        {QStringLiteral("2"), QStringLiteral("2020-01-31"), QStringLiteral("")},
        {QStringLiteral("3"), QStringLiteral(""), QStringLiteral("N/A")},
        {QStringLiteral("4")},
    };
    EXPECT_EQ(parser.DetectFormatFromSamples(rows, 1), QStringLiteral("yyyy-mm-dd"));
    EXPECT_EQ(parser.DetectFormatFromSamples(rows, 2), QStringLiteral("Cannot Detect"));
    EXPECT_EQ(parser.DetectFormatFromSamples(rows, 3), QStringLiteral("CANNOT DETECT"));
    EXPECT_EQ(parser.DetectFormatFromSamples({}, 0), QStringLiteral("CANNOT DETECT"));

    // "N/A" is no value; a column that cannot be detected gets the default.
    EXPECT_EQ(parser.DetectDBFormatFromSamples(rows, 1), QStringLiteral("yyyy-mm-dd"));
    EXPECT_EQ(parser.DetectDBFormatFromSamples(rows, 2), QStringLiteral("yyyy-mm-dd hh24:mi:ss"));
    EXPECT_EQ(parser.DetectDBFormatFromSamples(rows, 3), QStringLiteral("yyyy-mm-dd hh24:mi:ss"));
    EXPECT_EQ(parser.DetectDBFormatFromSamples({{QStringLiteral("")}}, 0),
              QStringLiteral("yyyy-mm-dd hh24:mi:ss"));
    // A single undetectable value falls back to the same default as an undetectable column.
    EXPECT_EQ(parser.DetectDBFormat(QStringLiteral("nonsense")), QStringLiteral("yyyy-mm-dd hh24:mi:ss"));
}

// Serial 1 is 1899-12-31, and serials 60 and 61 are consecutive days (1900-02-28, 1900-03-01). A
// fraction is part of a day: .75 gives 18:00:00, and 0.999988426 is 86399/86400 of a day, giving
// 23:59:59. An Excel DateTime without a fraction gives only the date. "Detect per record" matches
// in any case. An empty value stays empty.
TEST(DateFormatParser, SpreadsheetSerialsAndPerRecordLayoutsAreConvertedValueByValue) {
    TDateFormatParser parser;
    ExpectConversions(parser, {
                                  {"43831", "Excel Date", "2020-01-01"},
                                  {"43831.75", "Excel DateTime", "2020-01-01 18:00:00"},
                                  {"43831", "Excel DateTime", "2020-01-01"},
                                  {"0.5", "Excel Time", "12:00:00"},
                                  {"0.999988426", "Excel Time", "23:59:59"},
                                  {"1", "Excel Date", "1899-12-31"},
                                  {"60", "Excel Date", "1900-02-28"},
                                  {"61", "Excel Date", "1900-03-01"},
                                  {"abc", "Excel Date", "00:00:00"},
                                  {"31/12/2020", "dd/mm/yyyy", "31/12/2020"},
                                  {"43831", "detect per record", "2020-01-01"},
                                  {"2020-12-31", "Detect Per Record", "2020-12-31"},
                                  {"", "Excel Date", ""},
                              });
    // A null input stays null instead of becoming an empty string.
    EXPECT_TRUE(parser.ConvertDateValue(QString(), QStringLiteral("Excel Date")).isNull());
}

// Each layout part is read into the result. A layout without a day gives day 1, and a time-only
// layout takes 1900-01-01. With an AM layout, 12 AM is hour 0 and 12 PM is hour 12.
TEST(DateFormatParser, ParseDateTimeReadsEveryPartOfTheLayout) {
    TDateFormatParser parser;
    struct TCase {
        const char *value;
        const char *layout;
        QDateTime expected;
    };
    const std::vector<TCase> cases = {
        {"2020-12-31 10:30:05", "yyyy-mm-dd hh24:mi:ss", At(2020, 12, 31, 10, 30, 5)},
        {"31/12/2020", "dd/mm/yyyy", At(2020, 12, 31)},
        {"12/31/20", "mm/dd/yy", At(2020, 12, 31)},
        {"19991231", "yyyymmdd", At(1999, 12, 31)},
        {"20201231103005", "yyyymmddhh24miss", At(2020, 12, 31, 10, 30, 5)},
        {"202012", "yyyymm", At(2020, 12, 1)},
        {"10:30:05", "hh24:mi:ss", At(1900, 1, 1, 10, 30, 5)},
        {"Dec 31 2020 10:30PM", "mon dd yyyy hh:miAM", At(2020, 12, 31, 22, 30)},
        {"31/12/2020 12:30:05 AM", "dd/mm/yyyy hh:mi:ss AM", At(2020, 12, 31, 0, 30, 5)},
        {"12/31/20 12:30 PM", "mm/dd/yy hh:mi AM", At(2020, 12, 31, 12, 30)},
        // Fraction digits are a decimal fraction of the second, kept to the millisecond.
        {"2020-12-31 10:30:05.5", "yyyy-mm-dd hh24:mi:ss.f", At(2020, 12, 31, 10, 30, 5, 500)},
        {"2020-12-31 10:30:05.123456", "yyyy-mm-dd hh24:mi:ss.ffffff", At(2020, 12, 31, 10, 30, 5, 123)},
        // Readers drop trailing zeros of fractions: fewer digits than the layout's are read too.
        {"2020-12-31 10:30:05.65", "yyyy-mm-dd hh24:mi:ss.fff", At(2020, 12, 31, 10, 30, 5, 650)},
        {"2020-12-31 10:30:05.5", "yyyy-mm-dd hh24:mi:ss.ffffff", At(2020, 12, 31, 10, 30, 5, 500)},
        // The offset of the time is not applied: the wall-clock time stays.
        {"Thu Dec 31 10:30:05 -0800 2020", "dy mon dd hh24:mi:ss TZR yyyy", At(2020, 12, 31, 10, 30, 5)},
        {"31 Dec 2020", "dd mon yyyy", At(2020, 12, 31)},
        {"ISODate(\"2020-05-13T10:20:30.123Z\")", "ISODate", At(2020, 5, 13, 10, 20, 30, 123)},
        {"43831.75", "Excel DateTime", At(2020, 1, 1, 18)},
        {"13/02/2020", "detect per record", At(2020, 2, 13)},
        // A database form stands for its layout.
        {"2020-12-31 10:30:05", "YYYY-MM-DD HH24:MI:SS", At(2020, 12, 31, 10, 30, 5)},
    };
    for (const TCase &c : cases) {
        EXPECT_EQ(parser.ParseDateTime(QString::fromUtf8(c.value), QString::fromUtf8(c.layout)), c.expected)
            << c.value << " in " << c.layout;
    }
}

// An impossible date, a separator the layout lacks, an unknown layout name and an unknown month
// name all throw Exception with the same message built from value and layout.
TEST(DateFormatParser, ParseDateTimeRefusesValuesThatAreNoDateInTheLayout) {
    TDateFormatParser parser;
    const std::vector<std::pair<const char *, const char *>> cases = {
        {"31/02/2020", "dd/mm/yyyy"},
        {"2020/12/31", "yyyy-mm-dd"},
        {"2020-12-31", "no such layout"},
        {"31 Foo 2020", "dd mon yyyy"},
    };
    for (const auto &[value, layout] : cases) {
        try {
            parser.ParseDateTime(QString::fromUtf8(value), QString::fromUtf8(layout));
            // Reached only if no exception was thrown; an exception of another type escapes and
            // fails the test on its own.
            ADD_FAILURE() << value << " in " << layout << " was read";
        } catch (const Exception &e) {
            EXPECT_EQ(e.Message(), QStringLiteral("'%1' is not a valid date in the layout %2")
                                       .arg(QString::fromUtf8(value), QString::fromUtf8(layout)));
        }
    }
}

// The base parser and each database kind must map every layout's database form back to it. Each
// kind parser must also report the class name "T<kind>DateFormatParser".
TEST(DateFormatParser, EveryKindOffersTheDatabaseFormOfEveryLayoutOnce) {
    ExpectDBFormatsMapBack(TDateFormatParser());
    for (const char *kind : {"Oracle", "MsSql", "Sqlite", "Postgres"}) {
        SCOPED_TRACE(kind);
        const auto parser = KindDateParser(QString::fromLatin1(kind));
        EXPECT_EQ(parser->ClassName(), QStringLiteral("T%1DateFormatParser").arg(QString::fromLatin1(kind)));
        ExpectDBFormatsMapBack(*parser);
        // The database forms are the kind's own: applying the rule again changes nothing. Serials and
        // the ISODate wrapper are names, not formats.
        for (const TDateLayout &layout : TDateFormatDetector::Layouts()) {
            // Layouts with a nonzero ExcelKind and the ISODate wrapper have no format to apply the
            // rule to, so they are skipped.
            if (layout.ExcelKind != 0 || layout.Name == QLatin1String("ISODate"))
                continue;
            const QString format = parser->ToDBFormat(layout.Name);
            // ToDBFormat must be idempotent: converting an already converted form gives it back
            // unchanged.
            EXPECT_EQ(parser->ToDBFormat(format), format) << layout.Name.toStdString();
        }
    }
}
