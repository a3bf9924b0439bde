#pragma once

#include "db/access/UUniProvider.h"

namespace tessaline {

//! Microsoft SQL Server through Microsoft's ODBC Driver 18 or 17, else FreeTDS.
//! Provider options: "Authentication" ("auServer" with user name and password, "auWindows" for
//! integrated authentication), "Encrypt" (yes, no, strict), "TrustServerCertificate",
//! "MultipleActiveResultSets".
class TSQLServerUniProvider : public TUniProvider {
public:
    QString GetProviderName() const override { return QStringLiteral("SQL Server"); }
    QString GetDriverKey() const override { return QStringLiteral("mssql"); }
    QString DefaultDriver(const QStringList &installed) const override;
    QString DriverInstallHint() const override;
    QString BuildConnectString(const TUniConnection &connection, const QString &driver) const override;

    TScriptRules ScriptRules() const override;
    QString ServerVersionSql() const override { return QStringLiteral("select @@version"); }
    int DefaultPort() const override { return 1433; }
    QString SavepointSql(const QString &name) const override;
    QString RollbackToSavepointSql(const QString &name) const override;
    QString ReleaseSavepointSql(const QString &name) const override;

    bool SingleActiveResult(const TUniConnection &connection) const override;
    int MaxFractionDigits() const override { return 7; }
    int LongTextLength() const override { return 4000; }
    bool NarrowStringParameters() const override { return true; }
    bool LongParametersAsMaxTypes() const override { return true; }
    bool EmptyLongTextAsLongText() const override { return true; }
    TFieldType FieldTypeOf(const TColumnDescription &column) const override;

    //! Whether the driver name or library path is FreeTDS's.
    static bool IsFreeTds(const QString &driver);
};

} // namespace tessaline
