/*
 * Base behaviour of logon options. The public load and save operations resolve a registry entry
 * key or an absolute ini path, then call the protected Read and Write steps that derived layers
 * extend; the base steps handle only the password, through TStoredPassword. It also lists the
 * saved entries and keeps the last server per role under the kind's registry key. The validation
 * helpers record the message of the first failure.
 */
#include "db/ULogonOption.h"

#include "base/UMyIniFile.h"
#include "base/URegistry.h"

#include <QFileInfo>

namespace tessaline {

namespace {

const QString LastTimeKey = QStringLiteral("LastTime");

QString LastServerValue(const QString &role) {
    return QStringLiteral("Last") + role + QStringLiteral("Server");
}

} // namespace

// The names fill TValueNames in field order: registry save flag, ini save flag, encrypted flag and
// password, so the registry and an ini section use different names for the save flag.
TLogonOption::TLogonOption()
    : m_password({QStringLiteral("Save Password"), QStringLiteral("SavePassword"),
                  QStringLiteral("PasswordEncrypted"), QStringLiteral("Password")}) {}

QString TLogonOption::GetLogText() const {
    return QString();
}

void TLogonOption::LoadFromRegistry(const QString &name) {
    const QString key = GetEntryKey(name);
    // Without an entry nothing is read, and the option keeps its current values.
    if (RegKeyExists(key))
        ReadRegistry(key);
}

void TLogonOption::SaveToRegistry(const QString &name) const {
    WriteRegistry(GetEntryKey(name));
}

void TLogonOption::LoadFromIni(const QString &fileName, const QString &section) {
    // A relative file name is made absolute against the current folder.
    ReadIni(TMyIniFile(QFileInfo(fileName).absoluteFilePath()), section);
}

void TLogonOption::SaveToIni(const QString &fileName, const QString &section) const {
    TMyIniFile ini(QFileInfo(fileName).absoluteFilePath());
    // One write of the file for the whole section, and none when a value fails.
    ini.BeginUpdate();
    WriteIni(ini, section);
    ini.EndUpdate();
}

QString TLogonOption::GetEntryKey(const QString &name) const {
    // The name is copied before replace, which changes its string in place; "a\b" becomes key +
    // "\a//b", so the name stays a single subkey.
    return GetRegistryKey() + u'\\' + QString(name).replace(u'\\', QStringLiteral("//"));
}

QStringList TLogonOption::GetSavedNames() const {
    QStringList names = GetRegSubKeyNames(GetRegistryKey());
    // The "LastTime" subkey is no saved logon and is left out, whatever its case.
    names.removeIf([](const QString &name) { return name.compare(LastTimeKey, Qt::CaseInsensitive) == 0; });
    // Both "//" and "_$slash$_" turn back into "\", so entries under either spelling list with the
    // backslash.
    for (QString &name : names)
        name.replace(QStringLiteral("//"), QStringLiteral("\\"))
            .replace(QStringLiteral("_$slash$_"), QStringLiteral("\\"));
    return names;
}

QString TLogonOption::GetLastServer(const QString &role) const {
    return ReadRegText(GetRegistryKey(), LastServerValue(role));
}

void TLogonOption::SetLastServer(const QString &name, const QString &role) const {
    // The value name is built from the role: "Source" gives "LastSourceServer" and an empty role
    // gives "LastServer".
    WriteRegString(GetRegistryKey(), LastServerValue(role), name);
}

void TLogonOption::ReadRegistry(const QString &key) {
    m_password.LoadFromRegistry(key);
}

void TLogonOption::WriteRegistry(const QString &key) const {
    m_password.SaveToRegistry(key);
}

void TLogonOption::ReadIni(const TMyIniFile &ini, const QString &section) {
    m_password.LoadFromIni(ini, section);
}

void TLogonOption::WriteIni(TMyIniFile &ini, const QString &section) const {
    m_password.SaveToIni(ini, section);
}

bool TLogonOption::Invalid(const QString &message) {
    m_errorMessage = message;
    return false;
}

bool TLogonOption::ValidateRequired(std::initializer_list<std::pair<const QString &, QString>> required) {
    // The pairs are checked in order; the first empty value sets the message and the rest are not
    // looked at.
    for (const auto &[value, message] : required) {
        if (value.isEmpty())
            return Invalid(message);
    }
    return true;
}

} // namespace tessaline
