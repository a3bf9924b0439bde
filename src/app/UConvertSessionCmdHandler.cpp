#include "app/UConvertSessionCmdHandler.h"

#include "app/UException.h"

namespace tessaline {

void TConvertSessionCmdHandler::RunSession(const QString &sessionFile, const QString &logFile) {
    // Loading and running sessions arrives with the session layer.
    throw Exception(
        QStringLiteral("TConvertSessionCmdHandler.RunSession: this build cannot run session files yet: ") +
        sessionFile);
}

} // namespace tessaline
