/*
 * Holds the Oracle logon settings and carries them between command-line parameters, a connection's
 * options, the stored settings texts and an offline script target. GetServerString and
 * ParseServerString turn protocol, server, port and database into one text and back. The four
 * script texts sit in one list, with a flag that records whether they came from a command line, so
 * that errors name the keys the user actually typed. A non-empty script folder changes what
 * Validate checks, whether CreateOfflineTarget returns a target, and which keys are written.
 */
#include "kinds/oracle/UOracleDBLogonOption.h"

#include "base/UException.h"
#include "db/access/UUniConnection.h"
#include "kinds/oracle/UOracleScriptFolder.h"

#include <QStringList>

namespace tessaline {

namespace {

const QString UsernameKey = QStringLiteral("oracle_username");
const QString PasswordKey = QStringLiteral("oracle_password");
const QString DatabaseKey = QStringLiteral("oracle_database");
const QString ModeKey = QStringLiteral("oracle_mode");
const QString UnicodeKey = QStringLiteral("oracle_unicode");
// The script settings: command-line keys and session keys in the same order.
const QStringList ScriptCmdKeys = {
    QStringLiteral("oracle_script_folder"), QStringLiteral("oracle_script_form"),
    QStringLiteral("oracle_script_commit"), QStringLiteral("oracle_script_ddl")};
// Index i of ScriptCmdKeys, ScriptIniKeys and m_scriptTexts is the same setting: folder, data
// form, commit rows, then table file.
const QStringList ScriptIniKeys = {QStringLiteral("ScriptFolder"), QStringLiteral("ScriptForm"),
                                   QStringLiteral("ScriptCommitRows"), QStringLiteral("ScriptTablesFile")};
const QString ConnectModeOption = QStringLiteral("ConnectMode");
const QString UseUnicodeOption = QStringLiteral("UseUnicode");

} // namespace

bool TOracleDBLogonOption::Validate() {
    // A folder of scripts logs on to nothing: only its own settings have to mean something.
    if (!ScriptFolder().trimmed().isEmpty()) {
        try {
            // Reading the settings is the check itself: the Exception it throws becomes the
            // message of Invalid.
            ScriptSettings();
        } catch (const Exception &e) {
            return Invalid(e.Message());
        }
        return true;
    }
    // Each empty value fails with the message paired with it.
    return ValidateRequired({{m_username, QStringLiteral("Please enter Username.")},
                             {Password(), QStringLiteral("Please enter Password.")},
                             {m_database, QStringLiteral("Please choose Database.")}});
}

void TOracleDBLogonOption::LoadFromCmdParams(const TNameValueList &params) {
    m_username = CmdParam(params, UsernameKey);
    SetPassword(CmdParam(params, PasswordKey));
    // The argument holds what GetServerString wrote: read it back the same way, so that an alias
    // connects through the client and host:port:SID directly.
    ParseServerString(CmdParam(params, DatabaseKey));
    m_mode = CmdParam(params, ModeKey, true);
    const QString useUnicode = CmdParam(params, UnicodeKey, true);
    // A missing unicode parameter is stored as "False".
    SetUseUnicode(useUnicode.isEmpty() ? QStringLiteral("False") : useUnicode);
    for (int i = 0; i < ScriptCmdKeys.size(); ++i)
        m_scriptTexts[i] = CmdParam(params, ScriptCmdKeys.at(i));
    // The flag is set after the texts, so a later ScriptSettings error names "oracle_script_form"
    // or "oracle_script_commit" and not the settings keys.
    m_scriptTextsFromCmd = true;
}

TOracleScriptSettings TOracleDBLogonOption::ScriptSettings() const {
    const QStringList &keys = m_scriptTextsFromCmd ? ScriptCmdKeys : ScriptIniKeys;
    // Keys 1 and 2 are the form and commit keys of whichever source the texts came from. They let
    // FromTexts name the key behind a bad value.
    return TOracleScriptSettings::FromTexts(m_scriptTexts.at(0), m_scriptTexts.at(1), m_scriptTexts.at(2),
                                            m_scriptTexts.at(3), keys.at(1), keys.at(2));
}

void TOracleDBLogonOption::SetScriptTexts(const QStringList &texts) {
    // texts.value(i) gives an empty text past the end of the list, so a shorter list clears the
    // remaining settings.
    for (int i = 0; i < m_scriptTexts.size(); ++i)
        m_scriptTexts[i] = texts.value(i);
    m_scriptTextsFromCmd = false;
}

std::unique_ptr<TOfflineTarget> TOracleDBLogonOption::CreateOfflineTarget(TUniConnection &connection) const {
    // A folder of blanks counts as no folder, so the target stays connected.
    if (ScriptFolder().trimmed().isEmpty())
        return nullptr;
    return std::make_unique<TOracleScriptFolder>(ScriptSettings(), connection);
}

bool TOracleDBLogonOption::AsksForOfflineTarget(const TNameValueList &params) const {
    // Only the folder key decides. The other script keys alone do not ask for an offline target.
    return !CmdParam(params, ScriptCmdKeys.at(0)).isEmpty();
}

QString TOracleDBLogonOption::GetCmdLineText() const {
    QString text = CmdLineText({{UsernameKey, m_username},
                                {PasswordKey, Password()},
                                {DatabaseKey, GetServerString()},
                                {ModeKey, m_mode},
                                {UnicodeKey, UseUnicode()}});
    // A connected target's command line stays as it was; a script folder brings its own keys.
    if (!ScriptFolder().isEmpty()) {
        for (int i = 0; i < ScriptCmdKeys.size(); ++i)
            text += CmdLineText({{ScriptCmdKeys.at(i), m_scriptTexts.at(i)}});
    }
    return text;
}

QStringList TOracleDBLogonOption::CmdLineKeys() const {
    // The five logon keys followed by the four script keys, nine in all.
    return QStringList{UsernameKey, PasswordKey, DatabaseKey, ModeKey, UnicodeKey} + ScriptCmdKeys;
}

void TOracleDBLogonOption::LoadFromConnection(const TUniConnection &connection) {
    m_username = connection.Username();
    SetPassword(connection.Password());
    ParseServerString(connection.Server());
    const QString connectMode = connection.SpecificOption(ConnectModeOption);
    // The mode is compared in any case. Any other value, including an empty one, reads as
    // "normal".
    if (connectMode.compare(u"cmSysDBA", Qt::CaseInsensitive) == 0)
        m_mode = QStringLiteral("sysdba");
    else if (connectMode.compare(u"cmSysOper", Qt::CaseInsensitive) == 0)
        m_mode = QStringLiteral("sysoper");
    else
        m_mode = QStringLiteral("normal");
    SetUseUnicode(connection.SpecificOption(UseUnicodeOption));
}

void TOracleDBLogonOption::ApplyToConnection(TUniConnection &connection) const {
    connection.SetUsername(m_username);
    connection.SetPassword(Password());
    // A database text with two or more colons is already host:port:SID and is used as it is. For
    // TCP/IP with server "h", port "1521" and database "ORCL", the text is "h:1521:ORCL", which
    // has two colons and so sets Direct. An alias "SALES" sets no Direct option.
    const QString server = m_database.count(u':') < 2 ? GetServerString() : m_database;
    connection.SetServer(server);
    if (server.count(u':') > 1)
        connection.SetSpecificOption(QStringLiteral("Direct"), QStringLiteral("True"));
    connection.SetSpecificOption(UseUnicodeOption, UseUnicode());
    connection.SetSpecificOption(
        QStringLiteral("CharLength"),
        UseUnicode().compare(u"true", Qt::CaseInsensitive) == 0 ? QStringLiteral("0") : QStringLiteral("1"));
    // Lower-casing makes "SYSDBA" and "sysdba" the same. Any other mode connects as cmNormal.
    const QString mode = m_mode.toLower();
    connection.SetSpecificOption(ConnectModeOption, mode == u"sysdba"    ? QStringLiteral("cmSysDBA")
                                                    : mode == u"sysoper" ? QStringLiteral("cmSysOper")
                                                                         : QStringLiteral("cmNormal"));
}

QString TOracleDBLogonOption::GetDBType() const {
    return QStringLiteral("Oracle");
}

QString TOracleDBLogonOption::GetServerString() const {
    if (m_protocol == OciConnect)
        return m_database;
    // For example, server "h", port "1521" and database "ORCL" give "h:1521:ORCL".
    return m_server + u':' + m_port + u':' + m_database;
}

void TOracleDBLogonOption::ParseServerString(const QString &text) {
    // All three are cleared first, so no part of an earlier server text survives a shorter one.
    m_server.clear();
    m_port.clear();
    m_database.clear();
    if (!text.contains(u':')) {
        m_protocol = OciConnect;
        m_database = text;
        return;
    }
    m_protocol = TcpIpConnect;
    // "h:1521" leaves the database empty, and "a:b:c:d" keeps "c" as the database and drops "d".
    const QStringList parts = text.split(u':');
    m_server = parts.value(0);
    m_port = parts.value(1);
    m_database = parts.value(2);
}

void TOracleDBLogonOption::ReadTexts(const TTextReader &read) {
    m_username = read(QStringLiteral("Username"), QString());
    m_protocol = read(QStringLiteral("Protocol"), QString());
    m_server = read(QStringLiteral("Server"), QString());
    // A setting without a port falls back to 1521.
    m_port = read(QStringLiteral("Port"), QStringLiteral("1521"));
    m_database = read(QStringLiteral("Database"), QString());
    m_mode = read(QStringLiteral("Mode"), QString());
    for (int i = 0; i < ScriptIniKeys.size(); ++i)
        m_scriptTexts[i] = read(ScriptIniKeys.at(i), QString());
    // Texts read from settings name the settings keys in any later error.
    m_scriptTextsFromCmd = false;
}

void TOracleDBLogonOption::WriteTexts(const TTextWriter &write) const {
    write(QStringLiteral("Username"), m_username);
    write(QStringLiteral("Protocol"), m_protocol);
    write(QStringLiteral("Server"), m_server);
    write(QStringLiteral("Port"), m_port);
    write(QStringLiteral("Database"), m_database);
    write(QStringLiteral("Mode"), m_mode);
    // Only a target written as scripts has these keys, so that other logons are stored as before.
    if (!ScriptFolder().isEmpty()) {
        for (int i = 0; i < ScriptIniKeys.size(); ++i)
            write(ScriptIniKeys.at(i), m_scriptTexts.at(i));
    }
}

} // namespace tessaline
