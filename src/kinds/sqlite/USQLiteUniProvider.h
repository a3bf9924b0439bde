#pragma once

#include "db/access/UUniProvider.h"

namespace tessaline {

//! A SQLite database file (the connection's database, else its server) through the SQLite3 ODBC
//! driver. SQLite keeps any value in any column, so the sizes it reports are no limit.
class TSQLiteUniProvider : public TUniProvider {
public:
    QString GetProviderName() const override { return QStringLiteral("SQLite"); }
    QString GetDriverKey() const override { return QStringLiteral("sqlite"); }
    QString DefaultDriver(const QStringList &installed) const override;
    QString DriverInstallHint() const override;
    QString BuildConnectString(const TUniConnection &connection, const QString &driver) const override;

    TScriptRules ScriptRules() const override;
    QString ServerVersionSql() const override;
    // Attached databases stand where schemas would, and a table is named without one.
    bool HasSchemas() const override { return false; }

    bool TrustsColumnSizes() const override { return false; }
    // A declared type is an affinity only: 'toto' or 12.3 may stand in an integer column.
    bool ValuesOfDeclaredType() const override { return false; }
    bool WideDriver() const override { return false; }
    // Every text is TEXT, whatever its length or declared type.
    bool InlineShortLongText() const override { return true; }
    TFieldType FieldTypeOf(const TColumnDescription &column) const override;
};

} // namespace tessaline
