#pragma once

#include "engine/UDBWriter.h"

#include <QSet>
#include <QString>

namespace tessaline {

//! The database writer of SQL Server destinations: refuses tables with a timestamp (rowversion)
//! column, and writes explicit values into an identity column with identity insert on.
class TMsSqlWriter : public TUniDBWriter {
public:
    void ValidateTable() override;
    //! Detects identity columns, then identity insert "ON".
    void BeforeLoad() override;
    //! Identity insert "OFF".
    void AfterLoad() override;

    bool HasIdentityColumn() const { return m_hasIdentityColumn; }
    //! The two catalog statements that name the identity columns of a table.
    static QString IdentityColumnsSql(const QString &schema, const QString &table);
    static QString IdentityColumnsByPropertySql(const QString &schema, const QString &table);

private:
    void DetectIdentifyField();
    void AddIdentityColumns(const QString &sql, QSet<QString> &names);
    void SetIdentityInsert(const QString &onOff);

    bool m_hasIdentityColumn = false;
};

} // namespace tessaline
