/*
 * Keeps the PostgreSQL logon facts as plain texts with accessors. The base class's hooks move them
 * to and from command lines, connections and stored settings; the password is held by the base
 * class.
 */
#pragma once

#include "db/UDBLogonOption.h"

#include <QString>

namespace tessaline {

//! The logon option of PostgreSQL: server, port, database, user and password.
class TPostgresDBLogonOption : public TDBLogonOption {
public:
    // The port used when a connection names none, in LoadFromConnection and ApplyToConnection.
    static constexpr int DefaultPort = 5432;

    const QString &Username() const { return m_username; }
    void SetUsername(const QString &username) { m_username = username; }
    const QString &Server() const { return m_server; }
    void SetServer(const QString &server) { m_server = server; }
    // The port is kept as text and may be empty.
    const QString &Port() const { return m_port; }
    void SetPort(const QString &port) { m_port = port; }
    const QString &Database() const { return m_database; }
    void SetDatabase(const QString &database) { m_database = database; }

    bool Validate() override;
    //! "pg_username", "pg_password", "pg_server", "pg_port" and "pg_database", each with its short
    //! form.
    void LoadFromCmdParams(const TNameValueList &params) override;
    QString GetCmdLineText() const override;
    QStringList CmdLineKeys() const override;
    void LoadFromConnection(const TUniConnection &connection) override;
    void ApplyToConnection(TUniConnection &connection) const override;
    QString GetDBType() const override;
    // The registry name "Postgres" differs from the database type "PostgreSQL" that GetDBType
    // returns.
    QString GetRegistryTypeName() const override { return QStringLiteral("Postgres"); }

protected:
    void ReadTexts(const TTextReader &read) override;
    void WriteTexts(const TTextWriter &write) const override;

private:
    QString m_username;
    QString m_server;
    QString m_port;
    QString m_database;
};

} // namespace tessaline
