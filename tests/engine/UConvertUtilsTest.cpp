/*
 * Checks the engine's conversion helpers against tables of expected results, covering field-type
 * kinds, words meaning no value, canonical date and number text, platform date-time patterns,
 * elapsed-time text and file-name placeholders. Most tests keep one input value or one list of
 * cases and loop over it. Each failing expectation carries the case that broke it, through
 * SCOPED_TRACE or a streamed message. The tests share no state, and none of them depends on
 * another having run first.
 */
#include "engine/UConvertUtils.h"

#include "EngineTestSupport.h"

#include <cstring>
#include <gtest/gtest.h>

using namespace tessaline;
using namespace tessaline::test;

TEST(ConvertUtils, FieldTypesFallIntoDateNumericAndLargeObjectKinds) {
    // Each row gives the expected answer of four predicates for one type; the lob answer is not
    // stored but derived at 97. Neighbours differ on purpose: ftBytes is no binary lob while
    // ftVarBytes is, and ftBoolean, ftGuid and ftUnknown fall in no kind.
    struct TCase {
        TFieldType type;
        bool binaryLob, memo, dateTime, numeric;
    };
    const std::vector<TCase> cases = {
        {ftString, false, false, false, false},   {ftWideString, false, false, false, false},
        {ftBytes, false, false, false, false},    {ftVarBytes, true, false, false, false},
        {ftBlob, true, false, false, false},      {ftGraphic, true, false, false, false},
        {ftOraBlob, true, false, false, false},   {ftMemo, false, true, false, false},
        {ftFmtMemo, false, true, false, false},   {ftOraClob, false, true, false, false},
        {ftWideMemo, false, true, false, false},  {ftDate, false, false, true, false},
        {ftTime, false, false, true, false},      {ftDateTime, false, false, true, false},
        {ftTimeStamp, false, false, true, false}, {ftTimeStampOffset, false, false, true, false},
        {ftSmallint, false, false, false, true},  {ftInteger, false, false, false, true},
        {ftWord, false, false, false, true},      {ftFloat, false, false, false, true},
        {ftCurrency, false, false, false, true},  {ftBCD, false, false, false, true},
        {ftFMTBcd, false, false, false, true},    {ftAutoInc, false, false, false, true},
        {ftLargeint, false, false, false, true},  {ftShortint, false, false, false, true},
        {ftSingle, false, false, false, true},    {ftBoolean, false, false, false, false},
        {ftGuid, false, false, false, false},     {ftUnknown, false, false, false, false},
    };
    for (const TCase &c : cases) {
        // Without the trace, a failure inside the loop would not say which of the thirty types
        // broke.
        SCOPED_TRACE(FieldTypeName(c.type).toStdString());
        EXPECT_EQ(IsBinaryLobType(c.type), c.binaryLob);
        EXPECT_EQ(IsMemoType(c.type), c.memo);
        // IsLobType must be exactly the union of the binary and memo kinds, so a type added to one
        // predicate and forgotten in the other shows up here.
        EXPECT_EQ(IsLobType(c.type), c.binaryLob || c.memo);
        EXPECT_EQ(IsDateTimeType(c.type), c.dateTime);
        EXPECT_EQ(IsNumericType(c.type), c.numeric);
    }
}

TEST(ConvertUtils, WordsThatStandForNoValue) {
    // Only the exact lowercase words match: "NULL", "Null", a leading space, empty text and "nil"
    // are all rejected below.
    for (const char *text : {"null", "(null)"})
        EXPECT_TRUE(IsNullWord(QString::fromLatin1(text))) << text;
    for (const char *text : {"NULL", "Null", " null", "", "nil"})
        EXPECT_FALSE(IsNullWord(QString::fromLatin1(text))) << text;
    // Empty text, one or two dashes and N/A in either case count as an empty number; three dashes,
    // a space, "NA" and "null" do not.
    for (const char *text : {"", "-", "--", "N/A", "n/a"})
        EXPECT_TRUE(IsEmptyNumberText(QString::fromLatin1(text))) << text;
    for (const char *text : {"0", "---", " ", "NA", "null"})
        EXPECT_FALSE(IsEmptyNumberText(QString::fromLatin1(text))) << text;
}

TEST(ConvertUtils, DateFieldsHaveOneCanonicalText) {
    // One stamp serves every row; the loop at 151 overwrites its fraction and offset on each pass,
    // so no row inherits them from the row before.
    TUniTimeStamp stamp;
    stamp.Year = 2020;
    stamp.Month = 1;
    stamp.Day = 2;
    stamp.Hour = 3;
    stamp.Minute = 4;
    stamp.Second = 5;
    struct TCase {
        TFieldType type;
        // A fraction is in nanoseconds, so 500000000 prints as ".5" and 5 prints as ".000000005".
        int fraction; // nanoseconds
        int offset;   // minutes
        const char *expected;
    };
    // Zero fractions differ by type: ftDateTime prints no fraction part, ftTimeStamp prints ".0".
    // An offset follows after a space, a positive one without a sign: 120 minutes gives "02:00"
    // and -330 gives "-05:30". ftString ignores the stamp and returns the text passed as third
    // argument.
    const std::vector<TCase> cases = {
        {ftDate, 0, 0, "2020-01-02"},
        {ftTime, 0, 0, "03:04:05"},
        {ftDateTime, 0, 0, "2020-01-02 03:04:05"},
        // Fractions of date-times and times are kept: dropping them would lose data.
        {ftDateTime, 500000000, 0, "2020-01-02 03:04:05.5"},
        {ftDateTime, 129000000, 0, "2020-01-02 03:04:05.129"},
        {ftTime, 250000000, 0, "03:04:05.25"},
        {ftTimeStamp, 500000000, 0, "2020-01-02 03:04:05.5"},
        {ftTimeStamp, 123456789, 0, "2020-01-02 03:04:05.123456789"},
        // Only fractions of 1, 2, 3, 6 and 9 digits have a layout: PostgreSQL's microseconds that
        // end in zero keep it.
        {ftTimeStamp, 640470000, 0, "2020-01-02 03:04:05.640470"},
        {ftDateTime, 123400000, 0, "2020-01-02 03:04:05.123400"},
        {ftTimeStamp, 123456780, 0, "2020-01-02 03:04:05.123456780"},
        // A fraction is a decimal fraction of the second: five nanoseconds are not half a second.
        {ftTimeStamp, 5, 0, "2020-01-02 03:04:05.000000005"},
        {ftTimeStamp, 0, 0, "2020-01-02 03:04:05.0"},
        {ftTimeStampOffset, 120000000, 120, "2020-01-02 03:04:05.12 02:00"},
        {ftTimeStampOffset, 0, -330, "2020-01-02 03:04:05.0 -05:30"},
        {ftTimeStampOffset, 0, -30, "2020-01-02 03:04:05.0 -00:30"},
        {ftString, 0, 0, "own text"},
    };
    for (const TCase &c : cases) {
        stamp.Fraction = c.fraction;
        // A zero offset counts as no offset, so HasOffset is set only on the two ftTimeStampOffset
        // rows with a nonzero offset.
        stamp.HasOffset = c.offset != 0;
        stamp.OffsetMinutes = c.offset;
        EXPECT_EQ(DateFieldToText(c.type, stamp, QStringLiteral("own text")), QString::fromLatin1(c.expected))
            << FieldTypeName(c.type).toStdString();
    }
}

// The year is padded to four digits ("0005") but a five-digit year is kept whole; seconds get two
// digits ("09"); 999999999 nanoseconds stay as written with no rounding into the next second, and
// 10 nanoseconds pad to "000000010".
TEST(ConvertUtils, DateFieldTextsPadEveryPartToItsWidth) {
    TUniTimeStamp stamp;
    stamp.Year = 5;
    stamp.Month = 12;
    stamp.Day = 31;
    stamp.Hour = 23;
    stamp.Minute = 59;
    stamp.Second = 9;
    stamp.Fraction = 999999999;
    EXPECT_EQ(DateFieldToText(ftTimeStamp, stamp, QString()),
              QStringLiteral("0005-12-31 23:59:09.999999999"));
    stamp.Year = 12345;
    stamp.Fraction = 10;
    EXPECT_EQ(DateFieldToText(ftTimeStamp, stamp, QString()),
              QStringLiteral("12345-12-31 23:59:09.000000010"));
}

// Numbers are read as QString::toDouble reads them, bit for bit, whatever way the text takes.
TEST(ConvertUtils, TextToDoubleAnswersAsToDouble) {
    // The texts probe signs, exponents, the subnormal and overflow edges, leading zeros, missing
    // digits, spaces, a comma, an underscore, hex, non-ASCII digits and a long integer.
    const char *const texts[] = {"0",
                                 "-0",
                                 "7",
                                 "-12.50",
                                 "589941.89",
                                 "0.1",
                                 "0.30000000000000004",
                                 "37621.0124225728",
                                 "123456789012345678901234567890",
                                 "9007199254740993",
                                 "2.2250738585072011e-308",
                                 "4.9e-324",
                                 "1e-400",
                                 "1.7976931348623157e308",
                                 "1e309",
                                 "1.5E+3",
                                 "1.5e-3",
                                 "007.50",
                                 "1.",
                                 ".5",
                                 "+1",
                                 "+-1",
                                 "--1",
                                 "1e",
                                 "1e+",
                                 "1.2.3",
                                 " 1",
                                 "1 ",
                                 "1,5",
                                 "1_000",
                                 "inf",
                                 "nan",
                                 "-",
                                 "",
                                 "0x10",
                                 "١٢",
                                 "99999999999999999999999999999999999999999999999999999999999999999999.5"};
    for (const char *text : texts) {
        const QString value = QString::fromUtf8(text);
        bool expectedOk = false;
        const double expected = value.toDouble(&expectedOk);
        // ok starts as the opposite of the expected flag, so TextToDouble must set it on every
        // path; leaving it untouched fails at 222.
        bool ok = !expectedOk;
        const double result = TextToDouble(value, ok);
        EXPECT_EQ(ok, expectedOk) << text;
        // memcmp compares bit patterns, so -0 must stay distinct from 0. The value is compared
        // only when both readings succeeded.
        if (ok && expectedOk)
            EXPECT_EQ(std::memcmp(&result, &expected, sizeof(double)), 0) << text;
    }
}

TEST(ConvertUtils, DateTimePatternsOfThePlatform) {
    const QDateTime at(QDate(2021, 3, 4), QTime(15, 6, 7, 89));
    // Letters match in either case; "mm" right after "hh" reads minutes ("hh:mm" gives "15:06");
    // single letters drop padding; "zzz" gives milliseconds "089"; an am/pm marker switches to
    // 12-hour time and keeps its own case; quoted text is copied as it stands.
    const std::vector<std::pair<const char *, const char *>> cases = {
        {"yyyy-mm-dd hh:nn:ss", "2021-03-04 15:06:07"},
        {"YYYY-MM-DD HH:NN:SS", "2021-03-04 15:06:07"},
        {"hh:mm", "15:06"},
        {"d/m/yy h:n:s.zzz", "4/3/21 15:6:7.089"},
        {"hh:nn am/pm", "03:06 pm"},
        {"HH:NN AM/PM", "03:06 PM"},
        {"yyyy-mm-dd\".000000\"", "2021-03-04.000000"},
        {"'at' hh", "at 15"},
    };
    for (const auto &[pattern, expected] : cases)
        EXPECT_EQ(FormatDateTimePattern(QString::fromLatin1(pattern), at), QString::fromLatin1(expected))
            << pattern;
    // The three fixed layouts use four-digit years and two-digit parts with a 24-hour clock.
    EXPECT_EQ(DateToText(at), QStringLiteral("2021-03-04"));
    EXPECT_EQ(TimeToText(at), QStringLiteral("15:06:07"));
    EXPECT_EQ(DateTimeToText(at), QStringLiteral("2021-03-04 15:06:07"));
}

TEST(ConvertUtils, ElapsedTimesAndEstimates) {
    // Milliseconds round to the nearest second: 59600 gives "00:01:00" and 3599999 gives
    // "01:00:00". Hours are not wrapped, so 360000000 gives "100:00:00".
    const std::vector<std::pair<qint64, const char *>> cases = {
        {0, "00:00:00"},       {1499, "00:00:01"},    {61000, "00:01:01"},      {59600, "00:01:00"},
        {3600000, "01:00:00"}, {3599999, "01:00:00"}, {360000000, "100:00:00"}, {3723400, "01:02:03"},
    };
    for (const auto &[ms, expected] : cases)
        EXPECT_EQ(FormatElapsed(ms), QString::fromLatin1(expected)) << ms;
    // Remaining time scales the elapsed time by the part still to do: with 25 of 100 done after
    // 10.0, the other 75 take 10.0 × 75 / 25 = 30.0. A finished run, no progress, or a zero total
    // all give 0.
    EXPECT_DOUBLE_EQ(EstimateRemaining(25, 100, 10.0), 30.0);
    EXPECT_DOUBLE_EQ(EstimateRemaining(100, 100, 10.0), 0.0);
    EXPECT_DOUBLE_EQ(EstimateRemaining(0, 100, 10.0), 0.0);
    EXPECT_DOUBLE_EQ(EstimateRemaining(5, 0, 10.0), 0.0);
}

TEST(ConvertUtils, DatePlaceholdersTakeOneReadingOfTheClock) {
    const QDateTime now(QDate(2021, 3, 4), QTime(5, 6, 7));
    // Tokens between '#' marks match in any case and all read the one time passed in: "#mm#" is
    // the month (03) and "#MI#" the minutes (06).
    EXPECT_EQ(ExpandDatePlaceholders(QStringLiteral("out_#YYYY##mm##Dd#_#hh##MI##ss#.sql"), now),
              QStringLiteral("out_20210304_050607.sql"));
    // A repeated token expands each time, while an unknown token such as "#xx#" stays in the text
    // unchanged.
    EXPECT_EQ(ExpandDatePlaceholders(QStringLiteral("#yyyy#-#yyyy# #xx#"), now),
              QStringLiteral("2021-2021 #xx#"));
    EXPECT_EQ(ExpandDatePlaceholders(QStringLiteral("plain.sql"), now), QStringLiteral("plain.sql"));
    // With no time given, the current clock is read; only the year is compared.
    const QString expanded = ExpandDatePlaceholders(QStringLiteral("#yyyy#"));
    EXPECT_EQ(expanded, QString::number(QDate::currentDate().year()));
}
