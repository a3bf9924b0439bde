#pragma once

#include <QString>

namespace tessaline {

struct TKindTypeTables;

//! Gives the column type of a destination kind for the field kind of a query result column
//! ("integer", "string", "memo", ... or the access layer's "ftInteger" ...), where nothing but the
//! field kinds is known. config.ini [DBImport] "DefaultFieldType" replaces the type of string columns.
//! Main thread only.
class TFieldKindTypeMap {
public:
    //! Selects the table of the kind (any name the class registry's prefix rule accepts); a kind
    //! without one leaves the map unset.
    void SetDestDBType(const QString &kind);
    const QString &DestDBType() const { return m_destDBType; }

    //! The column type for the field kind; empty while no table is selected. A kind without a row
    //! takes the row "unknown".
    QString ConvertFieldType(const QString &fieldKind) const;

private:
    QString m_destDBType;
    const TKindTypeTables *m_table = nullptr;
};

} // namespace tessaline
