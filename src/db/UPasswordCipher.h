#pragma once

#include <QString>

namespace tessaline {

// The stored form of a password (logons and SSH tunnels): DES in ECB mode over the password's low
// bytes, padded with NUL to whole 8-byte blocks, written as two upper-case hexadecimal digits per
// byte. The key is derived from a text through SHA-256. This form only keeps a password from being
// read at a glance: anyone holding the program (or the key text) can reverse it. It is no
// encryption.

//! The key text used when config.ini does not set [Security] "PasswordKey".
inline const QString DefaultPasswordKey = QStringLiteral("Tessaline.Corvane.LogonPassword.1");

//! config.ini [Security] "PasswordKey"; the built-in text when the key is missing or empty.
QString GetPasswordKeyText();

//! The stored form of the password under the configured key; empty for an empty password.
//! Throws Exception "Error: the last char is NULL char." for a password ending in NUL.
QString EncryptPassword(const QString &password);
//! The password of a stored form; hexadecimal digits in either case are accepted. Throws
//! Exception "Error: not a Hex String" for a text that is no stored form.
QString DecryptPassword(const QString &hexText);

//! The same under the key derived from keyText.
QString EncryptPassword(const QString &password, const QString &keyText);
QString DecryptPassword(const QString &hexText, const QString &keyText);

} // namespace tessaline
