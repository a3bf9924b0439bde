#pragma once

#include "db/access/UUniDataSet.h"

#include <QHash>
#include <QString>

namespace tessaline {

//! What the database holds, read through the ODBC catalog functions as a data set. Kinds and their
//! columns:
//! - "Tables": TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME, TABLE_TYPE;
//! - "Columns": TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME, COLUMN_NAME, POSITION, DATA_TYPE (the
//!   server's type name), DATA_LENGTH (characters or bytes of text and binary types, -1 for the
//!   unlimited ones), DATA_PRECISION, DATA_SCALE (numbers), NULLABLE (1 or 0), DEFAULT_VALUE;
//! - "Indexes": TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME, INDEX_NAME, UNIQUE (1 or 0), one row per
//!   index, the primary key's included;
//! - "IndexColumns": TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME, INDEX_NAME, COLUMN_NAME,
//!   COLUMN_POSITION, SORT_ORDER ("ASC" or "DESC"), in index and column order.
//! Restrictions "TABLE_CATALOG", "TABLE_SCHEMA", "TABLE_NAME", "TABLE_TYPE" (a type or a comma
//! list) and, for index columns, "INDEX_NAME" narrow the rows; names are taken literally, never as
//! patterns. Main thread only.
class TUniMetaData : public TUniDataSet {
public:
    explicit TUniMetaData(TUniConnection *connection = nullptr);

    const QString &MetaDataKind() const { return m_kind; }
    void SetMetaDataKind(const QString &kind) { m_kind = kind; }
    //! Names compare without regard to case; an empty value restricts nothing.
    QString Restriction(const QString &name) const { return m_restrictions.value(name.toUpper()); }
    void SetRestriction(const QString &name, const QString &value) {
        m_restrictions.insert(name.toUpper(), value);
    }
    void ClearRestrictions() { m_restrictions.clear(); }

    //! Reads the rows of the kind. Throws Exception for an unknown kind or the driver's error.
    void Open();

private:
    QString m_kind;
    QHash<QString, QString> m_restrictions;
};

} // namespace tessaline
