/*
 * Sets the values of statement parameters and keeps the named parameter list with its array rows.
 * Every setter of TUniParamValue goes through Set, which records the field type and clears the
 * NULL flag before the value is stored. TUniParam adds a name and the array elements after itself.
 * TUniParams keeps those elements sized to its array size whenever the size or the list of names
 * changes.
 */
#include "db/access/UUniParam.h"

#include "base/UException.h"

namespace tessaline {

// Values stored earlier stay in place; only the type and the NULL flag change.
void TUniParamValue::SetNull(TFieldType type) {
    m_dataType = type;
    m_null = true;
}

// Integer, large integer and boolean values share m_integer, and the field type tells which of
// them was set.
void TUniParamValue::SetAsInteger(int value) {
    Set(ftInteger);
    m_integer = value;
}

void TUniParamValue::SetAsLargeInt(qint64 value) {
    Set(ftLargeint);
    m_integer = value;
}

void TUniParamValue::SetAsFloat(double value) {
    Set(ftFloat);
    m_float = value;
}

void TUniParamValue::SetAsBoolean(bool value) {
    Set(ftBoolean);
    m_integer = value ? 1 : 0;
}

void TUniParamValue::SetAsString(const QString &value) {
    Set(ftString);
    m_text = value;
}

void TUniParamValue::SetAsWideString(const QString &value) {
    Set(ftWideString);
    m_text = value;
}

void TUniParamValue::SetAsDecimal(const QString &value) {
    Set(ftFMTBcd);
    m_text = value.trimmed();
}

void TUniParamValue::SetAsDate(const QDate &value) {
    TUniTimeStamp stamp;
    stamp.Year = value.year();
    stamp.Month = value.month();
    stamp.Day = value.day();
    SetAsTimeStamp(stamp, ftDate);
}

void TUniParamValue::SetAsTime(const QTime &value) {
    TUniTimeStamp stamp;
    stamp.Hour = value.hour();
    stamp.Minute = value.minute();
    stamp.Second = value.second();
    // Milliseconds become the nanoseconds of Fraction: 250 ms gives 250000000.
    stamp.Fraction = value.msec() * 1000000;
    SetAsTimeStamp(stamp, ftTime);
}

void TUniParamValue::SetAsDateTime(const QDateTime &value) {
    TUniTimeStamp stamp;
    const QDate date = value.date();
    const QTime time = value.time();
    stamp.Year = date.year();
    stamp.Month = date.month();
    stamp.Day = date.day();
    stamp.Hour = time.hour();
    stamp.Minute = time.minute();
    stamp.Second = time.second();
    stamp.Fraction = time.msec() * 1000000;
    SetAsTimeStamp(stamp, ftDateTime);
}

void TUniParamValue::SetAsTimeStamp(const TUniTimeStamp &value, TFieldType type) {
    Set(type);
    m_stamp = value;
}

void TUniParamValue::SetAsBytes(const QByteArray &value) {
    Set(ftVarBytes);
    m_bytes = value;
}

void TUniParamValue::SetAsMemo(const QString &value, TFieldType type) {
    Set(type);
    m_text = value;
}

void TUniParamValue::SetAsBlob(const QByteArray &value, TFieldType type) {
    Set(type);
    m_bytes = value;
}

// Element 0 is the parameter itself, and elements 1 to ArraySize-1 are m_items[0] to
// m_items[ArraySize-2]. With ArraySize 3, indexes 0, 1 and 2 are valid and 3 throws.
TUniParamValue &TUniParam::Item(int index) {
    if (index == 0)
        return *this;
    if (index < 0 || index > int(m_items.size()))
        throw Exception(QStringLiteral("Parameter '%1': array index %2 out of range").arg(m_name).arg(index));
    return m_items[std::size_t(index - 1)];
}

const TUniParamValue &TUniParam::Item(int index) const {
    return const_cast<TUniParam *>(this)->Item(index);
}

TUniParam *TUniParams::FindParam(const QString &name) const {
    for (const auto &param : m_params) {
        if (param->Name().compare(name, Qt::CaseInsensitive) == 0)
            return param.get();
    }
    return nullptr;
}

TUniParam &TUniParams::ParamByName(const QString &name) const {
    TUniParam *param = FindParam(name);
    if (!param)
        throw Exception(QStringLiteral("Parameter '%1' not found").arg(name));
    return *param;
}

void TUniParams::SetArraySize(int size) {
    if (size < 1)
        throw Exception(QStringLiteral("TUniParams.SetArraySize: %1 is not a row count").arg(size));
    m_arraySize = size;
    for (const auto &param : m_params) {
        TUniParamValue empty;
        empty.SetNull(param->DataType());
        // Shrinking drops the last elements. Growing keeps the existing ones and adds NULLs of the
        // parameter's current type.
        param->m_items.resize(std::size_t(size - 1), empty);
    }
}

// Each name takes over the old parameter of that name, moving it out of the old list. Names not
// found get a new parameter that is NULL of ftUnknown. The old list is then dropped, and the
// SetArraySize call gives the new parameters their array elements.
void TUniParams::SetNames(const QStringList &names) {
    std::vector<std::unique_ptr<TUniParam>> params;
    for (const QString &name : names) {
        std::unique_ptr<TUniParam> kept;
        for (auto &old : m_params) {
            if (old && old->Name().compare(name, Qt::CaseInsensitive) == 0) {
                kept = std::move(old);
                break;
            }
        }
        params.push_back(kept ? std::move(kept) : std::make_unique<TUniParam>(name));
    }
    m_params = std::move(params);
    SetArraySize(m_arraySize);
}

void TUniParams::AssignValues(const TUniParams &source) {
    for (const auto &param : m_params) {
        // Only the TUniParamValue part is assigned, so this parameter keeps its name and its array
        // elements.
        if (const TUniParam *from = source.FindParam(param->Name()))
            static_cast<TUniParamValue &>(*param) = static_cast<const TUniParamValue &>(*from);
    }
}

} // namespace tessaline
