#pragma once

#include "db/access/UUniProvider.h"

namespace tessaline {

//! Oracle through the Oracle Instant Client ODBC driver. The server text (the connection's server,
//! else its database) is a TNS alias, "host:port:SID", "host:port/service" or a full connect
//! descriptor. Provider options: "ConnectMode" ("cmNormal"; "cmSysDBA" and "cmSysOper" are refused,
//! the driver has no such logon); "Direct", "UseUnicode" and "CharLength" are accepted and need
//! nothing here: the direct form is told by the server text, and text always travels as UTF-16.
class TOracleUniProvider : public TUniProvider {
public:
    QString GetProviderName() const override { return QStringLiteral("Oracle"); }
    QString GetDriverKey() const override { return QStringLiteral("oracle"); }
    QString DefaultDriver(const QStringList &installed) const override;
    QString DriverInstallHint() const override;
    QString BuildConnectString(const TUniConnection &connection, const QString &driver) const override;
    void CheckSettings(const TUniConnection &connection) const override;

    TScriptRules ScriptRules() const override;
    QString ServerVersionSql() const override;
    int DefaultPort() const override { return 1521; }
    QString ReleaseSavepointSql(const QString &name) const override;

    // A VARCHAR2 bind takes at most 4000 bytes, and a character may need four of them.
    int LongTextLength() const override { return 1000; }
    TFieldType FieldTypeOf(const TColumnDescription &column) const override;

    //! The driver's DBQ value for a server text.
    static QString ServerTextToDbq(const QString &serverText);
};

} // namespace tessaline
