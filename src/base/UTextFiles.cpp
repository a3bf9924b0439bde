/*
 * Reads and writes whole text files in the system encoding with CR LF line ends, built on two
 * byte-level helpers: ReadFileBytes reads a file in one go and WriteFileBytes replaces it through
 * QSaveFile. The text functions encode or decode around them. Every failure becomes an Exception
 * whose message FileError builds from the action, the file name and Qt's error string.
 */
#include "base/UTextFiles.h"

#include "base/UException.h"
#include "base/UStrUtils.h"
#include "base/UTextEncoding.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace tessaline {

namespace {

const QString CrLf = QStringLiteral("\r\n");

Exception FileError(const QString &action, const QString &fileName, const QString &reason) {
    return Exception(QStringLiteral("Cannot %1 file \"%2\". %3").arg(action, fileName, reason));
}

} // namespace

void WriteTextFile(const QString &text, const QString &fileName) {
    if (fileName.isEmpty())
        return;
    // Exactly one CR LF is added, so the text "a" is stored as "a\r\n".
    WriteFileBytes(fileName, EncodeSystemText(text + CrLf));
}

QString TryWriteTextFile(const QString &text, const QString &fileName) {
    try {
        WriteTextFile(text, fileName);
        // A null string tells the caller that the write succeeded.
        return QString();
    } catch (const Exception &e) {
        return e.Message();
    }
}

void AppendTextLine(const QString &text, const QString &fileName) {
    if (fileName.isEmpty())
        return;
    QFile file(fileName);
    // Append mode creates a missing file and always writes at its end. The QFile destructor closes
    // the file when the function returns.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        throw FileError(QStringLiteral("open"), fileName, file.errorString());
    const QByteArray line = EncodeSystemText(text + CrLf);
    // A short write counts as a failure even without a device error.
    if (file.write(line) != line.size())
        throw FileError(QStringLiteral("write"), fileName, file.errorString());
}

QString ReadTextFile(const QString &fileName) {
    const QString text = DecodeWithByteOrderMark(ReadFileBytes(fileName));
    const QStringList lines = SplitLines(text);
    QString result = lines.join(CrLf);
    // The test looks at the decoded text rather than the split lines, so a file that ends in CR or
    // LF ends in CR LF.
    if (!text.isEmpty() && (text.back() == u'\n' || text.back() == u'\r'))
        result += CrLf;
    return result;
}

QString FileNameWithoutExt(const QString &path) {
    const QString name = QFileInfo(path).fileName();
    // Only the last dot counts, so "a.tar.gz" gives "a.tar" and ".profile" gives an empty name.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

QByteArray ReadFileBytes(const QString &fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("open"), fileName, file.errorString());
    QByteArray bytes = file.readAll();
    // readAll returns whatever it got, so errors are read from the device afterwards.
    if (file.error() != QFileDevice::NoError)
        throw FileError(QStringLiteral("read"), fileName, file.errorString());
    return bytes;
}

void WriteFileBytes(const QString &fileName, const QByteArray &bytes) {
    QSaveFile file(fileName);
    // A folder that only lets the file itself be written still gets the file written.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        throw FileError(QStringLiteral("open"), fileName, file.errorString());
    // A short write and a failed commit are both reported as write failures.
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw FileError(QStringLiteral("write"), fileName, file.errorString());
}

} // namespace tessaline
