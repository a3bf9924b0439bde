/*
 * Tests how TNumberFormatParser recognises the layout of a number text and rewrites it as a plain
 * number. ExpectNumbers gives each text to Detect and then passes the detected format back to
 * Normalize for both targets, so one case checks recognition and conversion together. The later
 * tests give Normalize a format chosen for an earlier value. They also check the enumeration's
 * order and names.
 */
#include "engine/UNumberFormatParser.h"

#include "EngineTestSupport.h"
#include "base/UException.h"

#include <gtest/gtest.h>

using namespace tessaline;
using namespace tessaline::test;

namespace {

// One case: the source text, the format Detect must report for it, and the text Normalize must
// give back.
struct TNumberCase {
    const char *text;
    TNumberFormat format;
    const char *normalized;
};

// Both targets give the plain notation: a statement cannot hold a decimal comma either.
void ExpectNumbers(QChar decimalSeparator, const std::vector<TNumberCase> &cases) {
    // The parser is built with the user's decimal separator, which decides how a lone comma before
    // three digits is read, as the two tests below show.
    const TNumberFormatParser parser(decimalSeparator);
    for (const TNumberCase &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const TNumberFormat format = parser.Detect(text);
        EXPECT_EQ(NumberFormatName(format), NumberFormatName(c.format)) << c.text;
        for (const char *target : {"DB", "SQL"}) {
            EXPECT_EQ(parser.Normalize(text, format, QString::fromLatin1(target)),
                      QString::fromUtf8(c.normalized))
                << c.text << " for " << target;
        }
    }
}

} // namespace

// With a decimal point, a trailing minus moves to the front ("12,5-" gives -12.5), and quotes and
// outer spaces are dropped. Upper-case hex letters make a hex value: "1E5" is 1*256+14*16+5 = 485,
// and sixteen Fs fill 64 bits and read as -1. Lower-case "ff" stays plain text.
TEST(NumberFormatParser, NumbersAreRecognisedAndWrittenPlainWithADecimalPoint) {
    ExpectNumbers(u'.', {
                            {"1,5", nfNethedland, "1.5"},
                            {"1.234,56", nfNethedland, "1234.56"},
                            {"12,5-", nfNethedland, "-12.5"},
                            {"12-", nfNethedland, "-12"},
                            {"-", nfNethedland, "-"},
                            {"0,123", nfNethedland, "0.123"},
                            // Three digits after one comma are thousands for this user.
                            {"1,234", nfNormal, "1234"},
                            {"1,234,567", nfNormal, "1234567"},
                            // Dots after the comma make it a thousands comma.
                            {"1,234.50", nfNormal, "1234.50"},
                            {"1,234,567.5", nfNormal, "1234567.5"},
                            {"-12.5", nfNormal, "-12.5"},
                            {"1.5E3", nfNormal, "1.5E3"},
                            {"'12.5'", nfNormal, "12.5"},
                            {"\"12.5\"", nfNormal, "12.5"},
                            {" 7 ", nfNormal, "7"},
                            {"yes", nfBoolean, "1"},
                            {" No ", nfBoolean, "0"},
                            {"TRUE", nfBoolean, "1"},
                            {"n", nfBoolean, "0"},
                            {"\u662F", nfBoolean, "1"},
                            {"\u5426", nfBoolean, "0"},
                            {"FF", nfHex, "255"},
                            {"1E5", nfHex, "485"},
                            {"FFFFFFFFFFFFFFFF", nfHex, "-1"},
                            {"ff", nfNormal, "ff"},
                            {"$12.50", nfDollar, "12.50"},
                            {"US$12.50", nfDollar, "12.50"},
                            {"$1,234.50", nfDollar, "1234.50"},
                            {"NumberLong(42)", nfNumberLong, "42"},
                            {"NumberLong(\"9007199254740993\")", nfNumberLong, "9007199254740993"},
                            {"NumberInt(7)", nfNumberInt, "7"},
                        });
}

// With a decimal comma, a single comma before three digits is a decimal one, yet two commas, or a
// comma followed by a dot, still mark thousands.
TEST(NumberFormatParser, AUserWithDecimalCommasReadsThreeDigitsAfterACommaAsDecimals) {
    ExpectNumbers(u',', {
                            {"1,234", nfNethedland, "1.234"},
                            {"1.234,56", nfNethedland, "1234.56"},
                            {"1,5", nfNethedland, "1.5"},
                            {"1,234,567", nfNormal, "1234567"},
                            {"1.5", nfNormal, "1.5"},
                            {"1,234.5", nfNormal, "1234.5"},
                            {"12,5-", nfNethedland, "-12.5"},
                        });
}

// Normalize follows the format it is given, not the value's own look. "7" under nfNumberLong and
// "12" under nfDollar pass through, and an unknown word under nfBoolean gives 0. nfHex throws for
// a dot or for seventeen digits, naming the text with a "$" in front.
TEST(NumberFormatParser, LaterValuesOfAColumnAreReadInTheFormatOfItsFirst) {
    const TNumberFormatParser parser(u'.');
    EXPECT_EQ(parser.Normalize(QStringLiteral("1.234,5"), nfNethedland, QStringLiteral("DB")),
              QStringLiteral("1234.5"));
    EXPECT_EQ(parser.Normalize(QStringLiteral("7"), nfNumberLong, QStringLiteral("DB")), QStringLiteral("7"));
    EXPECT_EQ(parser.Normalize(QStringLiteral("12"), nfDollar, QStringLiteral("DB")), QStringLiteral("12"));
    EXPECT_EQ(parser.Normalize(QStringLiteral("maybe"), nfBoolean, QStringLiteral("DB")),
              QStringLiteral("0"));
    EXPECT_EQ(MessageOf([&] { parser.Normalize(QStringLiteral("12.5"), nfHex, QStringLiteral("DB")); }),
              QStringLiteral("'$12.5' is not a valid integer value"));
    EXPECT_EQ(MessageOf([&] {
                  parser.Normalize(QStringLiteral("FFFFFFFFFFFFFFFFF"), nfHex, QStringLiteral("SQL"));
              }),
              QStringLiteral("'$FFFFFFFFFFFFFFFFF' is not a valid integer value"));
}

TEST(NumberFormatParser, FormatNamesFollowTheEnumeration) {
    const std::vector<std::pair<TNumberFormat, const char *>> names = {
        {nfUndefined, "nfUndefined"},   {nfNethedland, "nfNethedland"},
        {nfBoolean, "nfBoolean"},       {nfHex, "nfHex"},
        {nfDollar, "nfDollar"},         {nfNumberInt, "nfNumberInt"},
        {nfNumberLong, "nfNumberLong"}, {nfNormal, "nfNormal"},
    };
    // Each enumerator's integer value must equal its place in the list, from nfUndefined at 0 up
    // to nfNormal at 7, and NumberFormatName must return its spelling.
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
        EXPECT_EQ(static_cast<int>(names[i].first), i);
        EXPECT_EQ(NumberFormatName(names[i].first), QString::fromLatin1(names[i].second));
    }
}
