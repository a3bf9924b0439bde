/*
 * Turns one column's slot at the data set's current row into the values callers ask for. Value
 * locates the bytes: null for NULL or past the last row, the separately held whole value when the
 * block has one, otherwise the slot, with the indicator's length for text and binary and the
 * element size for fixed types. Each As method switches on the column's storage (qint64, double,
 * one boolean byte, ODBC date and timestamp structs, UTF-16 text, raw bytes) and parses text where
 * a number, boolean or date-time is asked for. Helpers format dates, times and offsets, parse
 * date-time text and give GUIDs one form; a conversion that cannot be made throws through
 * ConversionError.
 */
#include "db/access/UUniField.h"

#include "base/UException.h"
#include "db/access/UOdbcResult.h"
#include "db/access/UUniDataSet.h"

#include <cmath>
#include <cstring>

#include <QLocale>

namespace tessaline {

namespace {

// Copying the bytes rather than casting the pointer means the slot's alignment does not matter.
template <typename T> T Read(const char *slot) {
    T value;
    std::memcpy(&value, slot, sizeof(T));
    return value;
}

QString TwoDigits(int value) {
    return QString::number(value).rightJustified(2, u'0');
}

// 500000000 pads to "500000000", loses two groups of "000" and gives ".500"; 123450000 gives
// ".123450".
QString FractionText(int nanoseconds) {
    if (nanoseconds <= 0)
        return QString();
    // Milli-, micro- or nanoseconds: the date layouts know fractions of 3, 6 and 9 digits (and of 1
    // and 2), not of 4, 5, 7 or 8, so trailing zeros go in threes only.
    QString digits = QString::number(nanoseconds).rightJustified(9, u'0');
    while (digits.endsWith(QLatin1String("000")))
        digits.chop(3);
    return u'.' + digits;
}

QString DateText(int year, int month, int day) {
    return QString::number(year).rightJustified(4, u'0') + u'-' + TwoDigits(month) + u'-' + TwoDigits(day);
}

QString TimeText(const TUniTimeStamp &stamp) {
    return TwoDigits(stamp.Hour) + u':' + TwoDigits(stamp.Minute) + u':' + TwoDigits(stamp.Second) +
           FractionText(stamp.Fraction);
}

// -330 gives sign '-', then 330 minutes as 05 and 30: " -05:30".
QString OffsetText(int minutes) {
    const QChar sign = minutes < 0 ? u'-' : u'+';
    minutes = std::abs(minutes);
    return u' ' + QString(sign) + TwoDigits(minutes / 60) + u':' + TwoDigits(minutes % 60);
}

// Reads digits at pos into value; false when there are none.
bool TakeNumber(QStringView text, qsizetype &pos, int &value, int maxDigits = 9) {
    // Reading stops at maxDigits, so with 2 the text "2024" yields 20 and leaves pos on the "2"
    // that follows.
    const qsizetype start = pos;
    value = 0;
    while (pos < text.size() && pos - start < maxDigits && text[pos].isDigit())
        value = value * 10 + text[pos++].digitValue();
    return pos > start;
}

bool Expect(QStringView text, qsizetype &pos, QChar c) {
    if (pos < text.size() && text[pos] == c) {
        ++pos;
        return true;
    }
    return false;
}

// "[yyyy-mm-dd[ |T]]hh:mm[:ss[.f]][ ][+|-hh[:mm]|Z]", or a date alone.
bool ParseTimeStampText(QStringView text, TUniTimeStamp &stamp) {
    text = text.trimmed();
    qsizetype pos = 0;
    stamp = TUniTimeStamp();
    // A date is read only when a hyphen comes before the first colon: in "2024-01-02 10:30" it
    // does, while "10:30-05:00" is a time whose hyphen starts an offset.
    const qsizetype dash = text.indexOf(u'-', 1);
    const qsizetype colon = text.indexOf(u':');
    if (dash > 0 && (colon < 0 || dash < colon)) {
        if (!TakeNumber(text, pos, stamp.Year, 6) || !Expect(text, pos, u'-') ||
            !TakeNumber(text, pos, stamp.Month, 2) || !Expect(text, pos, u'-') ||
            !TakeNumber(text, pos, stamp.Day, 2))
            return false;
        // A date alone leaves the time parts at zero.
        if (pos == text.size())
            return true;
        if (!Expect(text, pos, u' ') && !Expect(text, pos, u'T'))
            return false;
    }
    if (!TakeNumber(text, pos, stamp.Hour, 2) || !Expect(text, pos, u':') ||
        !TakeNumber(text, pos, stamp.Minute, 2))
        return false;
    // Seconds are optional, but a colon after the minutes must be followed by digits.
    if (Expect(text, pos, u':') && !TakeNumber(text, pos, stamp.Second, 2))
        return false;
    if (Expect(text, pos, u'.')) {
        const qsizetype start = pos;
        int fraction = 0;
        if (!TakeNumber(text, pos, fraction, 9))
            return false;
        // The fraction is scaled to nanoseconds: ".5" reads 5 in one digit and becomes 500000000;
        // digits past the ninth are skipped below.
        for (qsizetype digits = pos - start; digits < 9; ++digits)
            fraction *= 10;
        stamp.Fraction = fraction;
        while (pos < text.size() && text[pos].isDigit())
            ++pos;
    }
    // One blank may stand between the time and its offset.
    Expect(text, pos, u' ');
    if (pos == text.size())
        return true;
    // "Z" is offset zero: HasOffset is set while OffsetMinutes stays 0.
    if (Expect(text, pos, u'Z')) {
        stamp.HasOffset = true;
        return pos == text.size();
    }
    // The sign is looked at before Expect consumes it.
    const bool negative = pos < text.size() && text[pos] == u'-';
    if (!Expect(text, pos, u'+') && !Expect(text, pos, u'-'))
        return false;
    int hours = 0;
    int minutes = 0;
    if (!TakeNumber(text, pos, hours, 2))
        return false;
    if (Expect(text, pos, u':') && !TakeNumber(text, pos, minutes, 2))
        return false;
    if (pos != text.size())
        return false;
    stamp.HasOffset = true;
    // "+05:30" gives 330 and "-03" gives -180.
    stamp.OffsetMinutes = (negative ? -1 : 1) * (hours * 60 + minutes);
    return true;
}

QString DecimalText(QString text) {
    // Some drivers write 0.5 as ".5" and -0.5 as "-.5".
    if (text.startsWith(u'.'))
        text.prepend(u'0');
    else if (text.startsWith(QStringLiteral("-.")))
        text.insert(1, u'0');
    return text;
}

} // namespace

QString GuidText(const QString &text) {
    constexpr int HexDigits = 32;
    QString result;
    result.reserve(HexDigits + 4);
    int digits = 0;
    // Whitespace is skipped as well as braces and hyphens.
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool hex = (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
        if (!hex) {
            // Braces and hyphens are only the GUID's dress; anything else makes it no GUID.
            if (u == u'{' || u == u'}' || u == u'-' || c.isSpace())
                continue;
            return text;
        }
        // A 33rd hex digit means the text is no GUID.
        if (digits == HexDigits)
            return text;
        // Hyphens go before the 9th, 13th, 17th and 21st digits, giving groups of 8-4-4-4-12.
        if (digits == 8 || digits == 12 || digits == 16 || digits == 20)
            result += u'-';
        result += c.toLower();
        ++digits;
    }
    return digits == HexDigits ? result : text;
}

TUniField::TUniField(const TUniDataSet *dataSet, const TResultColumn *column, int index)
    : m_dataSet(dataSet), m_column(column), m_index(index) {}

const QString &TUniField::FieldName() const {
    return m_column->Name;
}

TFieldType TUniField::DataType() const {
    return m_column->DataType;
}

const QString &TUniField::TypeName() const {
    return m_column->TypeName;
}

qint64 TUniField::Size() const {
    return m_column->Size;
}

int TUniField::Scale() const {
    return m_column->Scale;
}

const char *TUniField::Value(qint64 &length) const {
    const TResultBlock *block = m_dataSet->CurrentBlock();
    if (!block)
        return nullptr;
    const int row = m_dataSet->CurrentRow();
    const SQLLEN indicator = block->Indicator(m_index, row);
    // NULL is signalled by the indicator, not by the slot's bytes.
    if (indicator == SQL_NULL_DATA)
        return nullptr;
    // When the block keeps the whole value apart from the slot, its full size is the length.
    if (const QByteArray *whole = block->Overflow(m_index, row)) {
        length = whole->size();
        return whole->constData();
    }
    const bool variable =
        m_column->Storage == TValueStorage::Text || m_column->Storage == TValueStorage::Binary;
    // For text and binary the indicator gives the length; fixed-size types always take the
    // column's element size.
    length = variable ? indicator : m_column->ElementSize;
    return block->Slot(m_index, row);
}

bool TUniField::IsNull() const {
    qint64 length = 0;
    return Value(length) == nullptr;
}

QString TUniField::Text() const {
    qint64 length = 0;
    const char *value = Value(length);
    if (!value)
        return QString();
    // The length is in bytes and the text is UTF-16, so 10 bytes make 5 characters.
    return QString(reinterpret_cast<const QChar *>(value), length / qint64(sizeof(QChar)));
}

void TUniField::ConversionError(const char *target) const {
    throw Exception(QStringLiteral("Field '%1' of type %2 cannot be read as %3")
                        .arg(m_column->Name, FieldTypeName(m_column->DataType), QLatin1String(target)));
}

QString TUniField::AsString() const {
    qint64 length = 0;
    const char *value = Value(length);
    if (!value)
        return QString();
    // Only text storage goes on to the second switch, which looks at how the text is to be read.
    switch (m_column->Storage) {
    case TValueStorage::Integer:
        return QString::number(Read<qint64>(value));
    case TValueStorage::Float:
        // The shortest text that reads back as the same double, so 0.1 gives "0.1".
        return QString::number(Read<double>(value), 'g', QLocale::FloatingPointShortest);
    case TValueStorage::Boolean:
        return value[0] ? QStringLiteral("True") : QStringLiteral("False");
    case TValueStorage::Date: {
        const auto date = Read<SQL_DATE_STRUCT>(value);
        return DateText(date.year, date.month, date.day);
    }
    case TValueStorage::Timestamp: {
        const TUniTimeStamp stamp = AsTimeStamp();
        return DateText(stamp.Year, stamp.Month, stamp.Day) + u' ' + TimeText(stamp);
    }
    case TValueStorage::Binary:
        return QString::fromLatin1(value, length);
    case TValueStorage::Text:
        break;
    }
    switch (m_column->TextForm) {
    case TTextForm::Decimal:
        return DecimalText(Text());
    case TTextForm::Guid:
        return GuidText(Text());
    case TTextForm::Timestamp:
    case TTextForm::TimestampOffset: {
        // A text that is no date stays as it is, for the reader of the value to refuse.
        TUniTimeStamp stamp;
        // Year and month both zero means no date part was read, so a time-only text stays as
        // given.
        if (!ParseTimeStampText(Text(), stamp) || (stamp.Year == 0 && stamp.Month == 0))
            return Text();
        // Date columns drop the time that the parse filled with zeros.
        if (m_column->DataType == ftDate)
            return DateText(stamp.Year, stamp.Month, stamp.Day);
        return DateText(stamp.Year, stamp.Month, stamp.Day) + u' ' + TimeText(stamp) +
               (stamp.HasOffset ? OffsetText(stamp.OffsetMinutes) : QString());
    }
    case TTextForm::Time:
    case TTextForm::Plain:
        break;
    }
    // Only blanks at the end of the raw UTF-16 value are dropped: "ab  " becomes "ab".
    if (m_column->FixedChar && m_dataSet->TrimFixedChar()) {
        qsizetype size = length / qint64(sizeof(QChar));
        const QChar *text = reinterpret_cast<const QChar *>(value);
        while (size > 0 && text[size - 1] == u' ')
            --size;
        return QString(text, size);
    }
    return Text();
}

qint64 TUniField::AsLargeInt() const {
    qint64 length = 0;
    const char *value = Value(length);
    if (!value)
        return 0;
    switch (m_column->Storage) {
    case TValueStorage::Integer:
        return Read<qint64>(value);
    case TValueStorage::Float:
        // llround rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
        return std::llround(Read<double>(value));
    case TValueStorage::Boolean:
        return value[0] ? 1 : 0;
    case TValueStorage::Text: {
        // An integer is tried first, then a real that is rounded: "12.6" gives 13 and "1e3" gives
        // 1000.
        const QString text = Text().trimmed();
        bool ok = false;
        const qint64 number = text.toLongLong(&ok);
        if (ok)
            return number;
        const double real = text.toDouble(&ok);
        if (ok)
            return std::llround(real);
        break;
    }
    default:
        break;
    }
    // ConversionError never returns, so no value follows it.
    ConversionError("an integer");
}

int TUniField::AsInteger() const {
    const qint64 value = AsLargeInt();
    // A value such as 3000000000 fits qint64 but not int, so it throws here.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        ConversionError("a 32-bit integer");
    return int(value);
}

double TUniField::AsFloat() const {
    qint64 length = 0;
    const char *value = Value(length);
    if (!value)
        return 0;
    switch (m_column->Storage) {
    case TValueStorage::Integer:
        return double(Read<qint64>(value));
    case TValueStorage::Float:
        return Read<double>(value);
    case TValueStorage::Boolean:
        return value[0] ? 1 : 0;
    case TValueStorage::Text: {
        bool ok = false;
        const double number = Text().trimmed().toDouble(&ok);
        if (ok)
            return number;
        break;
    }
    default:
        break;
    }
    ConversionError("a number");
}

bool TUniField::AsBoolean() const {
    qint64 length = 0;
    const char *value = Value(length);
    if (!value)
        return false;
    if (m_column->Storage == TValueStorage::Boolean)
        return value[0] != 0;
    if (m_column->Storage == TValueStorage::Text) {
        const QString text = Text().trimmed();
        if (text.compare(u"true", Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(u"false", Qt::CaseInsensitive) == 0)
            return false;
    }
    // Other texts and storages go through AsLargeInt: "1" is true, "0" false, and "yes" or a date
    // throws.
    return AsLargeInt() != 0;
}

QByteArray TUniField::AsBytes() const {
    qint64 length = 0;
    const char *value = Value(length);
    if (!value)
        return QByteArray();
    if (m_column->Storage == TValueStorage::Binary)
        return QByteArray(value, length);
    // Non-binary values become their AsString text in UTF-8.
    return AsString().toUtf8();
}

TUniTimeStamp TUniField::AsTimeStamp() const {
    qint64 length = 0;
    const char *value = Value(length);
    TUniTimeStamp stamp;
    if (!value)
        return stamp;
    switch (m_column->Storage) {
    case TValueStorage::Date: {
        const auto date = Read<SQL_DATE_STRUCT>(value);
        stamp.Year = date.year;
        stamp.Month = date.month;
        stamp.Day = date.day;
        return stamp;
    }
    case TValueStorage::Timestamp: {
        const auto time = Read<SQL_TIMESTAMP_STRUCT>(value);
        stamp.Year = time.year;
        stamp.Month = time.month;
        stamp.Day = time.day;
        stamp.Hour = time.hour;
        stamp.Minute = time.minute;
        stamp.Second = time.second;
        // The ODBC timestamp fraction is in nanoseconds, the same unit ParseTimeStampText gives.
        stamp.Fraction = int(time.fraction);
        return stamp;
    }
    case TValueStorage::Text:
        // A text that fails to parse falls through to ConversionError.
        if (ParseTimeStampText(Text(), stamp))
            return stamp;
        break;
    default:
        break;
    }
    ConversionError("a date-time");
}

QDate TUniField::AsDate() const {
    const TUniTimeStamp stamp = AsTimeStamp();
    // NULL gives an invalid QDate rather than a date made of the zeroed stamp.
    return IsNull() ? QDate() : QDate(stamp.Year, stamp.Month, stamp.Day);
}

QTime TUniField::AsTime() const {
    const TUniTimeStamp stamp = AsTimeStamp();
    // Nanoseconds become milliseconds: 123456789 gives 123.
    return IsNull() ? QTime() : QTime(stamp.Hour, stamp.Minute, stamp.Second, stamp.Fraction / 1000000);
}

QDateTime TUniField::AsDateTime() const {
    if (IsNull())
        return QDateTime();
    const TUniTimeStamp stamp = AsTimeStamp();
    const QDate date(stamp.Year, stamp.Month, stamp.Day);
    const QTime time(stamp.Hour, stamp.Minute, stamp.Second, stamp.Fraction / 1000000);
    if (stamp.HasOffset)
        return QDateTime(date, time, Qt::OffsetFromUTC, stamp.OffsetMinutes * 60);
    return QDateTime(date, time, Qt::UTC);
}

} // namespace tessaline
