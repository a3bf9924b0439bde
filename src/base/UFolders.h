#pragma once

#include <QString>

namespace tessaline {

//! The user's application data folder of a name, ending in the platform separator; created when
//! missing. Throws Exception "Cannot create " + the path in double quotes when that fails.
QString GetAppDataFolder(const QString &name);

//! GetAppDataFolder(name) + "exception.log".
QString GetExceptionLogFile(const QString &name);

//! The user's documents folder without a trailing separator; empty when the platform has none.
QString GetDocumentsFolder();

//! The documents folder + separator + "Tessaline"; not created here (those who write there do).
QString GetProductDocumentsFolder();

//! Creates every missing level of the folder path; failures are ignored.
void ForceFolders(const QString &path);

} // namespace tessaline
