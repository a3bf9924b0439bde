/*
 * Tests the Oracle script text helpers by building each expression and reading it back with
 * EvaluateExpression, which must return the original value. AppendTextExpression and
 * AppendRawExpression turn texts and raw bytes into SQL expressions that must fit SQL*Plus lines
 * and Oracle's literal size. FormForValue picks a large-object form only when a literal cannot
 * hold the value. TOracleColumnLimits::Of reads a column type text into limits, and its TextFault
 * and NumberFault report values that do not fit as ORA- messages. DateYearFault refuses years
 * before the calendar's first year.
 */
#include "kinds/oracle/UOracleScriptText.h"

#include "OracleScriptReading.h"

#include <gtest/gtest.h>

using namespace tessaline;
using namespace tessaline::test;

namespace {

//! Every line of the text within SQL*Plus's limit, in UTF-8 bytes.
void ExpectShortLines(const QString &text) {
    // Each output line is measured on its own, so one long line fails even when the others are
    // short; only failing lines are printed, cut to 60 characters.
    for (const QString &line : text.split(u'\n'))
        EXPECT_LE(Utf8Length(line), SqlPlusLineLimit) << qPrintable(line.left(60));
}

// A zero or negative count gives an empty string.
QString Repeated(const QString &piece, int times) {
    QString text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

} // namespace

// Each case goes through up to four checks: the exact text when one is given, the read-back, the
// line lengths and the byte size of every token.
TEST(OracleScriptText, TextExpressionsReadBackUnchangedOnShortLines) {
    // Control characters, NUL among them, have no pinned output here; only the read-back, line and
    // token checks hold them.
    const QString binaryish = QString(QChar(0)) + QChar(1) + QStringLiteral("x") + QChar(31);
    const struct {
        QString value;
        TOracleTextForm form;
        QString expected; // empty: only the round trip is checked
    } cases[] = {
        {"", TOracleTextForm::Char, "''"},
        {"O'Neil & Sons / 50%", TOracleTextForm::Char, "'O''Neil & Sons / 50%'"},
        {"a\r\nb", TOracleTextForm::Char, "'a'||CHR(13)||CHR(10)||'b'"},
        {"Ωμέγα", TOracleTextForm::NChar, "N'Ωμέγα'"},
        {"x\ny", TOracleTextForm::NClob, "TO_NCLOB(N'x')||TO_NCLOB(NCHR(10))||TO_NCLOB(N'y')"},
        {"tab\tstays", TOracleTextForm::Char, "'tab\tstays'"},
        // A line that would end a statement or a block in SQL*Plus never stands alone.
        {"end;\n/\n.\n", TOracleTextForm::Char, "'end;'||CHR(10)||'/'||CHR(10)||'.'||CHR(10)"},
        {binaryish, TOracleTextForm::Char, ""},
        {Repeated(QStringLiteral("ab'c\n"), 2000), TOracleTextForm::Char, ""},
        {Repeated(QStringLiteral("猫"), 10000), TOracleTextForm::Clob, ""},
        {Repeated(QStringLiteral("😀"), 3000), TOracleTextForm::NClob, ""},
    };
    for (const auto &c : cases) {
        QString out;
        AppendTextExpression(out, c.value, c.form);
        if (!c.expected.isEmpty())
            EXPECT_EQ(out, c.expected);
        // The read-back is the main rule: however a value is split into pieces or CHR/NCHR calls,
        // evaluating the pieces must give the value back character for character.
        EXPECT_EQ(EvaluateExpression(out), c.value) << qPrintable(out.left(80));
        ExpectShortLines(out);
        // No piece of a literal outgrows what Oracle takes in one literal.
        for (const QStringView token : ExpressionTokens(out))
            EXPECT_LE(Utf8Length(token), 4000);
    }
}

// A Clob or NClob form falls back to the plain form while the value fits one literal: 4000 ASCII
// letters stay Char, 4001 become Clob.
TEST(OracleScriptText, LargeObjectsUseTheirFunctionsOnlyBeyondALiteral) {
    const QString fits = Repeated(QStringLiteral("a"), 4000);
    const QString over = fits + u'a';
    EXPECT_EQ(FormForValue(TOracleTextForm::Clob, fits), TOracleTextForm::Char);
    EXPECT_EQ(FormForValue(TOracleTextForm::Clob, over), TOracleTextForm::Clob);
    // 1,500 three-byte characters pass 4,000 bytes.
    EXPECT_EQ(FormForValue(TOracleTextForm::Clob, Repeated(QStringLiteral("猫"), 1500)),
              TOracleTextForm::Clob);
    // For ASCII letters the national limit lies between 2000 and 2001: 2000 letters give NChar,
    // 2001 give NClob.
    EXPECT_EQ(FormForValue(TOracleTextForm::NClob, Repeated(QStringLiteral("a"), 2000)),
              TOracleTextForm::NChar);
    EXPECT_EQ(FormForValue(TOracleTextForm::NClob, Repeated(QStringLiteral("a"), 2001)),
              TOracleTextForm::NClob);
    // Only the large-object forms change; a Char request stays Char even past the literal's size.
    EXPECT_EQ(FormForValue(TOracleTextForm::Char, over), TOracleTextForm::Char);
}

// Raw bytes travel as QChars 0 to 255, one byte each; 5000 of them cycle through every byte value
// almost twenty times.
TEST(OracleScriptText, RawBytesAsHexPiecesOnShortLines) {
    QString bytes;
    for (int i = 0; i < 5000; ++i)
        bytes += QChar(i % 256);
    QString out;
    AppendRawExpression(out, bytes);
    EXPECT_EQ(EvaluateExpression(out), bytes);
    ExpectShortLines(out);
    // Two upper-case hex digits per byte: 0, 255 and 16 give "00", "FF" and "10".
    EXPECT_EQ(HexText(QString(QChar(0)) + QChar(255) + QChar(16)), "00FF10");
    out.clear();
    // An empty value still yields a hextoraw call with an empty literal, not an empty expression.
    AppendRawExpression(out, QString());
    EXPECT_EQ(out, "hextoraw('')");
}

// A field of -1 means the type sets no limit of that kind. Type names are matched without regard
// to case. A bare char means one byte. nvarchar2 counts characters. integer reads as precision 38,
// while a bare number has no precision.
TEST(OracleScriptText, ColumnLimitsOfTypeTexts) {
    const struct {
        QString type;
        int maxBytes;
        int maxChars;
        int precision;
        int scale;
        bool isNumber;
    } cases[] = {
        {"varchar2(50)", 50, -1, -1, 0, false},
        {"VARCHAR2(20 CHAR)", -1, 20, -1, 0, false},
        {"varchar2(20 byte)", 20, -1, -1, 0, false},
        {"char", 1, -1, -1, 0, false},
        {"nvarchar2(255)", -1, 255, -1, 0, false},
        {"raw(16)", 16, -1, -1, 0, false},
        {"number", -1, -1, -1, 0, true},
        {"number(18,2)", -1, -1, 18, 2, true},
        {"number(10)", -1, -1, 10, 0, true},
        {"integer", -1, -1, 38, 0, true},
        {"clob", -1, -1, -1, 0, false},
        {"timestamp(6) with time zone", -1, -1, -1, 0, false},
    };
    for (const auto &c : cases) {
        const TOracleColumnLimits limits = TOracleColumnLimits::Of(c.type);
        EXPECT_EQ(limits.MaxBytes, c.maxBytes) << qPrintable(c.type);
        EXPECT_EQ(limits.MaxChars, c.maxChars) << qPrintable(c.type);
        EXPECT_EQ(limits.Precision, c.precision) << qPrintable(c.type);
        EXPECT_EQ(limits.Scale, c.scale) << qPrintable(c.type);
        EXPECT_EQ(limits.IsNumber, c.isNumber) << qPrintable(c.type);
    }
}

// Any refusal must be an ORA-12899 message, the one for a value too large for its column.
TEST(OracleScriptText, TextsThatDoNotFitTheirColumn) {
    const struct {
        QString type;
        QString value;
        bool fits;
    } cases[] = {
        {"varchar2(5)", "abcde", true},
        {"varchar2(5)", "abcdef", false},
        // Bytes in AL32UTF8: five characters of two bytes each.
        {"varchar2(5)", "ééééé", false},
        {"varchar2(5 char)", "ééééé", true},
        {"nvarchar2(3)", "日本語", true},
        {"nvarchar2(3)", "日本語!", false},
        // A character outside the first plane: four bytes, one character, two national characters.
        {"varchar2(4)", "😀", true},
        {"varchar2(3)", "😀", false},
        {"varchar2(2 char)", "😀😀", true},
        {"nvarchar2(4)", "😀😀", true},
        {"nvarchar2(3)", "😀😀", false},
        {"clob", QString(100000, u'x'), true},
    };
    for (const auto &c : cases) {
        // The false argument counts the value as text; the raw cases below pass true and count one
        // byte per character.
        const QString fault = TOracleColumnLimits::Of(c.type).TextFault(c.value, false);
        EXPECT_EQ(fault.isEmpty(), c.fits) << qPrintable(c.type + u' ' + c.value.left(20));
        if (!c.fits)
            EXPECT_TRUE(fault.startsWith(QLatin1String("ORA-12899"))) << qPrintable(fault);
    }
    // Raw values count their bytes, one per character.
    EXPECT_TRUE(TOracleColumnLimits::Of("raw(2)").TextFault(QString(2, QChar(255)), true).isEmpty());
    EXPECT_FALSE(TOracleColumnLimits::Of("raw(2)").TextFault(QString(3, QChar(255)), true).isEmpty());
}

// NumberFault reports ORA-01438 for more significant digits than the precision allows and
// ORA-01426 for a magnitude beyond Oracle's range. A column type that is not a number reports
// nothing.
TEST(OracleScriptText, NumbersBeyondTheirPrecision) {
    const QString digits38 = QStringLiteral("12345678901234567890123456789012345678");
    const struct {
        QString type;
        QString number;
        QString error; // empty: it fits
    } cases[] = {
        {"number", digits38, ""},
        {"number", digits38 + "9", "ORA-01438"},
        {"number", "-0." + digits38 + "9", "ORA-01438"},
        // Zeros around the digits are no precision: 1E+40 is one digit.
        {"number", "1" + QString(40, u'0'), ""},
        {"number", "0.000000000000000000000000000000000000000000001", ""},
        {"number", "1e126", "ORA-01426"},
        {"number", "1.5E+40", ""},
        {"number(5,2)", "999.99", ""},
        {"number(5,2)", "1000", "ORA-01438"},
        {"number(5,2)", "-12.345", ""},
        {"number(10)", "12345678901", "ORA-01438"},
        {"integer", digits38, ""},
        {"varchar2(10)", digits38 + "9", ""},
    };
    for (const auto &c : cases) {
        // In number(5,2), 999.99 uses the three integer digits allowed, so 1000 needs a fourth and
        // is refused. -12.345 has only two integer digits and passes despite its third decimal.
        const QString fault = TOracleColumnLimits::Of(c.type).NumberFault(c.number);
        if (c.error.isEmpty())
            EXPECT_TRUE(fault.isEmpty()) << qPrintable(c.type + u' ' + c.number + u' ' + fault);
        else
            EXPECT_TRUE(fault.startsWith(c.error)) << qPrintable(c.type + u' ' + c.number + u' ' + fault);
    }
}

// The cases bound the accepted range: -4712 passes and -4713 is refused, also when written as 4713
// BC. A year in a text that is no date, as in "Conference 2024", is not refused.
TEST(OracleScriptText, YearsBeforeOraclesCalendar) {
    const struct {
        QString value;
        bool refused;
    } cases[] = {
        {"2024-02-29 10:00:00.123", false},
        {"-4712-01-01", false},
        {"-4713-01-01", true},
        {"-10000-06-30 12:00:00", true},
        {"4713-01-01 BC", true},
        {"01/01/4712 B.C.", false},
        {"0001-01-01", false},
        {"Conference 2024", false},
    };
    for (const auto &c : cases) {
        // A refusal must be an ORA-01841 message; an accepted value gives an empty string.
        const QString fault = DateYearFault(c.value);
        EXPECT_EQ(!fault.isEmpty(), c.refused) << qPrintable(c.value);
        if (c.refused)
            EXPECT_TRUE(fault.startsWith(QLatin1String("ORA-01841"))) << qPrintable(fault);
    }
}
