#pragma once

#include "engine/UDateFormatParser.h"

namespace tessaline {

//! PostgreSQL's date layouts: format texts of to_date / to_timestamp in PostgreSQL's own letters.
//! Layouts that to_timestamp cannot read as written (offsets without a colon, weekday names, more
//! than six fraction digits, the ISODate wrapper) and those in UTC are rewritten into ISO text with
//! an offset; the offset is read only for a timestamp-with-offset column, other columns keep the
//! wall-clock time as written.
class TPostgresDateFormatParser : public TDateFormatParser {
public:
    QStringList InitNativeFormats() const override;
    QString NormalizeNativeValue(const QString &value, const TDateConversion &conversion) const override;
    QString FixValue(const QString &value, const TDateConversion &conversion) override;
    QString ToDBFormat(const QString &layout) const override;
    QString GetSqlDateExpression(const QString &layout, TFieldType fieldType) const override;
    QString PerRecordLayout() const override { return QStringLiteral("yyyy-mm-dd hh24:mi:ss.ffffff"); }
};

} // namespace tessaline
