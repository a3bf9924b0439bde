#pragma once

#include <QString>

namespace tessaline {

//! The field types of the database access layer: what a result column holds and what a parameter
//! is bound as. The system prints them by name ("ftString", "ftLargeint"), so the names stand in a
//! table beside the enumeration (FieldTypeName).
enum TFieldType {
    ftUnknown,
    ftString,
    ftSmallint,
    ftInteger,
    ftWord,
    ftBoolean,
    ftFloat,
    ftCurrency,
    ftBCD,
    ftDate,
    ftTime,
    ftDateTime,
    ftBytes,
    ftVarBytes,
    ftAutoInc,
    ftBlob,
    ftMemo,
    ftGraphic,
    ftFmtMemo,
    ftFixedChar,
    ftWideString,
    ftLargeint,
    ftOraBlob,
    ftOraClob,
    ftVariant,
    ftGuid,
    ftTimeStamp,
    ftFMTBcd,
    ftFixedWideChar,
    ftWideMemo,
    ftShortint,
    ftTimeStampOffset,
    ftSingle,
};

//! A date and time as the server keeps it, without the loss of a QDateTime: fractions of a second
//! in nanoseconds, and the offset from UTC of values that carry one.
struct TUniTimeStamp {
    int Year = 0;
    int Month = 0;
    int Day = 0;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
    int Fraction = 0;
    bool HasOffset = false;
    int OffsetMinutes = 0;

    bool operator==(const TUniTimeStamp &other) const = default;
};

//! "ftString" for ftString and so on; "ftUnknown" for a value outside the enumeration.
QString FieldTypeName(TFieldType type);

//! The field type of a name as FieldTypeName writes it, compared without regard to case; ftUnknown
//! for any other text.
TFieldType FieldTypeByName(const QString &name);

} // namespace tessaline
