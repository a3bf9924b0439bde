/*
 * Returns the version and commit texts fixed into the build by UBuildInfo.h.
 */
#include "app/UVersion.h"

#include "UBuildInfo.h"

namespace tessaline {

QString ProgramVersion() {
    return QStringLiteral(TESSALINE_VERSION);
}

QString BuildCommit() {
    return QStringLiteral(TESSALINE_COMMIT);
}

} // namespace tessaline
