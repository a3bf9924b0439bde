/*
 * Table-driven checks of the string helpers. They cover splitting and line splitting, dequoting,
 * shortening in the middle, text around markers, counting, padding, nearest-key suggestions and
 * boolean conversion in two text forms. Q converts the tables' UTF-8 literals, so non-ASCII cases
 * such as the no-break space are read correctly.
 */
#include "base/UStrUtils.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace tessaline;

namespace {

struct TSplitCase {
    const char *text;
    const char *separator;
    QStringList expected;
};

struct TDequoteCase {
    const char *text;
    char16_t quote;
    const char *expected;
};

QString Q(const char *text) {
    return QString::fromUtf8(text);
}

} // namespace

// SplitString trims the whole text and then cuts it at every separator. Empty text gives one empty
// item, and leading, trailing or doubled separators give empty items. An empty separator returns
// the text whole. The overload that fills a list clears it first.
TEST(StrUtils, SplitStringTrimsTheTextAndAlwaysKeepsTheRemainder) {
    const TSplitCase cases[] = {
        {" a|b|c ", "|", {"a", "b", "c"}},
        {"", "|", {""}},
        {"a;", ";", {"a", ""}},
        {";a", ";", {"", "a"}},
        {"a;;b", ";", {"a", "", "b"}},
        {"a | b", "|", {"a ", " b"}}, // only the whole text is trimmed, not the items
        {"t1<>t2<>t3", "<>", {"t1", "t2", "t3"}},
        {"\t x \r\n", ";", {"x"}},
        {"a;b", "", {"a;b"}},
        {"\u00a0a\u00a0", ";", {"\u00a0a\u00a0"}}, // a no-break blank is content
    };
    for (const TSplitCase &c : cases) {
        EXPECT_EQ(SplitString(Q(c.text), Q(c.separator)), c.expected) << c.text;
    }
    QStringList list{QStringLiteral("old")};
    SplitString(QStringLiteral("x|y"), QStringLiteral("|"), list);
    EXPECT_EQ(list, (QStringList{"x", "y"})) << "the list is cleared first";
}

// DequoteString removes a leading and a trailing quote character independently and turns each
// doubled quote inside into one. For example, "a""b" gives a"b, and a lone quote gives an empty
// text. Only the given character counts, so '[' is not paired with ']'.
TEST(StrUtils, DequoteString) {
    const TDequoteCase cases[] = {
        {"\"abc\"", u'"', "abc"},
        {"\"a\"\"b\"", u'"', "a\"b"},
        {"\"abc", u'"', "abc"},
        {"abc\"", u'"', "abc"},
        {"abc", u'"', "abc"},
        {"\"\"", u'"', ""},
        {"''", u'\'', ""},
        {"\"\"\"\"\"\"", u'"', ""}, // dequotes to the bare pair
        {"\"\"\"\"", u'"', "\""},
        {"\"", u'"', ""},
        {"", u'"', ""},
        {"'it''s'", u'\'', "it's"},
        {"\"abc\"", u'\'', "\"abc\""},
        {"[dbo]", u'[', "dbo]"},
    };
    for (const TDequoteCase &c : cases) {
        EXPECT_EQ(DequoteString(Q(c.text), QChar(c.quote)), Q(c.expected)) << c.text;
    }
}

// When the text is longer than the maximum, the first head and last tail characters are joined by
// a 12-character marker. That gives 5 + 12 + 5 = 22 characters here, more than the maximum of 20.
// With a head of 0, only the marker and the tail remain.
TEST(StrUtils, AbbreviateMiddle) {
    const QString thirty = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123");
    const QString shortened = AbbreviateMiddle(thirty, 20, 5, 5);
    EXPECT_EQ(shortened, QStringLiteral("abcde   ......   z0123"));
    EXPECT_EQ(shortened.size(), 22);
    EXPECT_EQ(AbbreviateMiddle(thirty, 30, 5, 5), thirty) << "not longer than the maximum";
    EXPECT_EQ(AbbreviateMiddle(thirty, 29, 0, 3), QStringLiteral("   ......   123"));
}

TEST(StrUtils, MarkersCountsAndPieces) {
    EXPECT_EQ(TextAfter(QStringLiteral("key=a=b"), QStringLiteral("=")), QStringLiteral("a=b"));
    EXPECT_EQ(TextBefore(QStringLiteral("key=a=b"), QStringLiteral("=")), QStringLiteral("key"));
    EXPECT_EQ(TextAfter(QStringLiteral("abc"), QStringLiteral("x")), QString());
    EXPECT_EQ(TextBefore(QStringLiteral("abc"), QStringLiteral("x")), QString());
    EXPECT_EQ(TextBetween(QStringLiteral("f(x, y) + g(z)"), QStringLiteral("("), QStringLiteral(")")),
              QStringLiteral("x, y"));
    EXPECT_EQ(TextBetween(QStringLiteral("(x"), QStringLiteral("("), QStringLiteral(")")), QString());

    // The pattern comes first. Matches do not overlap, so "aa" is found twice in "aaaaa", and an
    // empty pattern counts 0.
    EXPECT_EQ(CountOccurrences(QStringLiteral("aa"), QStringLiteral("aaaaa")), 2) << "non-overlapping";
    EXPECT_EQ(CountOccurrences(QStringLiteral("|"), QStringLiteral("a|b|c")), 2);
    EXPECT_EQ(CountOccurrences(QString(), QStringLiteral("abc")), 0);

    // Each byte becomes two upper-case hex digits, including a leading zero.
    EXPECT_EQ(BytesToHex(QByteArray("\x00\x0f\xa5\xff", 4)), QStringLiteral("000FA5FF"));
    EXPECT_EQ(PadLeft(QStringLiteral("7"), 3, u'0'), QStringLiteral("007"));
    // PadLeft never cuts a text longer than the width.
    EXPECT_EQ(PadLeft(QStringLiteral("1234"), 3, u'0'), QStringLiteral("1234"));
    // Each CR and each LF becomes one blank, so CR LF gives two blanks.
    EXPECT_EQ(LineBreaksToBlanks(QStringLiteral("a\r\nb\nc\rd")), QStringLiteral("a  b c d"));
    EXPECT_EQ(RightChars(QStringLiteral("abcdef"), 2), QStringLiteral("ef"));
    // RightChars and DropRightChars clamp the count to the text's length.
    EXPECT_EQ(RightChars(QStringLiteral("ab"), 5), QStringLiteral("ab"));
    EXPECT_EQ(DropRightChars(QStringLiteral("abcdef"), 2), QStringLiteral("abcd"));
    EXPECT_EQ(DropRightChars(QStringLiteral("ab"), 5), QString());
    // DropTrailingChar removes the character only when the text ends with it; empty text stays
    // empty.
    EXPECT_EQ(DropTrailingChar(QStringLiteral("a,b,"), u','), QStringLiteral("a,b"));
    EXPECT_EQ(DropTrailingChar(QStringLiteral("a,b"), u','), QStringLiteral("a,b"));
    EXPECT_EQ(DropTrailingChar(QString(), u','), QString());
}

// CR LF, LF and CR each end one line. A final line end adds no empty line, empty text gives no
// lines, and a lone "\n" gives one empty line.
TEST(StrUtils, SplitLinesAcceptsEveryLineEnd) {
    EXPECT_EQ(SplitLines(QStringLiteral("a\r\nb\nc\rd")), (QStringList{"a", "b", "c", "d"}));
    EXPECT_EQ(SplitLines(QStringLiteral("a\r\n\r\nb\r\n")), (QStringList{"a", "", "b"}));
    EXPECT_EQ(SplitLines(QStringLiteral("\n")), (QStringList{""}));
    EXPECT_TRUE(SplitLines(QString()).isEmpty());
}

// Small slips are forgiven, such as a missing, extra or swapped letter in any case: "SESSOIN"
// gives session and "log_file" gives logfile. A text as short as "sq" gets no suggestion even
// though it is one letter from sql, and "sessions_all" is too far from any key.
TEST(StrUtils, NearestTextForgivesSlipsOfTheKeyboardOnly) {
    const QStringList keys{"session", "sql", "source_sql", "logfile", "pg_server", "server"};
    const struct {
        const char *text;
        const char *expected;
    } cases[] = {
        {"sesion", "session"},
        {"SESSOIN", "session"},
        {"logfle", "logfile"},
        {"log_file", "logfile"},
        {"pg_sever", "pg_server"},
        {"source_sq", "source_sql"},
        {"sq", ""},
        {"colour", ""},
        {"s", ""},
        {"sessions_all", ""},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NearestText(QString::fromUtf8(c.text), keys), QString::fromUtf8(c.expected)) << c.text;
}

// The INI form writes 1 and 0, while the composite form writes -1 and 0. TextToBool trims, reads
// any nonzero integer as true and accepts true and false in any case. Anything else, including
// empty text, "yes" and "1.5", gives the default.
TEST(StrUtils, BooleanTexts) {
    EXPECT_EQ(BoolToIniText(true), QStringLiteral("1"));
    EXPECT_EQ(BoolToIniText(false), QStringLiteral("0"));
    EXPECT_EQ(BoolToCompositeText(true), QStringLiteral("-1"));
    EXPECT_EQ(BoolToCompositeText(false), QStringLiteral("0"));

    const struct {
        const char *text;
        bool defaultValue;
        bool expected;
    } cases[] = {
        {"1", false, true},     {"-1", false, true},     {"2", false, true}, {"TRUE", false, true},
        {"True", false, true},  {" true ", false, true}, {"0", true, false}, {"false", true, false},
        {"FALSE", true, false}, {"", true, true},        {"", false, false}, {"yes", true, true},
        {"yes", false, false},  {"1.5", false, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(TextToBool(Q(c.text), c.defaultValue), c.expected)
            << c.text << " default " << c.defaultValue;
    }
}
