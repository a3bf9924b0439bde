#pragma once

#include "db/access/UUniProvider.h"

namespace tessaline {

//! PostgreSQL through psqlODBC's Unicode driver. Results are read through a server cursor, a query's
//! rows per fetch at a time (at least the provider option "Fetch", default 1), unless the provider
//! option "FetchAll" is true; "SSLMode" passes the driver's sslmode.
class TPostgreSQLUniProvider : public TUniProvider {
public:
    QString GetProviderName() const override { return QStringLiteral("PostgreSQL"); }
    QString GetDriverKey() const override { return QStringLiteral("postgres"); }
    QString DefaultDriver(const QStringList &installed) const override;
    QString DriverInstallHint() const override;
    QString BuildConnectString(const TUniConnection &connection, const QString &driver) const override;

    TScriptRules ScriptRules() const override;
    QString ServerVersionSql() const override { return QStringLiteral("select version()"); }
    int DefaultPort() const override { return 5432; }

    bool CountsResultRows() const override { return true; }
    // The driver wraps every statement in a savepoint of its own (and releases savepoints set by
    // other statements with it).
    bool UndoesFailedStatements() const override { return true; }
    // Types without a declared length are reported at the driver's default size.
    bool TrustsColumnSizes() const override { return false; }
    int MaxFractionDigits() const override { return 6; }
    // The driver sends an array as one INSERT per row in one round trip: the server still parses,
    // plans and runs each of them.
    int MultiRowInsertRows() const override { return 250; }
    bool InlineShortLongText() const override { return true; }
    TFieldType FieldTypeOf(const TColumnDescription &column) const override;
};

} // namespace tessaline
