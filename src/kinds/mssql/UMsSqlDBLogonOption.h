#pragma once

#include "db/UDBLogonOption.h"

#include <QString>

namespace tessaline {

//! The logon option of SQL Server: server, port, database, and Windows or SQL Server
//! authentication with user and password.
class TMsSqlDBLogonOption : public TDBLogonOption {
public:
    static inline const QString WindowsAuthentication = QStringLiteral("Windows Authentication");
    static inline const QString ServerAuthentication = QStringLiteral("SQL Server Authentication");
    static constexpr int DefaultPort = 1433;

    const QString &Username() const { return m_username; }
    void SetUsername(const QString &username) { m_username = username; }
    const QString &Server() const { return m_server; }
    void SetServer(const QString &server) { m_server = server; }
    const QString &Port() const { return m_port; }
    void SetPort(const QString &port) { m_port = port; }
    const QString &Database() const { return m_database; }
    void SetDatabase(const QString &database) { m_database = database; }
    //! One of the two display texts; from the command line any text.
    const QString &Authentication() const { return m_authentication; }
    void SetAuthentication(const QString &authentication) { m_authentication = authentication; }

    bool Validate() override;
    //! "mssql_username", "mssql_password", "mssql_server", "mssql_port", "mssql_database" and
    //! "mssql_auth" (lower-cased), each with its short form.
    void LoadFromCmdParams(const TNameValueList &params) override;
    QString GetCmdLineText() const override;
    QStringList CmdLineKeys() const override;
    //! Authentication from the provider option "Authentication" ("auServer" or "auWindows").
    void LoadFromConnection(const TUniConnection &connection) override;
    //! Server, port (1433 when the text is no number) and database; user and password only with
    //! SQL Server authentication.
    void ApplyToConnection(TUniConnection &connection) const override;
    QString GetDBType() const override;
    QString GetRegistryTypeName() const override { return QStringLiteral("SqlServer"); }

    //! Whether the text asks for SQL Server authentication: the display text or "server", in any
    //! letter case, since the command line hands the display text over lower-cased.
    static bool IsServerAuthentication(const QString &authentication);

protected:
    void ReadTexts(const TTextReader &read) override;
    void WriteTexts(const TTextWriter &write) const override;
    void WriteRegistry(const QString &key) const override;

private:
    QString m_username;
    QString m_server;
    QString m_port;
    QString m_database;
    QString m_authentication;
};

} // namespace tessaline
