#pragma once

#include "base/URttiUtil.h"
#include "db/ULogonStorage.h"

#include <initializer_list>
#include <utility>

#include <QString>
#include <QStringList>

namespace tessaline {

class TMyIniFile;
class TNameValueList;

//! Whether a logon form only tests a configuration (fumConfig) or logs on.
enum class TFormUseMode { fumConfig, fumSingleLogon, fumMultiLogon, fumSwitchLogon };

//! What every logon option has: a password, whether it is kept, the message of the last failed
//! validation, and the registry list of saved logons of its kind. Main thread only.
class TLogonOption : public TObject {
public:
    TLogonOption();

    const QString &Password() const { return m_password.Password(); }
    void SetPassword(const QString &password) { m_password.SetPassword(password); }
    //! Whether the registry keeps the password.
    bool SavePassword() const { return m_password.SavePassword(); }
    void SetSavePassword(bool savePassword) { m_password.SetSavePassword(savePassword); }
    //! Whether the password text read last was in the stored form; set by the load operations only.
    bool PasswordEncrypted() const { return m_password.PasswordEncrypted(); }
    //! The message of the last failed Validate.
    const QString &ErrorMessage() const { return m_errorMessage; }

    //! The list key of the saved logons of the kind ("Software\Corvane\SqlServerList").
    virtual QString GetRegistryKey() const = 0;
    //! False, with ErrorMessage set, on the first setting that is missing.
    virtual bool Validate() = 0;
    //! Reads the saved logon of that entry name; nothing is read when there is no such entry.
    virtual void LoadFromRegistry(const QString &name);
    virtual void SaveToRegistry(const QString &name) const;
    //! The section of an ini file (a session file's "SourceDB", "TargetDB"); a relative file name
    //! is taken from the current folder.
    virtual void LoadFromIni(const QString &fileName, const QString &section);
    virtual void SaveToIni(const QString &fileName, const QString &section) const;
    virtual QString GetKindName() const = 0;
    //! Reads the command-line keys of the kind from name=value pairs.
    virtual void LoadFromCmdParams(const TNameValueList &params) = 0;
    //! The option as command-line arguments, each value in double quotes, with a leading blank.
    //! It holds the password in the clear: show it only with the password masked, never log it.
    virtual QString GetCmdLineText() const = 0;
    //! A line for the log that tells how the logon was made; never holds a secret.
    virtual QString GetLogText() const;

    //! The registry key of a saved logon: every "\" of the name is written "//".
    QString GetEntryKey(const QString &name) const;
    //! The names of the saved logons, in registry order, with "\" given back.
    QStringList GetSavedNames() const;
    //! The entry name of the last logon for the role ("Source", "Dest" or empty); empty when none.
    QString GetLastServer(const QString &role) const;
    void SetLastServer(const QString &name, const QString &role) const;

protected:
    //! The steps of the load and save operations, each layer adding its values after its base's.
    virtual void ReadRegistry(const QString &key);
    virtual void WriteRegistry(const QString &key) const;
    virtual void ReadIni(const TMyIniFile &ini, const QString &section);
    virtual void WriteIni(TMyIniFile &ini, const QString &section) const;

    //! Writes the entry's password as empty and not to be saved.
    void ForgetRegistryPassword(const QString &key) const { m_password.ForgetInRegistry(key); }
    //! Sets ErrorMessage and returns false.
    bool Invalid(const QString &message);
    //! Validation in order: the message of the first empty text.
    bool ValidateRequired(std::initializer_list<std::pair<const QString &, QString>> required);

private:
    TStoredPassword m_password;
    QString m_errorMessage;
};

} // namespace tessaline
