#pragma once

#include "db/UDBLogonOption.h"
#include "kinds/oracle/UOracleScriptSettings.h"

#include <QString>

namespace tessaline {

//! The logon option of Oracle: user and password, and either a TNS alias reached through the
//! installed Oracle client ("OCI Connect") or host, port and SID or service name reached directly
//! ("TCP/IP Connect"); the connect mode is "normal", "sysdba" or "sysoper". A script folder in
//! place of all that makes the target a folder of SQL*Plus and SQL*Loader scripts.
class TOracleDBLogonOption : public TDBLogonOption {
public:
    static inline const QString OciConnect = QStringLiteral("OCI Connect");
    static inline const QString TcpIpConnect = QStringLiteral("TCP/IP Connect");

    const QString &Username() const { return m_username; }
    void SetUsername(const QString &username) { m_username = username; }
    const QString &Protocol() const { return m_protocol; }
    void SetProtocol(const QString &protocol) { m_protocol = protocol; }
    const QString &Server() const { return m_server; }
    void SetServer(const QString &server) { m_server = server; }
    const QString &Port() const { return m_port; }
    void SetPort(const QString &port) { m_port = port; }
    //! The TNS alias, or the SID or service name.
    const QString &Database() const { return m_database; }
    void SetDatabase(const QString &database) { m_database = database; }
    const QString &Mode() const { return m_mode; }
    void SetMode(const QString &mode) { m_mode = mode; }
    //! The folder the scripts go to; empty for a target that is connected.
    const QString &ScriptFolder() const { return m_scriptTexts.at(0); }
    //! The script settings as read; throws Exception for a data form or commit interval that means
    //! nothing, naming the key it came from.
    TOracleScriptSettings ScriptSettings() const;
    //! Folder, data form, commit interval and table file, as texts.
    void SetScriptTexts(const QStringList &texts);

    //! User, password and database; for a script folder, its settings instead.
    bool Validate() override;
    //! False for a script folder.
    bool UsesPassword() const override { return ScriptFolder().trimmed().isEmpty(); }
    //! "oracle_username", "oracle_password", "oracle_database" (a TNS alias or host:port:SID),
    //! "oracle_mode" and "oracle_unicode" (both lower-cased), the script keys "oracle_script_folder",
    //! "oracle_script_form", "oracle_script_commit" and "oracle_script_ddl", each with its short form.
    void LoadFromCmdParams(const TNameValueList &params) override;
    QString GetCmdLineText() const override;
    QStringList CmdLineKeys() const override;
    //! Server text through ParseServerString; Mode from "ConnectMode", UseUnicode from "UseUnicode".
    void LoadFromConnection(const TUniConnection &connection) override;
    //! The server text is Database itself when that is host:port:SID, else GetServerString; a
    //! host:port:SID text connects directly ("Direct"). "CharLength" is 0 (characters) with
    //! UseUnicode "true" in any case, else 1.
    void ApplyToConnection(TUniConnection &connection) const override;
    QString GetDBType() const override;
    //! The script folder of the settings, with its data form, commit interval and table file; null
    //! without a folder.
    std::unique_ptr<TOfflineTarget> CreateOfflineTarget(TUniConnection &connection) const override;
    //! "oracle_script_folder" (or its short form) is given.
    bool AsksForOfflineTarget(const TNameValueList &params) const override;

    //! The alias for "OCI Connect", else Server + ":" + Port + ":" + Database.
    QString GetServerString() const;
    //! The inverse: a text without ":" is an alias, else host, port and SID.
    void ParseServerString(const QString &text);

protected:
    void ReadTexts(const TTextReader &read) override;
    void WriteTexts(const TTextWriter &write) const override;

private:
    QString m_username;
    QString m_protocol;
    QString m_server;
    QString m_port;
    QString m_database;
    QString m_mode;
    //! Folder, data form, commit interval and table file as read, and whether from a command line.
    QStringList m_scriptTexts{QString(), QString(), QString(), QString()};
    bool m_scriptTextsFromCmd = false;
};

} // namespace tessaline
