/*
 * Builds per-user folder paths from Qt's standard locations, in native separators. Only the
 * application data folder is created on demand and throws when that fails; ForceFolders creates
 * any path and ignores failures.
 */
#include "base/UFolders.h"

#include "base/UException.h"

#include <QDir>
#include <QStandardPaths>

namespace tessaline {

QString GetAppDataFolder(const QString &name) {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString folder = QDir::toNativeSeparators(base + QLatin1Char('/') + name) + QDir::separator();
    // mkpath also returns true when the folder already exists, so only a real failure to create it
    // throws; it is given "/" separators, while the returned path keeps native ones.
    if (!QDir().mkpath(QDir::fromNativeSeparators(folder)))
        throw Exception(QStringLiteral("Cannot create \"%1\"").arg(folder));
    return folder;
}

QString GetExceptionLogFile(const QString &name) {
    return GetAppDataFolder(name) + QStringLiteral("exception.log");
}

QString GetDocumentsFolder() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir::toNativeSeparators(folder);
}

QString GetProductDocumentsFolder() {
    return GetDocumentsFolder() + QDir::separator() + QStringLiteral("Tessaline");
}

void ForceFolders(const QString &path) {
    if (!path.isEmpty())
        QDir().mkpath(QDir::fromNativeSeparators(path));
}

} // namespace tessaline
