#pragma once

#include "engine/UDateFormatParser.h"

namespace tessaline {

//! SQLite's date layouts. SQLite keeps dates as text and reads them in its date functions only as
//! ISO text, so every value is rewritten into "yyyy-mm-dd hh:mm:ss" with its fraction and offset
//! ("Z" for UTC); a date alone stays "yyyy-mm-dd", a time alone "hh:mm:ss".
class TSqliteDateFormatParser : public TDateFormatParser {
public:
    QStringList InitNativeFormats() const override;
    QString NormalizeNativeValue(const QString &value, const TDateConversion &conversion) const override;
    //! SQLite reads only ISO text, so every value of a column without a layout is rewritten too.
    bool DetectsUnsetLayouts() const override { return true; }
};

} // namespace tessaline
