#pragma once

#include "db/access/UFieldTypes.h"

#include <QChar>
#include <QString>
#include <QStringView>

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

//! Sign, digits, at most one decimal point and an exponent ("-12", "1.5e3", ".5", "7."): the only
//! number text a statement may carry bare, and the form Normalize gives a number.
bool IsPlainNumber(QStringView text);

//! A value of a numeric column as the column takes it: the number's plain text, and its value as a
//! 64-bit integer for integer columns or as a double for floating ones.
struct TColumnNumber {
    QString Text;
    qint64 Integer = 0;
    double Real = 0;
};

//! Which numbers a numeric column takes, decided once per column from its field type so that every
//! write strategy takes or refuses a value alike: an integer column a whole number in its type's
//! range, read exactly ("12.0" and "1.2e1" are 12); a decimal or floating column a finite number,
//! decimals written without exponent, every digit kept.
//! A field type that is no number's (a file's column known only from its values) takes decimals.
class TNumberRule {
public:
    enum class TKind { Integer, Decimal, Float };

    TNumberRule() = default;
    explicit TNumberRule(TFieldType type);

    TKind Kind() const { return m_kind; }
    //! The number in plain notation (Normalize's result) checked against the rule; value, the text
    //! as given, names it in the error: "'12.3' is not a valid integer value", "'abc' is not a
    //! valid floating point value".
    TColumnNumber Read(const QString &value, const QString &number) const;

private:
    TKind m_kind = TKind::Decimal;
    qint64 m_min = 0;
    qint64 m_max = 0;
};

} // namespace tessaline
