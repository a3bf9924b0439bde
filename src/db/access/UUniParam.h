#pragma once

#include "db/access/UFieldTypes.h"

#include <memory>
#include <vector>

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>

namespace tessaline {

//! One value of a statement parameter: its field type and the value, or NULL of that type. The
//! field type decides how the value is bound (ftString as text, ftWideString as Unicode text,
//! ftMemo/ftWideMemo/ftOraClob and ftBlob/ftOraBlob as long data sent in pieces, ...).
class TUniParamValue {
public:
    TFieldType DataType() const { return m_dataType; }
    //! Keeps the value; the next execution binds it as the new type.
    void SetDataType(TFieldType type) { m_dataType = type; }
    bool IsNull() const { return m_null; }
    //! NULL, keeping the field type.
    void Clear() { m_null = true; }
    void SetNull(TFieldType type);

    void SetAsInteger(int value);
    void SetAsLargeInt(qint64 value);
    void SetAsFloat(double value);
    void SetAsBoolean(bool value);
    //! Text bound as a (non-Unicode where the server distinguishes) string.
    void SetAsString(const QString &value);
    void SetAsWideString(const QString &value);
    //! A decimal number in plain notation ("-12.50"), bound as a decimal without passing through a
    //! double.
    void SetAsDecimal(const QString &value);
    void SetAsDate(const QDate &value);
    //! Times and date-times as QTime and QDateTime carry them: to the millisecond.
    void SetAsTime(const QTime &value);
    void SetAsDateTime(const QDateTime &value);
    //! Any date-time with fractions to the nanosecond (rounded down to what the server keeps);
    //! ftTimeStampOffset keeps the offset.
    void SetAsTimeStamp(const TUniTimeStamp &value, TFieldType type = ftTimeStamp);
    void SetAsBytes(const QByteArray &value);
    //! Long text of any size: ftMemo, ftWideMemo, ftOraClob or ftFmtMemo.
    void SetAsMemo(const QString &value, TFieldType type = ftWideMemo);
    //! Long binary data of any size: ftBlob, ftOraBlob or ftGraphic.
    void SetAsBlob(const QByteArray &value, TFieldType type = ftBlob);

    qint64 AsLargeInt() const { return m_integer; }
    double AsFloat() const { return m_float; }
    const QString &AsString() const { return m_text; }
    const QByteArray &AsBytes() const { return m_bytes; }
    const TUniTimeStamp &AsTimeStamp() const { return m_stamp; }

private:
    void Set(TFieldType type) {
        m_dataType = type;
        m_null = false;
    }

    TFieldType m_dataType = ftUnknown;
    bool m_null = true;
    qint64 m_integer = 0;
    double m_float = 0;
    TUniTimeStamp m_stamp;
    QString m_text;
    QByteArray m_bytes;
};

//! A named parameter of a statement. As a value it is the first element of its array; Item gives
//! the others when the parameters hold an array (TUniParams::SetArraySize).
class TUniParam : public TUniParamValue {
public:
    explicit TUniParam(const QString &name) : m_name(name) {}

    const QString &Name() const { return m_name; }
    //! Element index of the parameter's array, 0 being the parameter itself.
    TUniParamValue &Item(int index);
    const TUniParamValue &Item(int index) const;

private:
    friend class TUniParams;
    QString m_name;
    std::vector<TUniParamValue> m_items;
};

//! The parameters of a statement, one per distinct name in order of first appearance; names
//! compare without regard to case.
class TUniParams {
public:
    int Count() const { return int(m_params.size()); }
    TUniParam &operator[](int index) const { return *m_params[std::size_t(index)]; }
    //! Null when there is no parameter of that name.
    TUniParam *FindParam(const QString &name) const;
    //! Throws Exception "Parameter 'name' not found" when there is none.
    TUniParam &ParamByName(const QString &name) const;

    //! Rows of the parameter arrays (1 without arrays); new elements are NULL of the parameter's
    //! type.
    int ArraySize() const { return m_arraySize; }
    void SetArraySize(int size);

    //! Makes the list the parameters of these names, keeping the values of names that stay.
    void SetNames(const QStringList &names);
    //! Copies the values (of the first row) of the parameters of the same names.
    void AssignValues(const TUniParams &source);

private:
    std::vector<std::unique_ptr<TUniParam>> m_params;
    int m_arraySize = 1;
};

} // namespace tessaline
