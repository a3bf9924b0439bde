// Number texts: format detection, rewriting into plain notation and the rules of numeric columns.
// What a column takes is a plain number, and an integer column and a decimal column agree on every
// whole number they both take.
#include "FuzzSupport.h"
#include "base/UException.h"
#include "engine/UNumberFormatParser.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <optional>

using namespace tessaline;

namespace {

// A plain number without exponent as one text per value: no "+", no leading zeros, no trailing
// fraction zeros, no "-0".
QString Canonical(QString text) {
    const bool negative = text.startsWith(u'-');
    if (negative || text.startsWith(u'+'))
        text.remove(0, 1);
    qsizetype point = text.indexOf(u'.');
    QString integer = point < 0 ? text : text.left(point);
    QString fraction = point < 0 ? QString() : text.mid(point + 1);
    while (integer.startsWith(u'0'))
        integer.remove(0, 1);
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    if (integer.isEmpty())
        integer = QStringLiteral("0");
    QString result = integer;
    if (!fraction.isEmpty())
        result += u'.' + fraction;
    if (negative && result != u"0")
        result.prepend(u'-');
    return result;
}

std::optional<TColumnNumber> ReadAs(TFieldType type, const QString &value, const QString &number) {
    try {
        return TNumberRule(type).Read(value, number);
    } catch (const Exception &) {
        return std::nullopt;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzedDataProvider input(data, size);
    const bool decimalComma = input.ConsumeBool();
    const QString value = QString::fromStdString(input.ConsumeRemainingBytesAsString());
    const TNumberFormatParser parser(decimalComma ? QLatin1Char(',') : QLatin1Char('.'));

    const TNumberFormat format = parser.Detect(value);
    QString number;
    try {
        number = parser.Normalize(value, format, QStringLiteral("DB"));
        if (parser.Normalize(value, format, QStringLiteral("SQL")) != number)
            fuzz::Fail("parameters and statements take different texts", number);
    } catch (const Exception &) {
        return 0;
    }

    const std::optional<TColumnNumber> large = ReadAs(ftLargeint, value, number);
    const std::optional<TColumnNumber> decimal = ReadAs(ftFMTBcd, value, number);
    const std::optional<TColumnNumber> real = ReadAs(ftFloat, value, number);
    for (const std::optional<TColumnNumber> &taken : {large, decimal, real}) {
        if (taken && !IsPlainNumber(taken->Text))
            fuzz::Fail("a column takes a text that is no plain number", value, taken->Text);
    }
    if (large) {
        // The text as given when it is an integer's ("-0" too), else the value's own.
        bool whole = false;
        if (large->Text.toLongLong(&whole) != large->Integer || !whole)
            fuzz::Fail("an integer's text is not its value", QString::number(large->Integer), large->Text);
        if (!decimal)
            fuzz::Fail("a decimal column refuses a whole number", number);
    }
    if (decimal) {
        if (decimal->Text.contains(u'e') || decimal->Text.contains(u'E'))
            fuzz::Fail("a decimal keeps its exponent", number, decimal->Text);
        const QString canonical = Canonical(decimal->Text);
        if (large && canonical != QString::number(large->Integer))
            fuzz::Fail("integer and decimal columns read another number", QString::number(large->Integer),
                       canonical);
        // A whole number within 64 bits is an integer column's too.
        bool fits = false;
        canonical.toLongLong(&fits);
        if (fits && !large)
            fuzz::Fail("an integer column refuses a whole number", canonical);
    }
    if (real && !decimal)
        fuzz::Fail("a decimal column refuses a floating number", number);
    // Narrower integer columns take a subset.
    for (const TFieldType type : {ftShortint, ftSmallint, ftWord, ftInteger}) {
        const std::optional<TColumnNumber> narrow = ReadAs(type, value, number);
        if (narrow && (!large || narrow->Integer != large->Integer))
            fuzz::Fail("a narrow integer column reads another number", number, narrow->Text);
    }
    return 0;
}
