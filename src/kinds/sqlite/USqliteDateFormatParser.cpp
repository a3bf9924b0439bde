#include "kinds/sqlite/USqliteDateFormatParser.h"

namespace tessaline {

QStringList TSqliteDateFormatParser::InitNativeFormats() const {
    // Spreadsheet serials are written as ISO text already.
    return TDateFormatDetector::LayoutNames([](const TDateLayout &layout) { return layout.ExcelKind == 0; });
}

QString TSqliteDateFormatParser::NormalizeNativeValue(const QString &value,
                                                      const TDateConversion &conversion) const {
    TIsoTextOptions options;
    options.WithZone = true;
    options.UtcAsZ = true;
    // SQLite stores any text and its date functions answer NULL for one they cannot read: a value
    // that is no date must be refused here, or it would arrive as NULL without a word.
    options.Strict = true;
    // Milliseconds as SQLite's own date functions write them ("10:55:22.650", not "10:55:22.65"),
    // so that equal instants are equal texts; finer fractions stay whole.
    options.MinFractionDigits = 3;
    return ToIsoText(value, conversion, options);
}

} // namespace tessaline
