#include "app/UConsole.h"

#include "app/UTextEncoding.h"

#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>

namespace tessaline {

QString RunConsoleCommand(const QString &command, const QString &folder) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // A command that reads its input must find it ended instead of waiting for ever.
    process.setStandardInputFile(QProcess::nullDevice());
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
#ifdef Q_OS_WIN
    process.setProgram(QStringLiteral("cmd.exe"));
    // cmd.exe parses its own command line; handing it over untouched keeps the caller's quoting.
    process.setNativeArguments(QStringLiteral("/C ") + command);
#else
    process.setProgram(QStringLiteral("/bin/sh"));
    process.setArguments({QStringLiteral("-c"), command});
#endif
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted())
        return QString();
    process.waitForFinished(-1);
    return DecodeSystemText(process.readAll());
}

bool IsPortListening(int port) {
    if (port <= 0 || port > 65535)
        return false;
    QTcpServer server;
    if (server.listen(QHostAddress::LocalHost, static_cast<quint16>(port))) {
        server.close();
        return false;
    }
    return server.serverError() == QAbstractSocket::AddressInUseError;
}

} // namespace tessaline
