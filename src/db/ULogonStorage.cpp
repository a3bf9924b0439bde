/*
 * Reads and writes a stored password and its two flags in registry entries and ini sections. Each
 * load reads the flags first, and Loaded then decrypts according to the encrypted flag just read,
 * so that order matters. Each save marks the text as encrypted, since what it writes is either
 * EncryptPassword output or empty.
 */
#include "db/ULogonStorage.h"

#include "base/UMyIniFile.h"
#include "base/URegistry.h"
#include "db/UPasswordCipher.h"

namespace tessaline {

QString ReadRegText(const QString &key, const QString &name) {
    // Checking for the value first means a missing value reads as empty and nothing is created.
    return RegValueExists(key, name) ? ReadRegString(key, name) : QString();
}

bool ReadRegBool(const QString &key, const QString &name) {
    // A missing value reads as the default 0, so false.
    return ReadRegInteger(key, name, 0) != 0;
}

void WriteRegBool(const QString &key, const QString &name, bool value) {
    WriteRegInteger(key, name, value ? 1 : 0);
}

void TStoredPassword::LoadFromRegistry(const QString &key) {
    m_savePassword = ReadRegBool(key, m_names.registrySave);
    m_passwordEncrypted = ReadRegBool(key, m_names.encrypted);
    Loaded(ReadRegText(key, m_names.password));
}

void TStoredPassword::SaveToRegistry(const QString &key) const {
    WriteRegBool(key, m_names.registrySave, m_savePassword);
    WriteRegBool(key, m_names.encrypted, true);
    // The registry gets the password only when saving is on and there is one; otherwise an empty
    // text overwrites any earlier value.
    WriteRegString(key, m_names.password,
                   m_savePassword && !m_password.isEmpty() ? EncryptPassword(m_password) : QString());
}

void TStoredPassword::ForgetInRegistry(const QString &key) const {
    WriteRegBool(key, m_names.registrySave, false);
    WriteRegString(key, m_names.password, QString());
}

void TStoredPassword::LoadFromIni(const TMyIniFile &ini, const QString &section) {
    m_savePassword = ini.ReadBool(section, m_names.iniSave, false);
    m_passwordEncrypted = ini.ReadBool(section, m_names.encrypted, false);
    Loaded(ini.ReadString(section, m_names.password, QString()));
}

void TStoredPassword::SaveToIni(TMyIniFile &ini, const QString &section) const {
    ini.WriteBool(section, m_names.iniSave, m_savePassword);
    ini.WriteBool(section, m_names.encrypted, true);
    // An ini section gets the password whatever the save flag says.
    ini.WriteString(section, m_names.password,
                    m_password.isEmpty() ? QString() : EncryptPassword(m_password));
}

void TStoredPassword::Loaded(const QString &text) {
    // An empty text is never decrypted, and text not flagged as encrypted is taken as it stands.
    m_password = m_passwordEncrypted && !text.isEmpty() ? DecryptPassword(text) : text;
}

} // namespace tessaline
