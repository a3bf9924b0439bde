#pragma once

#include <QChar>
#include <QString>

namespace tessaline {

//! How a number text is written. The system prints the names (NumberFormatName), so this is a
//! plain enumeration with a name table beside it; the values 0 to 7 are fixed.
enum TNumberFormat {
    nfUndefined,
    nfNethedland, // decimal comma, dot thousands, a minus sign that may trail
    nfBoolean,
    nfHex,
    nfDollar,
    nfNumberInt,
    nfNumberLong,
    nfNormal,
};

//! "nfNormal" for nfNormal and so on.
QString NumberFormatName(TNumberFormat format);

//! Recognises how a number text is written and rewrites it in plain notation: digits, "." before
//! the decimals, "-" in front. Keeps no state but the decimal separator of the default QLocale (the
//! C locale's "." in the program, whatever the environment), read once when the parser is made.
class TNumberFormatParser {
public:
    TNumberFormatParser();
    //! A parser for another decimal separator than the locale's.
    explicit TNumberFormatParser(QChar decimalSeparator);

    QChar DecimalSeparator() const { return m_decimalSeparator; }

    TNumberFormat Detect(const QString &text) const;
    //! The text written in the format, rewritten for the target: "DB" for a parameter value, "SQL"
    //! (or any other) for a literal inside a statement. Both are the plain notation a database reads:
    //! a decimal comma in a statement would separate two values.
    QString Normalize(const QString &text, TNumberFormat format, const QString &target) const;

private:
    QChar m_decimalSeparator;
};

} // namespace tessaline
