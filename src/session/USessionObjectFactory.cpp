/*
 * Recognizes a session file by comparing its last suffix, with a dot added, against the registered
 * extensions.
 */
#include "session/USessionObjectFactory.h"

#include <QFileInfo>

namespace tessaline {

bool TSessionObjectFactory::IsSessionFile(const QString &fileName) const {
    const QString suffix = QFileInfo(fileName).suffix();
    return !suffix.isEmpty() && SessionExtensions().contains(QLatin1Char('.') + suffix);
}

} // namespace tessaline
