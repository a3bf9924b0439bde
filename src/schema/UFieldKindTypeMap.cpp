/*
 * Maps a result column's field kind to a destination column type through the kind's registered
 * field-kind table. SetDestDBType chooses the table once, and ConvertFieldType returns an empty
 * type until a usable table is chosen.
 */
#include "schema/UFieldKindTypeMap.h"

#include "schema/UDBImportSettings.h"
#include "schema/UFieldTypeRules.h"

namespace tessaline {

void TFieldKindTypeMap::SetDestDBType(const QString &kind) {
    m_destDBType = kind;
    const TKindTypeTables *tables = FindKindTypeTables(kind);
    // A kind whose tables have no field-kind rows is treated like a kind without tables.
    m_table = tables && !tables->fieldKindTypes.isEmpty() ? tables : nullptr;
}

QString TFieldKindTypeMap::ConvertFieldType(const QString &fieldKind) const {
    if (!m_table)
        return QString();
    // The access layer names its kinds with the prefix "ft" (ftString, ftWideMemo).
    const QString name = fieldKind.toLower().remove(QStringLiteral("ft"));
    if (name == u"string") {
        const QString defaultFieldType = TDBImportSettings::DefaultFieldType();
        if (!defaultFieldType.isEmpty())
            return defaultFieldType;
    }
    const auto found = m_table->fieldKindTypes.constFind(name);
    // When there is also no "unknown" row, QHash::value yields an empty type.
    return found != m_table->fieldKindTypes.cend() ? found.value()
                                                   : m_table->fieldKindTypes.value(QStringLiteral("unknown"));
}

} // namespace tessaline
