#pragma once

#include <QString>
#include <QStringList>

namespace tessaline {

// The current user's settings, addressed by registry key paths as the system names them
// ("Software\Corvane\Tessaline\SqlFileList"). Keys live under the maker key; the key after it
// ("Tessaline", "SqlServerList") is one QSettings store of the organisation "Corvane" in native
// format (the registry on Windows, $XDG_CONFIG_HOME/Corvane/<name>.conf elsewhere) and the rest of
// the path are groups inside it. Key and value names compare without regard to case, as in the
// registry, and may hold any character. A key that cannot be opened (one outside the maker key,
// or values of the maker key itself) is skipped silently: nothing is read or written.

//! The product key and the maker key, whose subkeys the maker's products share.
inline const QString ProductRegKey = QStringLiteral("Software\\Corvane\\Tessaline");
inline const QString MakerRegKey = QStringLiteral("Software\\Corvane\\");

//! The value's text. A missing value is created empty (with its key) and read as empty text.
QString ReadRegString(const QString &key, const QString &name);
void WriteRegString(const QString &key, const QString &name, const QString &value);
//! A missing value or one that is no integer gives the default.
int ReadRegInteger(const QString &key, const QString &name, int defaultValue);
void WriteRegInteger(const QString &key, const QString &name, int value);

bool RegKeyExists(const QString &key);
bool RegValueExists(const QString &key, const QString &name);
//! The names of the key's direct subkeys; of the values in the key.
QStringList GetRegSubKeyNames(const QString &key);
QStringList GetRegValueNames(const QString &key);
//! Removes the key with all its values and subkeys (never the maker key itself).
void DeleteRegKey(const QString &key);
void DeleteRegValue(const QString &key, const QString &name);

//! A recently used list kept under the key as the values "File1", "File2", ...: the files, the latest
//! first, at most maxCount.
QStringList ReadRecentFiles(const QString &key, int maxCount);
//! Puts the file first in the recently used list under the key; an earlier entry of the same file
//! (compared without regard to case) goes, and the list keeps at most maxCount files.
void AddRecentFile(const QString &key, const QString &fileName, int maxCount);

//! The user's environment variable of that name: the "Environment" key on Windows, the process
//! environment elsewhere.
QString ReadUserEnvironment(const QString &name);

} // namespace tessaline
