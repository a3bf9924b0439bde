#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>

namespace tessaline::test {

QString TestHome() {
    return qEnvironmentVariable("HOME");
}

QString NewTempFolder(const QString &prefix) {
    const QString path = TestHome() + QStringLiteral("/tmp/") + prefix + QLatin1Char('-') +
                         QUuid::createUuid().toString(QUuid::WithoutBraces);
    QDir().mkpath(path);
    return path;
}

QByteArray ReadBytes(const QString &fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

QString SourceDir() {
    return qEnvironmentVariable("TESSALINE_SOURCE_DIR");
}

} // namespace tessaline::test
