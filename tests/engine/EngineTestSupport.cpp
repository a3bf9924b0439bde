/*
 * Shared helpers for the date parser tests: they get a kind's parser from the class registry, hold
 * a sample value for each detectable layout, and check conversions, SQL expressions and the
 * mapping between layouts and database formats. ExpectedDateText builds the text a database should
 * show for a layout case from the parser's own ParseParts and ParseDateTime, so server tests
 * compare the database's reading with the parser's. ExpectedDateText and ComparableDateText agree
 * on a 12-character "HH:mm:ss.zzz" form for time-only layouts. KindDateParser runs InitDBClasses
 * itself, so tests can call it first.
 */
#include "EngineTestSupport.h"

#include "app/UDBClassInit.h"
#include "db/UDBKindNames.h"

#include <gtest/gtest.h>

#include <QSet>

namespace tessaline::test {

std::unique_ptr<TDateFormatParser> KindDateParser(const QString &kind) {
    InitDBClasses();
    return CreateKindObject<TDateFormatParser>(kind, QStringLiteral("DateFormatParser"));
}

// The table is built once on the first call and returned by reference. Its order matters to the
// server test, which pairs output line i with case i.
const std::vector<TLayoutCase> &LayoutCases() {
    // Where an earlier layout would also fit, the value is chosen so that only the named one does:
    // 31.12.45 cannot be yy.mm.dd, 45/12/31 cannot be dd/mm/yy.
    static const std::vector<TLayoutCase> Cases = {
        {"31/Dec/2020:10:30:00 +0200", "dd/mon/yyyy:hh24:mi:ss TZR"},
        {"Dec 31 2020 10:30PM", "mon dd yyyy hh:miAM"},
        {"01/02/2020", "mm/dd/yyyy"},
        {"2020.12.31", "yyyy.mm.dd"},
        {"13/02/2020", "dd/mm/yyyy"},
        {"31.12.2020", "dd.mm.yyyy"},
        {"31-12-2020", "dd-mm-yyyy"},
        {"31 Dec 2020", "dd mon yyyy"},
        {"Dec 31, 2020", "mon dd, yyyy"},
        {"10:30:05", "hh24:mi:ss"},
        {"Dec 31 2020 10:30:05:123PM", "mon dd yyyy hh:mi:ss:fffAM"},
        {"12-31-2020", "mm-dd-yyyy"},
        {"2020/12/31", "yyyy/mm/dd"},
        {"20200513", "yyyymmdd"},
        {"19991231", "yyyymmdd"},
        {"20201231103005", "yyyymmddhh24miss"},
        {"31 Dec 2020 10:30:05:123", "dd mon yyyy hh24:mi:ss:fff"},
        {"10:30:05:123", "hh24:mi:ss:fff"},
        {"10:30:05 PM", "hh24:mi:ss AM"},
        {"2020-12-31 10:30:05", "yyyy-mm-dd hh24:mi:ss"},
        {"2020-1-5 3:04:05", "yyyy-mm-dd hh24:mi:ss"},
        {"2020-12-31 10:30", "yyyy-mm-dd hh24:mi"},
        {"20201231 10:30:05", "yyyymmdd hh24:mi:ss"},
        {"2020-12-31 10:30:05.5", "yyyy-mm-dd hh24:mi:ss.f"},
        {"2020-12-31 10:30:05.12", "yyyy-mm-dd hh24:mi:ss.ff"},
        {"2020-12-31 10:30:05.123", "yyyy-mm-dd hh24:mi:ss.fff"},
        {"2020-12-31T10:30:05.123", "yyyy-mm-ddThh24:mi:ss.fff"},
        {"2020/12/31 10:30:05.123", "yyyy.mm.dd hh24:mi:ss.fff"},
        {"2020 12 31 10:30:05", "yyyy mm dd hh24:mi:ss"},
        {"12/31/20", "mm/dd/yy"},
        {"20.12.31", "yy.mm.dd"},
        {"31/12/20", "dd/mm/yy"},
        {"31.12.45", "dd.mm.yy"},
        {"31-12-20", "dd-mm-yy"},
        {"31 Dec 20", "dd mon yy"},
        {"Dec 31, 20", "mon dd, yy"},
        {"12-31-20", "mm-dd-yy"},
        {"45/12/31", "yy/mm/dd"},
        {"201231", "yymmdd"},
        {"202012", "yyyymm"},
        {"2020-12", "yyyy-mm"},
        {"12/31/20 10:30:05 PM", "mm/dd/yy hh:mi:ss AM"},
        {"2020-12-31", "yyyy-mm-dd"},
        {"31/12/2020 10:30:05", "dd/mm/yyyy hh24:mi:ss"},
        {"12.31.2020 10.30.05", "mm.dd.yyyy hh24.mi.ss"},
        {"2020/12/31 10:30", "yyyy/mm/dd hh24:mi"},
        {"31/12/2020 10:30", "dd/mm/yyyy hh24:mi"},
        {"31-Dec-20", "dd-mon-yy"},
        {"2020/12/31 PM 10:30:05", "yyyy/mm/dd AM hh:mi:ss"},
        {"2020-12-31 AM 12:30:05", "yyyy-mm-dd AM hh:mi:ss"},
        {"2020-12-31-10.30.05.123456", "yyyy-mm-dd-hh24.mi.ss.ffffff"},
        {"2020-12-31 10:30:05.123456", "yyyy-mm-dd hh24:mi:ss.ffffff"},
        {"2020-12-31 10:30:05.1234567", "yyyy-mm-dd hh24:mi:ss.fffffff"},
        {"2020-12-31 10:30:05.123456789", "yyyy-mm-dd hh24:mi:ss.fffffffff"},
        {"2020-12-31 10:30:05.1234567 +02:00", "yyyy-mm-dd hh24:mi:ss.fffffff TZR"},
        {"2020-12-31 10:30:05.123456-05:30", "yyyy-mm-dd hh24:mi:ss.ffffffTZR"},
        {"Thu, 31 Dec 2020", "dy, dd mon yyyy"},
        {"Thu, 31 Dec 2020 10:30:05 +0200", "dy, dd mon yyyy hh24:mi:ss TZR"},
        {"Thu Dec 31 2020 10:30:05 GMT+0200", "dy mon dd yyyy hh24:mi:ss GMTTZR"},
        {"Thu Dec 31 10:30:05 -0800 2020", "dy mon dd hh24:mi:ss TZR yyyy"},
        {"ISODate(\"2020-05-13T10:20:30.123Z\")", "ISODate"},
        {"2020-12-31 10:30:05+02:00", "yyyy-mm-dd hh24:mi:ssTZR"},
        {"2020-12-31 10:30:05Z", "yyyy-mm-dd hh24:mi:ssZ"},
        {"2020-12-31T10:30:05Z", "yyyy-mm-ddThh24:mi:ssZ"},
        {"2020-05-13T10:20:30.123Z", "yyyy-mm-ddThh24:mi:ss.fffZ"},
        {"2020-05-13t10:20:30.123z", "yyyy-mm-ddThh24:mi:ss.fffZ"},
        {"2020-12-31T10:30:05.123456Z", "yyyy-mm-ddThh24:mi:ss.ffffffZ"},
        {"2020-12-31T10:30:05.123456", "yyyy-mm-ddThh24:mi:ss.ffffff"},
        {"2020-12-31T10:30:05", "yyyy-mm-ddThh24:mi:ss"},
        {"2020-12-31T10:30:05+0530", "yyyy-mm-ddThh24:mi:ssTZR"},
        {"2020-12-31T10:30:05.123+02:00", "yyyy-mm-ddThh24:mi:ss.fffTZR"},
        {"31.12.2020.", "dd.mm.yyyy."},
        {"31.12.2020. 10:30:05", "dd.mm.yyyy. hh24:mi:ss"},
        {"31.12.2020 10:30:05", "dd.mm.yyyy hh24:mi:ss"},
        {"2020/12/31 10:30:05", "yyyy/mm/dd hh24:mi:ss"},
        {"12/31/20 10:30:05", "mm/dd/yy hh24:mi:ss"},
        {"31-12-20 10:30", "dd-mm-yy hh24:mi"},
        {"12/31/2020 10:30:05 PM", "mm/dd/yyyy hh:mi:ss AM"},
        {"31/12/2020 12:30:05 AM", "dd/mm/yyyy hh:mi:ss AM"},
        {"12/31/20 10:30 PM", "mm/dd/yy hh:mi AM"},
        {"31/12/2020 10.30", "dd/mm/yyyy hh24.mi"},
        {"2020_12_31_10:30:05", "yyyy_mm_dd_hh24:mi:ss"},
        {"2020_12_31 10:30:05", "yyyy_mm_dd hh24:mi:ss"},
        {"2020_12_31 10_30_05", "yyyy_mm_dd hh24_mi_ss"},
        {"2020:12:31", "yyyy:mm:dd"},
        {"2020:12:31 10:30:05", "yyyy:mm:dd hh24:mi:ss"},
        {"2020:12:31 10:30:05+02:00", "yyyy:mm:dd hh24:mi:ssTZR"},
        {"2020-12-31 10:30:05 UTC", "yyyy-mm-dd hh24:mi:ss UTC"},
        {"0.5", "Excel Time"},
        {"43831", "Excel Date"},
        {"43831.75", "Excel DateTime"},
    };
    return Cases;
}

// Every mismatch reports the value and layout of its case, and the loop goes on to the next case.
void ExpectConversions(TDateFormatParser &parser, const std::vector<TConversionCase> &cases) {
    for (const TConversionCase &c : cases) {
        EXPECT_EQ(parser.ConvertDateValue(QString::fromUtf8(c.value), QString::fromUtf8(c.layout)),
                  QString::fromUtf8(c.expected))
            << c.value << " in " << c.layout;
    }
}

// Each expression is checked for its own field type, and a failure names the layout and the type.
void ExpectSqlDateExpressions(const TDateFormatParser &parser, const std::vector<TExpressionCase> &cases) {
    for (const TExpressionCase &c : cases) {
        EXPECT_EQ(parser.GetSqlDateExpression(QString::fromUtf8(c.layout), c.fieldType),
                  QString::fromUtf8(c.expected))
            << c.layout << " as " << FieldTypeName(c.fieldType).toStdString();
    }
}

// ParseParts runs on the layout found by name, only to learn HasDate and ZoneMinutes. The result
// of FindLayout is dereferenced, so every case's layout must be one the detector knows.
QString ExpectedDateText(const TDateFormatParser &parser, const TLayoutCase &c, bool toUtc) {
    const QString value = QString::fromUtf8(c.value);
    const QString layout = QString::fromUtf8(c.layout);
    TDateParts parts;
    EXPECT_TRUE(parser.ParseParts(value, *TDateFormatDetector::FindLayout(layout), parts)) << c.value;
    QDateTime expected = parser.ParseDateTime(value, layout);
    // Moving by the offset: "31/Dec/2020:10:30:00 +0200" with a ZoneMinutes of 120 gives
    // addSecs(-7200), which is 08:30:00.
    if (toUtc)
        expected = expected.addSecs(-60 * parts.ZoneMinutes);
    // A layout without a date, such as "hh24:mi:ss", yields only the time so that it can be
    // compared with the database's time part.
    if (!parts.HasDate)
        return expected.toString(QStringLiteral("HH:mm:ss.zzz"));
    return expected.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

QString ComparableDateText(const QString &text, const QString &expected) {
    // 12 is the length of "HH:mm:ss.zzz"; for example, "2020-12-31 10:30:05.000" is cut to
    // "10:30:05.000" when the expected text is a time alone.
    return expected.size() == 12 ? text.right(12) : text;
}

void ExpectDBFormatsMapBack(const TDateFormatParser &parser) {
    // Formats are compared in upper case, so two formats that differ only in case count as shared.
    QSet<QString> seen;
    for (const TDateLayout &layout : TDateFormatDetector::Layouts()) {
        const QString format = parser.ToDBFormat(layout.Name);
        EXPECT_FALSE(seen.contains(format.toUpper())) << "shared database form " << format.toStdString();
        seen.insert(format.toUpper());
        // LayoutOf must accept both the database form and the layout's own name.
        EXPECT_EQ(parser.LayoutOf(format), layout.Name);
        EXPECT_EQ(parser.LayoutOf(layout.Name), layout.Name);
    }
    // The count and first entry are fixed, so adding a layout or display format changes these
    // expectations.
    EXPECT_EQ(parser.GetDisplayFormats().size(), 89);
    EXPECT_EQ(parser.GetDisplayFormats().first(), QStringLiteral("Auto Detect"));
}

} // namespace tessaline::test
