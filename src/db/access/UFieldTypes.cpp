/*
 * Converts field types to their printed names and back through one table that is indexed by the
 * enumeration's value.
 */
#include "db/access/UFieldTypes.h"

#include <array>

namespace tessaline {

namespace {

// The size ftSingle + 1 ties the table to the last enumerator. The names must stay in the
// enumeration's order, because a type's value is its index.
constexpr std::array<const char *, ftSingle + 1> FieldTypeNames = {
    "ftUnknown",       "ftString",   "ftSmallint",  "ftInteger",
    "ftWord",          "ftBoolean",  "ftFloat",     "ftCurrency",
    "ftBCD",           "ftDate",     "ftTime",      "ftDateTime",
    "ftBytes",         "ftVarBytes", "ftAutoInc",   "ftBlob",
    "ftMemo",          "ftGraphic",  "ftFmtMemo",   "ftFixedChar",
    "ftWideString",    "ftLargeint", "ftOraBlob",   "ftOraClob",
    "ftVariant",       "ftGuid",     "ftTimeStamp", "ftFMTBcd",
    "ftFixedWideChar", "ftWideMemo", "ftShortint",  "ftTimeStampOffset",
    "ftSingle",
};

} // namespace

QString FieldTypeName(TFieldType type) {
    // A value outside the table, such as -1 or 33, gives "ftUnknown".
    if (type < 0 || type >= static_cast<int>(FieldTypeNames.size()))
        return QStringLiteral("ftUnknown");
    return QString::fromLatin1(FieldTypeNames[type]);
}

TFieldType FieldTypeByName(const QString &name) {
    // Linear search without regard to case, so "FTLARGEINT" gives ftLargeint.
    for (std::size_t i = 0; i < FieldTypeNames.size(); ++i) {
        if (name.compare(QLatin1String(FieldTypeNames[i]), Qt::CaseInsensitive) == 0)
            return static_cast<TFieldType>(i);
    }
    return ftUnknown;
}

} // namespace tessaline
