#include "engine/UNumberFormatParser.h"

#include "base/UException.h"
#include "base/UStrUtils.h"
#include "engine/UConvertUtils.h"

#include <array>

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

} // namespace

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
