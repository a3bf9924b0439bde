#pragma once

#include "engine/UDateFormatParser.h"

namespace tessaline {

//! SQL Server's date layouts. SQL Server converts a date parameter with convert() and no format, so
//! the value text itself must be one it reads: layouts it would misread or not read at all are
//! rewritten into year-month-day order with "-" and a blank before the time.
class TMsSqlDateFormatParser : public TDateFormatParser {
public:
    QStringList InitNativeFormats() const override;
    QString NormalizeNativeValue(const QString &value, const TDateConversion &conversion) const override;
    QString FixValue(const QString &value, const TDateConversion &conversion) override;
    QString ToDBFormat(const QString &layout) const override;
};

} // namespace tessaline
