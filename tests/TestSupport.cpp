/*
 * Helpers for tests that work inside the throw-away home: the home itself, fresh folders under it,
 * whole-file reads, and the source root taken from the environment.
 */
#include "TestSupport.h"

#include <cstdlib>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>

namespace tessaline::test {

std::unique_ptr<QTemporaryDir> UseThrowAwayHome() {
    auto home = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tessaline-test-XXXXXX"));
    const QByteArray homePath = home->path().toLocal8Bit();
    setenv("HOME", homePath.constData(), 1);
    setenv("XDG_CONFIG_HOME", (homePath + "/.config").constData(), 1);
    setenv("XDG_DATA_HOME", (homePath + "/.local/share").constData(), 1);
    setenv("XDG_DOCUMENTS_DIR", (homePath + "/Documents").constData(), 1);
    QDir().mkpath(home->path() + QStringLiteral("/Documents"));
    return home;
}

// Reads HOME at each call, so it follows whatever UseThrowAwayHome or the test main set last.
QString TestHome() {
    return qEnvironmentVariable("HOME");
}

QString NewTempFolder(const QString &prefix) {
    // A random identifier keeps folders with the same prefix apart: "cmdline" gives
    // <home>/tmp/cmdline-<uuid>.
    const QString path = TestHome() + QStringLiteral("/tmp/") + prefix + QLatin1Char('-') +
                         QUuid::createUuid().toString(QUuid::WithoutBraces);
    QDir().mkpath(path);
    return path;
}

QByteArray ReadBytes(const QString &fileName) {
    QFile file(fileName);
    // A file that cannot be opened reads the same as an empty one.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

QString SourceDir() {
    return qEnvironmentVariable("TESSALINE_SOURCE_DIR");
}

} // namespace tessaline::test
