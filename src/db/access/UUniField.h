#pragma once

#include "db/access/UFieldTypes.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace tessaline {

class TUniDataSet;
struct TResultColumn;

//! A GUID's canonical text: 32 hexadecimal digits in lower case, in groups of 8-4-4-4-12 joined by
//! hyphens, without braces; "{7B7FFC09-...}" and "7b7ffc09..." alike. A text that is no GUID (other
//! characters, another number of digits) is returned as it is.
QString GuidText(const QString &text);

//! One column of a data set's result, read at the data set's current row. Values are read straight
//! from the fetched rows; only the QString or QByteArray a caller asks for is made. A field lives
//! as long as the result it belongs to.
class TUniField {
public:
    TUniField(const TUniDataSet *dataSet, const TResultColumn *column, int index);

    const QString &FieldName() const;
    TFieldType DataType() const;
    //! The server's name of the column's type, as the driver reports it.
    const QString &TypeName() const;
    //! Characters, bytes or digits as the driver reports them; 0 when unknown.
    qint64 Size() const;
    //! Digits after the decimal point of a number, fraction digits of a time.
    int Scale() const;
    int Index() const { return m_index; }

    bool IsNull() const;
    //! The value as text: integers and decimals in plain notation, floats in their shortest exact
    //! form, booleans "True"/"False", dates "yyyy-mm-dd", times "hh:mm:ss" and date-times
    //! "yyyy-mm-dd hh:mm:ss", each with ".fraction" when there is one, an offset as " +hh:mm",
    //! GUIDs as GuidText gives them, binary values one character (U+0000-U+00FF) per byte. Empty for NULL.
    QString AsString() const;
    //! Throw Exception when the value is not a number.
    int AsInteger() const;
    qint64 AsLargeInt() const;
    double AsFloat() const;
    bool AsBoolean() const;
    //! Binary values as they are; text as UTF-8.
    QByteArray AsBytes() const;
    //! Date and time values in their parts. Throws Exception for other fields.
    TUniTimeStamp AsTimeStamp() const;
    QDate AsDate() const;
    QTime AsTime() const;
    //! The parts as stored, in UTC terms, or at their offset for values that carry one.
    QDateTime AsDateTime() const;

private:
    // The slot of the current row: its bytes and length; null when the value is NULL.
    const char *Value(qint64 &length) const;
    QString Text() const;
    [[noreturn]] void ConversionError(const char *target) const;

    const TUniDataSet *m_dataSet;
    const TResultColumn *m_column;
    int m_index;
};

} // namespace tessaline
