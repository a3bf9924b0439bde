#include "engine/UConvertUtils.h"

#include "base/UStrUtils.h"
#include "db/access/UUniField.h"
#include "engine/UNumberFormatParser.h"

#include <charconv>
#include <cmath>

#include <QLocale>

namespace tessaline {

bool IsBinaryLobType(TFieldType type) {
    return type == ftVarBytes || type == ftBlob || type == ftGraphic || type == ftOraBlob;
}

bool IsMemoType(TFieldType type) {
    return type == ftMemo || type == ftFmtMemo || type == ftOraClob || type == ftWideMemo;
}

bool IsLobType(TFieldType type) {
    return IsBinaryLobType(type) || IsMemoType(type);
}

bool IsDateTimeType(TFieldType type) {
    return type == ftDate || type == ftTime || type == ftDateTime || type == ftTimeStamp ||
           type == ftTimeStampOffset;
}

bool IsNumericType(TFieldType type) {
    switch (type) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftAutoInc:
    case ftLargeint:
    case ftShortint:
    // The access layer reports wide decimals (Oracle NUMBER, decimal beyond 18 digits) and single
    // precision floats with these two; their values are numbers like any other.
    case ftFMTBcd:
    case ftSingle:
        return true;
    default:
        return false;
    }
}

bool IsNullWord(const QString &text) {
    return text == QLatin1String("null") || text == QLatin1String("(null)");
}

bool IsEmptyNumberText(const QString &text) {
    return text.isEmpty() || text == QLatin1String("-") || text == QLatin1String("--") ||
           text.compare(QLatin1String("N/A"), Qt::CaseInsensitive) == 0;
}

bool IsNoNumberText(const QString &text) {
    return IsEmptyNumberText(text) || IsNullWord(text) ||
           text.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0 ||
           text.compare(QLatin1String("na"), Qt::CaseInsensitive) == 0 ||
           text.compare(QLatin1String("nan"), Qt::CaseInsensitive) == 0;
}

QString WithoutParentheses(const QString &value) {
    const qsizetype open = value.indexOf(u'(');
    if (open < 0)
        return value;
    const qsizetype close = value.indexOf(u')', open + 1);
    return close < 0 ? value.mid(open + 1) : value.mid(open + 1, close - open - 1);
}

QString DequoteWhole(const QString &text, QChar quote) {
    if (text.size() < 2 || text.front() != quote || text.back() != quote)
        return text;
    return DequoteString(text, quote);
}

namespace {

// The length of the run of the same letter (any case) that starts at i.
int RunLength(const QString &pattern, qsizetype i) {
    const QChar letter = pattern.at(i).toLower();
    qsizetype end = i + 1;
    while (end < pattern.size() && pattern.at(end).toLower() == letter)
        ++end;
    return static_cast<int>(end - i);
}

QString Padded(int value, int width) {
    return QString::number(value).rightJustified(width, u'0');
}

// A plain decimal number ("-12.50", "7", "1.5e-3") read as QString::toDouble reads it, without its
// locale machinery, which costs more than the rest of a value's binding. False for any other text
// (and for values out of a double's range), which then goes through toDouble.
bool ReadPlainNumber(QStringView text, double &result) {
    char buffer[64];
    const qsizetype size = text.size();
    // from_chars reads no "+" sign.
    if (size == 0 || size >= qsizetype(sizeof(buffer)) || text.front() == u'+' || !IsPlainNumber(text))
        return false;
    for (qsizetype k = 0; k < size; ++k)
        buffer[k] = char(text[k].unicode());
    // Both read correctly rounded: the same double.
    const auto [end, error] = std::from_chars(buffer, buffer + size, result);
    return error == std::errc() && end == buffer + size;
}

} // namespace

QString FormatDateTimePattern(const QString &pattern, const QDateTime &value) {
    const QDate date = value.date();
    const QTime time = value.time();
    const QLocale locale;
    const bool twelveHours = pattern.contains(QLatin1String("am/pm"), Qt::CaseInsensitive) ||
                             pattern.contains(QLatin1String("ampm"), Qt::CaseInsensitive);
    QString result;
    bool afterHour = false;
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern.at(i);
        const QChar lower = c.toLower();
        if (c == u'"' || c == u'\'') {
            const qsizetype close = pattern.indexOf(c, i + 1);
            const qsizetype end = close < 0 ? pattern.size() : close;
            result += pattern.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        if (pattern.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
            const QString word = time.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm");
            result += pattern.at(i).isUpper() ? word.toUpper() : word;
            i += 5;
            continue;
        }
        if (pattern.mid(i, 4).compare(QLatin1String("ampm"), Qt::CaseInsensitive) == 0) {
            result += time.hour() < 12 ? locale.amText() : locale.pmText();
            i += 4;
            continue;
        }
        const int run = u'a' <= lower && lower <= u'z' ? RunLength(pattern, i) : 1;
        if (lower == u'y') {
            result += run <= 2 ? Padded(date.year() % 100, 2) : Padded(date.year(), 4);
        } else if (lower == u'm' && afterHour && run <= 2) {
            result += run == 1 ? QString::number(time.minute()) : Padded(time.minute(), 2);
        } else if (lower == u'm') {
            if (run >= 4)
                result += locale.monthName(date.month(), QLocale::LongFormat);
            else if (run == 3)
                result += locale.monthName(date.month(), QLocale::ShortFormat);
            else
                result += run == 1 ? QString::number(date.month()) : Padded(date.month(), 2);
        } else if (lower == u'd') {
            if (run >= 4)
                result += locale.dayName(date.dayOfWeek(), QLocale::LongFormat);
            else if (run == 3)
                result += locale.dayName(date.dayOfWeek(), QLocale::ShortFormat);
            else
                result += run == 1 ? QString::number(date.day()) : Padded(date.day(), 2);
        } else if (lower == u'h') {
            int hour = time.hour();
            if (twelveHours)
                hour = hour % 12 == 0 ? 12 : hour % 12;
            result += run == 1 ? QString::number(hour) : Padded(hour, 2);
        } else if (lower == u'n') {
            result += run == 1 ? QString::number(time.minute()) : Padded(time.minute(), 2);
        } else if (lower == u's') {
            result += run == 1 ? QString::number(time.second()) : Padded(time.second(), 2);
        } else if (lower == u'z') {
            result += run < 3 ? QString::number(time.msec()) : Padded(time.msec(), 3);
        } else {
            result += pattern.mid(i, run);
        }
        // "mm" means minutes only right after an hour, as in "hh:mm".
        if (u'a' <= lower && lower <= u'z')
            afterHour = lower == u'h';
        i += run;
    }
    return result;
}

QString DateToText(const QDateTime &value) {
    return FormatDateTimePattern(QStringLiteral("yyyy-mm-dd"), value);
}

QString TimeToText(const QDateTime &value) {
    return FormatDateTimePattern(QStringLiteral("hh:nn:ss"), value);
}

QString DateTimeToText(const QDateTime &value) {
    return FormatDateTimePattern(QStringLiteral("yyyy-mm-dd hh:nn:ss"), value);
}

namespace {

// Writes a date-time's text into a fixed buffer: one allocation per value, for the reader's every
// date value. Numbers are written with at least their width of digits, zero-padded.
class TStampText {
public:
    void Digits(int value, int width) {
        if (value < 0) {
            // Only out-of-range parts are negative: they keep the text QString::number gives them.
            const QString text = QString::number(value).rightJustified(width, u'0');
            for (const QChar c : text)
                *m_end++ = c.unicode();
            return;
        }
        char16_t reversed[12];
        int count = 0;
        do {
            reversed[count++] = char16_t(u'0' + value % 10);
            value /= 10;
        } while (value > 0);
        for (int i = count; i < width; ++i)
            *m_end++ = u'0';
        while (count > 0)
            *m_end++ = reversed[--count];
    }
    void Char(char16_t c) { *m_end++ = c; }
    void Date(const TUniTimeStamp &v) {
        Digits(v.Year, 4);
        Char(u'-');
        Digits(v.Month, 2);
        Char(u'-');
        Digits(v.Day, 2);
    }
    void Time(const TUniTimeStamp &v) {
        Digits(v.Hour, 2);
        Char(u':');
        Digits(v.Minute, 2);
        Char(u':');
        Digits(v.Second, 2);
    }
    // The fraction is a count of nanoseconds; written as decimal digits of the second it stays what
    // it is: 500,000,000 ns is ".5", 5 ns is ".000000005". The date layouts know fractions of 1, 2, 3,
    // 6 and 9 digits, so a fraction of 4 or 5 digits keeps zeros up to 6, of 7 or 8 up to 9.
    void Fraction(const TUniTimeStamp &v) {
        Char(u'.');
        char16_t *digits = m_end;
        Digits(v.Fraction, 9);
        while (m_end - digits > 1 && m_end[-1] == u'0')
            --m_end;
        const qsizetype length = m_end - digits;
        if (length > 3)
            m_end = digits + (length > 6 ? 9 : 6);
    }
    void Offset(const TUniTimeStamp &v) {
        const int offset = std::abs(v.OffsetMinutes);
        if (v.OffsetMinutes < 0)
            Char(u'-');
        Digits(offset / 60, 2);
        Char(u':');
        Digits(offset % 60, 2);
    }
    QString Text() const { return QString(reinterpret_cast<const QChar *>(m_buffer), m_end - m_buffer); }

private:
    // Seven parts of at most eleven characters each, and their separators.
    char16_t m_buffer[128];
    char16_t *m_end = m_buffer;
};

} // namespace

QString DateFieldToText(TFieldType type, const TUniTimeStamp &value, const QString &ownText) {
    TStampText text;
    switch (type) {
    case ftDate:
        text.Date(value);
        break;
    // A date-time or time of a server that keeps fractions keeps them: dropping them would lose data.
    case ftTime:
        text.Time(value);
        if (value.Fraction != 0)
            text.Fraction(value);
        break;
    case ftDateTime:
        text.Date(value);
        text.Char(u' ');
        text.Time(value);
        if (value.Fraction != 0)
            text.Fraction(value);
        break;
    case ftTimeStamp:
        text.Date(value);
        text.Char(u' ');
        text.Time(value);
        text.Fraction(value);
        break;
    case ftTimeStampOffset:
        text.Date(value);
        text.Char(u' ');
        text.Time(value);
        text.Fraction(value);
        text.Char(u' ');
        text.Offset(value);
        break;
    default:
        return ownText;
    }
    return text.Text();
}

QString DateFieldToText(const TUniField &field) {
    // NULL stays apart from every text, the empty one included.
    if (field.IsNull())
        return QString();
    if (!IsDateTimeType(field.DataType()))
        return field.AsString();
    return DateFieldToText(field.DataType(), field.AsTimeStamp(), QString());
}

QString FormatElapsed(qint64 milliseconds) {
    // Rounding the whole before splitting it carries 59.6 seconds into the next minute.
    const qint64 seconds = std::llround(static_cast<double>(milliseconds) / 1000.0);
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QChar(u'0'))
        .arg(seconds % 3600 / 60, 2, 10, QChar(u'0'))
        .arg(seconds % 60, 2, 10, QChar(u'0'));
}

double EstimateRemaining(qint64 done, qint64 total, double elapsed) {
    if (done == 0 || total == 0)
        return 0;
    return elapsed / (static_cast<double>(done) / static_cast<double>(total)) - elapsed;
}

QString ExpandDatePlaceholders(const QString &text) {
    if (!text.contains(u'#'))
        return text;
    return ExpandDatePlaceholders(text, QDateTime::currentDateTime());
}

QString ExpandDatePlaceholders(const QString &text, const QDateTime &now) {
    if (!text.contains(u'#'))
        return text;
    const QDate date = now.date();
    const QTime time = now.time();
    QString result = text;
    result.replace(QLatin1String("#yyyy#"), Padded(date.year(), 4), Qt::CaseInsensitive);
    result.replace(QLatin1String("#mm#"), Padded(date.month(), 2), Qt::CaseInsensitive);
    result.replace(QLatin1String("#dd#"), Padded(date.day(), 2), Qt::CaseInsensitive);
    result.replace(QLatin1String("#hh#"), Padded(time.hour(), 2), Qt::CaseInsensitive);
    result.replace(QLatin1String("#mi#"), Padded(time.minute(), 2), Qt::CaseInsensitive);
    result.replace(QLatin1String("#ss#"), Padded(time.second(), 2), Qt::CaseInsensitive);
    return result;
}

double TextToDouble(const QString &text, bool &ok) {
    double result = 0;
    if (ReadPlainNumber(text, result)) {
        ok = true;
        return result;
    }
    return text.toDouble(&ok);
}

} // namespace tessaline
