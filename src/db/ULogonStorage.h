#pragma once

#include <QString>

namespace tessaline {

class TMyIniFile;

// Values of saved logon entries in the registry. Reading never creates anything, so that looking
// at an entry that is not there leaves no empty entry behind in the list of saved logons.

//! The value's text; empty when the value is missing.
QString ReadRegText(const QString &key, const QString &name);
//! A Boolean kept as a 32-bit integer 0/1; false when the value is missing.
bool ReadRegBool(const QString &key, const QString &name);
void WriteRegBool(const QString &key, const QString &name, bool value);

//! A password, whether it is to be kept, and whether the text last read was in the stored form,
//! under the value names of one registry entry and one ini section. The registry keeps the password
//! only when it is to be saved; an ini section always keeps it. Both hold only the stored form
//! (db/UPasswordCipher.h), never the password itself.
class TStoredPassword {
public:
    struct TValueNames {
        QString registrySave; // the save flag in the registry
        QString iniSave;      // the save flag in an ini section
        QString encrypted;
        QString password;
    };

    explicit TStoredPassword(const TValueNames &names) : m_names(names) {}

    const QString &Password() const { return m_password; }
    void SetPassword(const QString &password) { m_password = password; }
    bool SavePassword() const { return m_savePassword; }
    void SetSavePassword(bool savePassword) { m_savePassword = savePassword; }
    //! Whether the password text read last was in the stored form; set by the load operations only.
    bool PasswordEncrypted() const { return m_passwordEncrypted; }

    //! Throws Exception when the password text is flagged as stored form but is none.
    void LoadFromRegistry(const QString &key);
    void SaveToRegistry(const QString &key) const;
    //! Writes the password as empty and not to be saved, whatever this object holds.
    void ForgetInRegistry(const QString &key) const;
    void LoadFromIni(const TMyIniFile &ini, const QString &section);
    void SaveToIni(TMyIniFile &ini, const QString &section) const;

private:
    void Loaded(const QString &text);

    TValueNames m_names;
    QString m_password;
    bool m_savePassword = false;
    bool m_passwordEncrypted = false;
};

} // namespace tessaline
