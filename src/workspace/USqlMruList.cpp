/*
 * Stores the recent SQL file list under one registry key below ProductRegKey; adding and reading
 * both pass MaxFiles as the cap.
 */
#include "workspace/USqlMruList.h"

#include "base/URegistry.h"

namespace tessaline {

namespace {

QString ListKey() {
    return ProductRegKey + QStringLiteral("\\SqlFileList");
}

} // namespace

void TSqlMruList::AddFile(const QString &fileName) {
    AddRecentFile(ListKey(), fileName, MaxFiles);
}

QStringList TSqlMruList::Files() const {
    return ReadRecentFiles(ListKey(), MaxFiles);
}

} // namespace tessaline
