#include "engine/ULobConvertOptions.h"

#include <QDir>

namespace tessaline {

namespace {

QString Padded(int n) {
    return QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0'));
}

} // namespace

QString TBlobUnloadOptions::GetBlobFolder(int rowIndex) const {
    // A count below 1 would divide by zero: one folder per row is the nearest sensible reading.
    const int perFolder = FolderFileCount < 1 ? 1 : FolderFileCount;
    return FolderRoot + QDir::separator() + Padded(rowIndex / perFolder);
}

QString TBlobUnloadOptions::GetBlobFileBase(int rowIndex) const {
    return GetBlobFolder(rowIndex) + QDir::separator() + Padded(rowIndex);
}

void TBlobUnloadOptions::EnsureBlobFolder(int rowIndex) const {
    QDir dir;
    if (!dir.exists(FolderRoot))
        dir.mkdir(FolderRoot);
    const QString folder = GetBlobFolder(rowIndex);
    if (!dir.exists(folder))
        dir.mkdir(folder);
}

} // namespace tessaline
