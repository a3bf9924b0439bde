/*
 * Formats log lines and appends them to files under one process-wide lock. It also implements a
 * file appender and a memory appender. AppendLogLine throws when a file fails, while the file
 * appender swallows that. The memory appender checks its cap only once in a while.
 */
#include "log/ULogAppender.h"

#include "base/UException.h"
#include "base/UTextEncoding.h"

#include <QDateTime>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>

namespace tessaline {

namespace {

const QString CrLf = QStringLiteral("\r\n");
// The number of appends the memory appender lets pass between two cap checks.
constexpr int AppendsBetweenCapChecks = 1000;

// One mutex for all files, so the lock holds even when two appenders write to the same file.
QMutex &LogFileLock() {
    static QMutex lock;
    return lock;
}

//! Appends the bytes to the file; the caller holds LogFileLock.
void AppendLockedBytes(const QString &fileName, const QByteArray &bytes) {
    QFile file(fileName);
    // Opened again for every call, which creates a missing file. The QFile closes the file when it
    // goes out of scope.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        throw Exception(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()));
    // A write shorter than the data counts as a failure.
    if (file.write(bytes) != bytes.size())
        throw Exception(QStringLiteral("Cannot write file \"%1\". %2").arg(fileName, file.errorString()));
}

} // namespace

QString LogLevelPrefix(TLogLevel level) {
    switch (level) {
    case TLogLevel::Debug:
        return QStringLiteral("[debug]\t");
    case TLogLevel::Info:
        return QStringLiteral("[info]\t");
    case TLogLevel::Warn:
        return QStringLiteral("[warn]\t");
    case TLogLevel::Error:
        return QStringLiteral("[error]\t");
    case TLogLevel::Fatal:
        return QStringLiteral("[fatal]\t");
    }
    // A value outside the enum gets an empty prefix.
    return QString();
}

QString LogTimeStamp() {
    // Local time, with the milliseconds after a colon rather than a dot.
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss:zzz"));
}

void AppendLogLine(const QString &fileName, const QString &text) {
    if (fileName.isEmpty())
        return;
    // Stamped under the lock, so that the lines of several writers stay in the order of their times.
    QMutexLocker locker(&LogFileLock());
    AppendLockedBytes(
        fileName, EncodeSystemText(QLatin1Char('[') + LogTimeStamp() + QStringLiteral("] ") + text + CrLf));
}

void AppendLoggedLines(const QString &fileName, const QByteArray &lines) {
    // Nothing to write means the lock is not taken.
    if (fileName.isEmpty() || lines.isEmpty())
        return;
    QMutexLocker locker(&LogFileLock());
    // The bytes are appended unchanged, with no stamp and no encoding.
    AppendLockedBytes(fileName, lines);
}

bool TFileLogAppender::CanWrite() const {
    // True without a file name, since Append then writes nothing and cannot fail.
    if (m_fileName.isEmpty())
        return true;
    QMutexLocker locker(&LogFileLock());
    QFile file(m_fileName);
    // The test open creates a missing file, and the file is closed again on return.
    return file.open(QIODevice::WriteOnly | QIODevice::Append);
}

void TFileLogAppender::Append(const QString &text) {
    try {
        AppendLogLine(m_fileName, text);
    } catch (const Exception &) {
        // Nowhere to report it: the log is where it would go.
    }
}

void TMemoryLogAppender::Append(const QString &text) {
    m_lines.append(LogTimeStamp() + QLatin1Char('\t') + text);
    // A cap of 0 means the lines grow without limit.
    if (m_maxChars == 0)
        return;
    // The counter reaches 1000 after 1000 unchecked appends. The 1001st append then trims the text
    // and resets the count.
    if (m_appendsSinceCheck >= AppendsBetweenCapChecks) {
        m_appendsSinceCheck = 0;
        TrimToCap();
    } else {
        ++m_appendsSinceCheck;
    }
}

QString TMemoryLogAppender::GetText() const {
    QString text;
    for (const QString &line : m_lines)
        text += line + CrLf;
    return text;
}

void TMemoryLogAppender::Clear() {
    m_lines.clear();
}

void TMemoryLogAppender::TrimToCap() {
    const QString text = GetText();
    if (text.size() <= m_maxChars)
        return;
    // Six dots plus the last maxChars - 6 characters gives exactly maxChars. For a cap of 1024,
    // the text is 6 dots and then 1018 characters, and the first kept line may start in the
    // middle.
    QString kept = QStringLiteral("......") + text.right(m_maxChars - 6);
    // The joined text ends with CR LF; dropping the empty piece after it keeps GetText exact.
    if (kept.endsWith(CrLf))
        kept.chop(CrLf.size());
    m_lines = kept.split(CrLf);
}

} // namespace tessaline
