#pragma once

#include <QString>
#include <QStringList>

namespace tessaline {

//! Log levels in increasing order; each puts its prefix ("[debug]" ... plus a TAB) in front of a message.
enum class TLogLevel : quint8 { Debug = 0, Info = 1, Warn = 2, Error = 3, Fatal = 4 };

//! "[debug]\t", "[info]\t", "[warn]\t", "[error]\t" or "[fatal]\t".
QString LogLevelPrefix(TLogLevel level);

//! The local time as log lines show it: "yyyy-mm-dd hh:mm:ss:zzz".
QString LogTimeStamp();

//! Appends "[" time "] " text CR LF to a file, opening and closing it for every line under one
//! process-wide lock so that lines of different writers never interleave. Does nothing for an
//! empty file name; throws Exception when the file cannot be opened or written, for the callers
//! that write a file of their own and report its failure.
void AppendLogLine(const QString &fileName, const QString &text);
//! Appends lines another process logged, as they were written (stamped, encoded, line ends).
void AppendLoggedLines(const QString &fileName, const QByteArray &lines);

//! An output target of a logger with its own minimum level (debug when new).
class TLogAppender {
public:
    virtual ~TLogAppender() = default;

    TLogLevel Level() const { return m_level; }
    void SetLevel(TLogLevel level) { m_level = level; }
    void SetLevelDebug() { m_level = TLogLevel::Debug; }
    void SetLevelInfo() { m_level = TLogLevel::Info; }
    void SetLevelError() { m_level = TLogLevel::Error; }

    //! Receives the already-prefixed message. A line that cannot be written is lost rather than
    //! thrown: logging happens in destructors and error handlers, where a throw ends the program.
    virtual void Append(const QString &text) = 0;

private:
    TLogLevel m_level = TLogLevel::Debug;
};

//! Appends time-stamped lines to a text file; an empty file name writes nothing, and neither does a
//! file that cannot be opened or written.
class TFileLogAppender : public TLogAppender {
public:
    explicit TFileLogAppender(const QString &fileName) : m_fileName(fileName) {}

    const QString &FileName() const { return m_fileName; }
    //! Whether lines can be appended to the file (created when missing); true without a file name.
    bool CanWrite() const;
    void Append(const QString &text) override;

private:
    QString m_fileName;
};

//! Keeps time-stamped lines in memory. With a cap, the whole text is cut to its last MaxChars
//! characters behind "......" on every 1,001st append, so the costly join is paid rarely.
class TMemoryLogAppender : public TLogAppender {
public:
    explicit TMemoryLogAppender(int maxChars = 0) : m_maxChars(maxChars) {}

    int MaxChars() const { return m_maxChars; }
    const QStringList &Lines() const { return m_lines; }

    void Append(const QString &text) override;
    //! All lines, each followed by CR LF.
    QString GetText() const;
    void Clear();

private:
    void TrimToCap();

    QStringList m_lines;
    int m_maxChars = 0;
    int m_appendsSinceCheck = 0;
};

} // namespace tessaline
