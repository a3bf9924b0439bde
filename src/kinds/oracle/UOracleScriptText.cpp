/*
 * Writes values as Oracle SQL expressions and checks them against column limits before they are
 * written. AppendTextExpression cuts text into quoted pieces joined by "||" through TPieceLine,
 * writes control characters as CHR or NCHR, and wraps each element in TO_CLOB or TO_NCLOB for LOB
 * forms; FormForValue picks when a LOB column's value needs that form. AppendRawExpression writes
 * bytes as hextoraw pieces. TOracleColumnLimits reads a type text and reports ORA-style messages
 * for text or numbers that would not fit, and DateYearFault does the same for years before 4712
 * BC.
 */
#include "kinds/oracle/UOracleScriptText.h"

#include <QRegularExpression>

namespace tessaline {

namespace {

// A piece's content stays far below both SQL*Plus's line and a literal's 4,000 bytes, so that the
// quotes, a TO_CLOB around it and the "||" after it fit on its line whatever the characters are.
constexpr int PieceBytes = 1000;
// A line of pieces joined by "||" breaks before it would pass this.
constexpr int LineBytes = 2000;
// A literal or a VARCHAR2 expression holds 4,000 bytes; a national one 2,000 characters.
constexpr int LiteralBytes = 4000;
constexpr int NationalLiteralChars = 2000;
// Hexadecimal digits of one HEXTORAW piece.
constexpr int HexPieceDigits = 1000;

int Utf8Bytes(char32_t c) {
    // Counts UTF-8 bytes by code point: 0x41 gives 1, 0xE9 gives 2, 0x20AC gives 3.
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

bool IsNational(TOracleTextForm form) {
    return form == TOracleTextForm::NChar || form == TOracleTextForm::NClob;
}

bool IsLob(TOracleTextForm form) {
    return form == TOracleTextForm::Clob || form == TOracleTextForm::NClob;
}

//! Writes elements joined by "||", starting a new line where the line would grow too long.
class TPieceLine {
public:
    explicit TPieceLine(QString &out) : m_out(out) {}

    // Every element adds its bytes plus 2 for a "||", the first included; the break comes after
    // the "||", so a line of 1500 bytes ends before an element of 600 (1500 + 600 + 2 > 2000).
    void Add(const QString &element, qsizetype bytes) {
        if (m_count > 0) {
            m_out += QStringLiteral("||");
            if (m_lineBytes + bytes + 2 > LineBytes) {
                m_out += u'\n';
                m_lineBytes = 0;
            }
        }
        m_out += element;
        m_lineBytes += bytes + 2;
        ++m_count;
    }
    int Count() const { return m_count; }

private:
    QString &m_out;
    qsizetype m_lineBytes = 0;
    int m_count = 0;
};

//! The element around a piece or character expression in the form.
QString Wrapped(const QString &element, TOracleTextForm form) {
    if (form == TOracleTextForm::Clob)
        return QStringLiteral("TO_CLOB(") + element + u')';
    if (form == TOracleTextForm::NClob)
        return QStringLiteral("TO_NCLOB(") + element + u')';
    return element;
}

} // namespace

qsizetype Utf8Length(QStringView text) {
    qsizetype bytes = 0;
    // A surrogate pair counts 2 + 2 = 4 bytes.
    for (const QChar c : text) {
        // A surrogate pair is four bytes, two for each half.
        bytes += c.isSurrogate() ? 2 : Utf8Bytes(c.unicode());
    }
    return bytes;
}

qsizetype CharacterCount(QStringView text) {
    qsizetype count = text.size();
    for (const QChar c : text)
        count -= c.isLowSurrogate() ? 1 : 0;
    return count;
}

void AppendTextExpression(QString &out, QStringView value, TOracleTextForm form) {
    // Example: "a\nb" in the Char form gives 'a'||CHR(10)||'b'.
    const QString quote = IsNational(form) ? QStringLiteral("N'") : QStringLiteral("'");
    TPieceLine line(out);
    QString piece;
    qsizetype pieceBytes = 0;
    const auto flush = [&]() {
        if (piece.isEmpty())
            return;
        const QString element = Wrapped(quote + piece + u'\'', form);
        // The wrapper characters are ASCII, so each counts one byte beside the piece's own bytes.
        line.Add(element, pieceBytes + element.size() - piece.size());
        piece.clear();
        pieceBytes = 0;
    };
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // Tab stays inside the literal; other characters below 0x20 become their own CHR or NCHR
        // element.
        if (c.unicode() < 0x20 && c != u'\t') {
            flush();
            const QString element =
                Wrapped((IsNational(form) ? QStringLiteral("NCHR(") : QStringLiteral("CHR(")) +
                            QString::number(c.unicode()) + u')',
                        form);
            line.Add(element, element.size());
            continue;
        }
        // A surrogate pair stays in one piece.
        const bool pair = c.isHighSurrogate() && i + 1 < value.size() && value.at(i + 1).isLowSurrogate();
        // A quote counts 2 bytes because it is written doubled.
        const int bytes = pair ? 4 : c == u'\'' ? 2 : Utf8Bytes(c.unicode());
        // The piece is closed before a character would take it past 1000 bytes, so no character or
        // pair is split.
        if (pieceBytes + bytes > PieceBytes)
            flush();
        piece += c;
        if (c == u'\'')
            piece += c;
        if (pair)
            piece += value.at(++i);
        pieceBytes += bytes;
    }
    flush();
    // No element means an empty value: '' or N'' is written.
    if (line.Count() == 0)
        out += quote + u'\'';
}

TOracleTextForm FormForValue(TOracleTextForm columnForm, QStringView value) {
    // A CLOB value up to 4000 UTF-8 bytes is a plain literal, so 5000 bytes keeps the CLOB form;
    // NCLOB compares UTF-16 units with 2000.
    if (columnForm == TOracleTextForm::Clob)
        return Utf8Length(value) > LiteralBytes ? TOracleTextForm::Clob : TOracleTextForm::Char;
    if (columnForm == TOracleTextForm::NClob)
        return value.size() > NationalLiteralChars ? TOracleTextForm::NClob : TOracleTextForm::NChar;
    return columnForm;
}

QString HexText(QStringView bytes) {
    static const char Digits[] = "0123456789ABCDEF";
    QString hex(bytes.size() * 2, Qt::Uninitialized);
    QChar *at = hex.data();
    for (const QChar c : bytes) {
        // Only the low byte of each QChar counts: one byte per QChar, so 0x0A gives "0A".
        const unsigned byte = c.unicode() & 0xFF;
        *at++ = QLatin1Char(Digits[byte >> 4]);
        *at++ = QLatin1Char(Digits[byte & 0xF]);
    }
    return hex;
}

void AppendRawExpression(QString &out, QStringView bytes) {
    const QString hex = HexText(bytes);
    out += QStringLiteral("hextoraw(");
    // Each piece of 1000 digits (500 bytes) stands on its own line; empty input gives
    // hextoraw('').
    for (qsizetype at = 0; at < hex.size(); at += HexPieceDigits) {
        out += u'\n';
        out += u'\'';
        out += QStringView(hex).mid(at, HexPieceDigits);
        out += u'\'';
        if (at + HexPieceDigits < hex.size())
            out += QStringLiteral("||");
    }
    if (hex.isEmpty())
        out += QStringLiteral("''");
    out += u')';
}

TOracleColumnLimits TOracleColumnLimits::Of(const QString &typeText) {
    // Matches a type name with an optional "(size[, scale] [byte|char])"; text that does not match
    // leaves the limits as default-constructed.
    static const QRegularExpression Sized(
        QStringLiteral(
            R"(^\s*([a-z][a-z0-9_ ]*?)\s*(?:\(\s*(\d*)\s*(?:,\s*(-?\d*)\s*)?(byte|char)?\s*\))?\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    TOracleColumnLimits limits;
    const QRegularExpressionMatch match = Sized.match(typeText);
    if (!match.hasMatch())
        return limits;
    const QString name = match.captured(1).toLower();
    const QString size = match.captured(2);
    const bool characters = match.captured(4).compare(QLatin1String("char"), Qt::CaseInsensitive) == 0;
    // Example: "varchar2(30)" sets MaxBytes 30, "VARCHAR2(30 CHAR)" MaxChars 30, "number(10,2)"
    // Precision 10 and Scale 2, "number" Precision -1.
    const int length = size.isEmpty() ? -1 : size.toInt();
    if (name == QLatin1String("varchar2") || name == QLatin1String("varchar") ||
        name == QLatin1String("char")) {
        // A CHAR without size holds 1; a VARCHAR2 without size stays -1.
        const int n = length < 0 ? (name == QLatin1String("char") ? 1 : -1) : length;
        (characters ? limits.MaxChars : limits.MaxBytes) = n;
    } else if (name == QLatin1String("nvarchar2") || name == QLatin1String("nchar")) {
        limits.MaxChars = length < 0 && name == QLatin1String("nchar") ? 1 : length;
        // National lengths are compared with UTF-16 code units, not characters.
        limits.CountsCodeUnits = true;
    } else if (name == QLatin1String("raw")) {
        limits.MaxBytes = length;
    } else if (name == QLatin1String("number") || name == QLatin1String("numeric") ||
               name == QLatin1String("decimal") || name == QLatin1String("dec")) {
        limits.IsNumber = true;
        limits.Precision = length;
        limits.Scale = match.captured(3).isEmpty() ? 0 : match.captured(3).toInt();
    } else if (name == QLatin1String("integer") || name == QLatin1String("int") ||
               name == QLatin1String("smallint")) {
        limits.IsNumber = true;
        limits.Precision = 38;
    }
    return limits;
}

QString TOracleColumnLimits::TextFault(QStringView value, bool bytesAreCharacters) const {
    qsizetype actual = -1;
    int maximum = -1;
    // A byte limit is checked before a character limit; with neither set, actual and maximum are
    // both -1 and nothing is reported.
    if (MaxBytes >= 0) {
        actual = bytesAreCharacters ? value.size() : Utf8Length(value);
        maximum = MaxBytes;
    } else if (MaxChars >= 0) {
        actual = CountsCodeUnits ? value.size() : CharacterCount(value);
        maximum = MaxChars;
    }
    if (actual <= maximum)
        return QString();
    // Example: MaxBytes 5 and "héllo" (6 bytes) gives actual 6, maximum 5.
    return QStringLiteral("ORA-12899: value too large for column (actual: %1, maximum: %2)")
        .arg(actual)
        .arg(maximum);
}

QString TOracleColumnLimits::NumberFault(QStringView number) const {
    if (!IsNumber)
        return QString();
    // Digits before and after the point, and the exponent.
    qsizetype at = 0;
    if (at < number.size() && (number.at(at) == u'+' || number.at(at) == u'-'))
        ++at;
    QString digits;
    qsizetype pointAt = -1;
    while (at < number.size() && (number.at(at).isDigit() || number.at(at) == u'.')) {
        if (number.at(at) == u'.')
            pointAt = digits.size();
        else
            digits += number.at(at);
        ++at;
    }
    if (pointAt < 0)
        pointAt = digits.size();
    if (at < number.size() && (number.at(at) == u'e' || number.at(at) == u'E'))
        pointAt += number.mid(at + 1).toLongLong();
    // Zeros before the first and after the last other digit are no part of the precision.
    qsizetype first = 0;
    while (first < digits.size() && digits.at(first) == u'0')
        ++first;
    // A value of only zeros always fits.
    if (first == digits.size())
        return QString();
    qsizetype last = digits.size();
    while (digits.at(last - 1) == u'0')
        --last;
    // Example for NUMBER(5,2): "123.45" has 3 integer digits, within 5 - 2; "1234.5" has 4 and
    // fails; "0.001" has 0.
    const qsizetype integerDigits = std::max<qsizetype>(0, pointAt - first);
    const qsizetype significant = last - first;
    // Past 126 integer digits every column overflows, whatever its precision.
    if (integerDigits > 126)
        return QStringLiteral("ORA-01426: numeric overflow");
    if (Precision > 0 && integerDigits > Precision - Scale) {
        return QStringLiteral("ORA-01438: value larger than specified precision allowed for this column");
    }
    // A NUMBER without precision keeps 38 digits; a value that needs more would lose some.
    if (Precision < 0 && significant > 38) {
        return QStringLiteral("ORA-01438: value of %1 digits is beyond the 38 digits of an Oracle NUMBER")
            .arg(significant);
    }
    return QString();
}

QString DateYearFault(QStringView value) {
    static const QRegularExpression Negative(QStringLiteral(R"(^\s*-(\d{4,}))"));
    static const QRegularExpression BeforeChrist(QStringLiteral(R"(\bB\.?C\.?\s*$)"),
                                                 QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression Year(QStringLiteral(R"(\d{4,})"));
    // Nearly every value is neither: no pattern runs for it.
    if (!value.trimmed().startsWith(u'-') && !value.contains(u'C', Qt::CaseInsensitive))
        return QString();
    const QString text = value.toString();
    QRegularExpressionMatch match = Negative.match(text);
    if (!match.hasMatch() && BeforeChrist.match(text).hasMatch())
        match = Year.match(text);
    // Takes the year after a leading "-", or the first run of 4 or more digits of a "BC" value:
    // "-4713-01-01" and "4713 BC" fail, while "4712 BC" passes.
    if (!match.hasMatch() || match.capturedView(match.lastCapturedIndex()).toLongLong() <= 4712)
        return QString();
    return QStringLiteral("ORA-01841: (full) year must be between -4713 and +9999, and not be 0");
}

} // namespace tessaline
