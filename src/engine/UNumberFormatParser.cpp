#include "engine/UNumberFormatParser.h"

#include "base/UException.h"
#include "base/UStrUtils.h"
#include "engine/UConvertUtils.h"

#include <array>
#include <cmath>
#include <limits>

#include <QLocale>

namespace tessaline {

namespace {

constexpr std::array<const char *, nfNormal + 1> NumberFormatNames = {
    "nfUndefined", "nfNethedland", "nfBoolean",    "nfHex",
    "nfDollar",    "nfNumberInt",  "nfNumberLong", "nfNormal",
};

bool IsBooleanWord(const QString &word) {
    static const QStringList Words = {
        QStringLiteral("true"), QStringLiteral("false"), QStringLiteral("y"),      QStringLiteral("n"),
        QStringLiteral("yes"),  QStringLiteral("no"),    QStringLiteral("\u662F"), QStringLiteral("\u5426"),
    };
    return Words.contains(word);
}

bool IsTrueWord(const QString &word) {
    return word == QLatin1String("true") || word == QLatin1String("y") || word == QLatin1String("yes") ||
           word == QStringLiteral("\u662F");
}

bool IsHexText(const QString &text) {
    bool letter = false;
    for (const QChar c : text) {
        if (u'A' <= c && c <= u'F')
            letter = true;
        else if (c < u'0' || c > u'9')
            return false;
    }
    return letter;
}

// The text after the marker, or the whole text when the marker is missing: a later value of a
// column may be written without the wrapper its first value had.
QString AfterMarker(const QString &text, const QString &marker) {
    const qsizetype at = text.indexOf(marker);
    return at < 0 ? text : text.mid(at + marker.size());
}

QString WithoutWrapper(const QString &text, const QString &wrapper) {
    QString result = AfterMarker(text, wrapper);
    if (result.endsWith(u')'))
        result.chop(1);
    return result;
}

// Where the parts of a number in plain notation stand in its text.
struct TNumberParts {
    bool Negative = false;
    qsizetype IntStart = 0;
    qsizetype IntEnd = 0;
    qsizetype FracStart = 0;
    qsizetype FracEnd = 0;
    bool HasExponent = false;
    qint64 Exponent = 0;
};

bool ScanPlainNumber(QStringView text, TNumberParts &parts) {
    const qsizetype size = text.size();
    qsizetype i = 0;
    auto at = [&](qsizetype k) { return k < size ? text[k].unicode() : char16_t(0); };
    auto digits = [&]() {
        const qsizetype start = i;
        while (at(i) >= u'0' && at(i) <= u'9')
            ++i;
        return i - start;
    };
    if (at(i) == u'-' || at(i) == u'+') {
        parts.Negative = at(i) == u'-';
        ++i;
    }
    parts.IntStart = i;
    const qsizetype intDigits = digits();
    parts.IntEnd = i;
    parts.FracStart = parts.FracEnd = i;
    if (at(i) == u'.') {
        ++i;
        parts.FracStart = i;
        const qsizetype fracDigits = digits();
        parts.FracEnd = i;
        if (intDigits == 0 && fracDigits == 0)
            return false;
    } else if (intDigits == 0) {
        return false;
    }
    if (at(i) == u'e' || at(i) == u'E') {
        ++i;
        parts.HasExponent = true;
        const bool negative = at(i) == u'-';
        if (at(i) == u'-' || at(i) == u'+')
            ++i;
        const qsizetype start = i;
        if (digits() == 0)
            return false;
        // Beyond this every digit is far outside any column's range or precision anyway.
        constexpr qint64 Cap = 100000;
        for (qsizetype k = start; k < i && parts.Exponent < Cap; ++k)
            parts.Exponent = parts.Exponent * 10 + (text[k].unicode() - u'0');
        if (negative)
            parts.Exponent = -parts.Exponent;
    }
    return i == size;
}

// The whole number the parts stand for, exactly; false when it has a fraction or does not fit 64
// bits.
bool WholeNumber(QStringView text, const TNumberParts &parts, qint64 &value) {
    const qsizetype intLength = parts.IntEnd - parts.IntStart;
    const qsizetype length = intLength + parts.FracEnd - parts.FracStart;
    auto digit = [&](qsizetype k) {
        const qsizetype at = k < intLength ? parts.IntStart + k : parts.FracStart + k - intLength;
        return int(text[at].unicode() - u'0');
    };
    // The decimal point stands after digit point of the digits of both parts.
    const qint64 point = qint64(intLength) + parts.Exponent;
    quint64 magnitude = 0;
    for (qsizetype k = 0; k < length; ++k) {
        const int d = digit(k);
        if (k >= point) {
            if (d != 0)
                return false;
            continue;
        }
        if (magnitude > (std::numeric_limits<quint64>::max() - quint64(d)) / 10)
            return false;
        magnitude = magnitude * 10 + quint64(d);
    }
    // Zeros the exponent adds after the digits.
    for (qint64 k = length; k < point && magnitude != 0; ++k) {
        if (magnitude > std::numeric_limits<quint64>::max() / 10)
            return false;
        magnitude *= 10;
    }
    constexpr quint64 Largest = quint64(std::numeric_limits<qint64>::max());
    if (magnitude > Largest + (parts.Negative ? 1 : 0))
        return false;
    value = parts.Negative ? qint64(0 - magnitude) : qint64(magnitude);
    return true;
}

// The number without its exponent, every digit kept: "-1.5e1" is "-15", "2.5e-3" is "0.0025".
QString WithoutExponent(QStringView text, const TNumberParts &parts) {
    const QStringView integer = text.mid(parts.IntStart, parts.IntEnd - parts.IntStart);
    const QStringView fraction = text.mid(parts.FracStart, parts.FracEnd - parts.FracStart);
    const QString digits = integer.toString() + fraction.toString();
    const qint64 point = qint64(integer.size()) + parts.Exponent;
    QString result = parts.Negative ? QStringLiteral("-") : QString();
    if (point <= 0)
        result += QStringLiteral("0.") + QString(qsizetype(-point), u'0') + digits;
    else if (point >= digits.size())
        result += digits + QString(qsizetype(point - digits.size()), u'0');
    else
        result += digits.left(qsizetype(point)) + u'.' + digits.mid(qsizetype(point));
    return result;
}

// Whether the number is written as an integer is: digits, a minus sign, no leading zero.
bool IsIntegerText(QStringView text, const TNumberParts &parts) {
    return parts.IntEnd == text.size() && (parts.IntStart == 0 || parts.Negative) &&
           (text[parts.IntStart] != u'0' || parts.IntEnd - parts.IntStart == 1);
}

} // namespace

bool IsPlainNumber(QStringView text) {
    TNumberParts parts;
    return ScanPlainNumber(text, parts);
}

TNumberRule::TNumberRule(TFieldType type) {
    auto integer = [this](qint64 min, qint64 max) {
        m_kind = TKind::Integer;
        m_min = min;
        m_max = max;
    };
    switch (type) {
    case ftShortint:
        integer(std::numeric_limits<qint8>::min(), std::numeric_limits<qint8>::max());
        break;
    case ftSmallint:
        integer(std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max());
        break;
    case ftWord:
        integer(0, std::numeric_limits<quint16>::max());
        break;
    case ftInteger:
    case ftAutoInc:
        integer(std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
        break;
    case ftLargeint:
        integer(std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
        break;
    case ftFloat:
    case ftSingle:
        m_kind = TKind::Float;
        break;
    default:
        m_kind = TKind::Decimal;
        break;
    }
}

TColumnNumber TNumberRule::Read(const QString &value, const QString &number) const {
    TNumberParts parts;
    const bool plain = ScanPlainNumber(number, parts);
    TColumnNumber result;
    if (m_kind == TKind::Integer) {
        if (!plain || !WholeNumber(number, parts, result.Integer) || result.Integer < m_min ||
            result.Integer > m_max)
            throw Exception(u'\'' + value + QStringLiteral("' is not a valid integer value"));
        result.Text = IsIntegerText(number, parts) ? number : QString::number(result.Integer);
        return result;
    }
    bool ok = plain;
    // A decimal in exponent notation must be a double's value, too: 1e400 is refused alike.
    if (ok && (m_kind == TKind::Float || parts.HasExponent)) {
        result.Real = TextToDouble(number, ok);
        ok = ok && std::isfinite(result.Real);
    }
    if (!ok)
        throw Exception(u'\'' + value + QStringLiteral("' is not a valid floating point value"));
    // Decimals travel as text, which a decimal parameter takes without an exponent.
    result.Text = m_kind == TKind::Decimal && parts.HasExponent ? WithoutExponent(number, parts) : number;
    return result;
}

QString NumberFormatName(TNumberFormat format) {
    if (format < nfUndefined || format > nfNormal)
        return QString::fromLatin1(NumberFormatNames[nfUndefined]);
    return QString::fromLatin1(NumberFormatNames[format]);
}

TNumberFormatParser::TNumberFormatParser() : m_decimalSeparator(QLocale().decimalPoint().front()) {}

TNumberFormatParser::TNumberFormatParser(QChar decimalSeparator) : m_decimalSeparator(decimalSeparator) {}

TNumberFormat TNumberFormatParser::Detect(const QString &text) const {
    if (text.endsWith(u'-'))
        return nfNethedland;
    const qsizetype comma = text.indexOf(u',');
    if (comma >= 0 && comma + 1 < text.size()) {
        const QString after = text.mid(comma + 1);
        // Three digits after a single comma are thousands unless the user writes decimal commas. A
        // decimal comma has the thousands dots before it: in 1,234.50 the comma groups thousands.
        const bool thousandsOnly =
            after.size() == 3 && text.left(comma) != QLatin1String("0") && m_decimalSeparator != u',';
        if (!after.contains(u'.') && !thousandsOnly && (after.size() == 3 || !after.contains(u',')))
            return nfNethedland;
    }
    const QString trimmed = text.trimmed();
    if (IsBooleanWord(trimmed.toLower()))
        return nfBoolean;
    if (IsHexText(text))
        return nfHex;
    if (trimmed.startsWith(u'$') || trimmed.startsWith(QLatin1String("US$")))
        return nfDollar;
    if (trimmed.startsWith(QLatin1String("NumberInt")))
        return nfNumberInt;
    if (trimmed.startsWith(QLatin1String("NumberLong")))
        return nfNumberLong;
    return nfNormal;
}

QString TNumberFormatParser::Normalize(const QString &text, TNumberFormat format,
                                       const QString &target) const {
    // Statements and parameters take the same notation; the target names the caller's use only.
    Q_UNUSED(target);
    QString result;
    switch (format) {
    case nfNethedland:
        result = text;
        if (result.endsWith(u'-'))
            result = u'-' + TextBefore(result, QStringLiteral("-"));
        result.remove(u'.');
        result.replace(u',', u'.');
        break;
    case nfBoolean:
        result = IsTrueWord(text.trimmed().toLower()) ? QStringLiteral("1") : QStringLiteral("0");
        break;
    case nfHex: {
        bool ok = false;
        const qulonglong value = text.toULongLong(&ok, 16);
        if (!ok)
            throw Exception(QStringLiteral("'$%1' is not a valid integer value").arg(text));
        // Sixteen digits wrap into the sign as a 64-bit integer does.
        result = QString::number(static_cast<qint64>(value));
        break;
    }
    case nfDollar:
        // Dollar amounts group thousands with commas.
        result = AfterMarker(text, QStringLiteral("$"));
        result.remove(u',');
        break;
    case nfNumberInt:
        result = WithoutWrapper(text, QStringLiteral("NumberInt("));
        break;
    case nfNumberLong:
        result = WithoutWrapper(text, QStringLiteral("NumberLong("));
        break;
    case nfNormal:
    case nfUndefined:
        result = text;
        result.remove(u',');
        break;
    }
    result = DequoteWhole(result, u'\'');
    result = DequoteWhole(result, u'"');
    return result.trimmed();
}

} // namespace tessaline
