#pragma once

#include "engine/UDateFormatParser.h"

namespace tessaline {

//! Oracle's date layouts: format texts of TO_DATE / TO_TIMESTAMP / TO_TIMESTAMP_TZ, fractions cut to
//! the six digits a TIMESTAMP keeps, local words translated, "sysdate" as the current time.
class TOracleDateFormatParser : public TDateFormatParser {
public:
    QStringList InitNativeFormats() const override;
    QString NormalizeNativeValue(const QString &value, const TDateConversion &conversion) const override;
    QString FixValue(const QString &value, const TDateConversion &conversion) override;
    QString ToDBFormat(const QString &layout) const override;
    QString GetSqlDateExpression(const QString &layout, TFieldType fieldType) const override;
    QString PerRecordLayout() const override { return QStringLiteral("yyyy-mm-dd hh24:mi:ss.ffffff"); }
};

} // namespace tessaline
