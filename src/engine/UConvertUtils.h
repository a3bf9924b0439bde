#pragma once

#include "db/access/UFieldTypes.h"

#include <QDateTime>
#include <QString>

namespace tessaline {

class TUniField;

// Field type kinds: which field types hold dates, numbers and large objects.

//! Variable-length bytes, BLOB, graphic and Oracle BLOB.
bool IsBinaryLobType(TFieldType type);
//! Memo, formatted memo, Oracle CLOB and wide memo.
bool IsMemoType(TFieldType type);
bool IsLobType(TFieldType type);
//! Date, time, date-time, timestamp and timestamp with offset.
bool IsDateTimeType(TFieldType type);
//! Integers of every width, floats, currency and decimals.
bool IsNumericType(TFieldType type);

// Texts that stand for no value.

//! Exactly "null" or "(null)".
bool IsNullWord(const QString &text);
//! Empty, "-", "--", or "N/A" in any letter case.
bool IsEmptyNumberText(const QString &text);
//! A trimmed text that stands for no number in a numeric column, whichever strategy writes it: an
//! empty-number text, a null word, or "null", "na" or "nan" in any letter case.
bool IsNoNumberText(const QString &text);
//! "(15)" stands for 15: the text between the first "(" and the next ")" (or the end); a text
//! without "(" as it is.
QString WithoutParentheses(const QString &value);
//! QString::toDouble's answer, reached quickly for plain decimal numbers (the per-value case).
double TextToDouble(const QString &text, bool &ok);

//! The text without one pair of quotes around the whole of it, doubled inner quotes made single;
//! a text that the quote does not both open and close stays as it is.
QString DequoteWhole(const QString &text, QChar quote);

// Date and time texts.

//! A date-time written with the platform's formatting patterns, the letters in any case: yyyy, yy
//! year; mmmm, mmm month name, mm, m month (minutes right after an hour); dd, d day; hh, h hour;
//! nn, n minutes; ss, s seconds; zzz, z milliseconds; ampm and am/pm the designator, which also
//! turns the hours to the 12-hour clock; text in double or single quotes copied as it stands.
QString FormatDateTimePattern(const QString &pattern, const QDateTime &value);

//! "yyyy-mm-dd", "hh:nn:ss" and "yyyy-mm-dd hh:nn:ss".
QString DateToText(const QDateTime &value);
QString TimeToText(const QDateTime &value);
QString DateTimeToText(const QDateTime &value);

//! The canonical text of a date or time value of the field type: a date "yyyy-mm-dd", a time
//! "hh:nn:ss", a date-time "yyyy-mm-dd hh:nn:ss", a timestamp the same with "." and the fraction
//! of the second, a timestamp with offset followed by a blank and the offset "hh:mm" ("-hh:mm" west
//! of UTC). Any other field type gives ownText.
QString DateFieldToText(TFieldType type, const TUniTimeStamp &value, const QString &ownText);
//! The same for the current value of a field read from a database; a null text for NULL.
QString DateFieldToText(const TUniField &field);

//! "hh:mm:ss" of an elapsed time, the seconds rounded, each part with at least two digits.
QString FormatElapsed(qint64 milliseconds);
//! The time still needed at the rate so far: elapsed / (done / total) - elapsed; 0 while done or
//! total is 0.
double EstimateRemaining(qint64 done, qint64 total, double elapsed);

//! "#yyyy#", "#mm#", "#dd#", "#hh#", "#mi#" and "#ss#" (any letter case) replaced by the parts of
//! the current local time, read once.
QString ExpandDatePlaceholders(const QString &text);
QString ExpandDatePlaceholders(const QString &text, const QDateTime &now);

} // namespace tessaline
