#pragma once

#include <functional>

#include <QString>
#include <QStringList>

namespace tessaline {

class TCmdLineArgs;
class TDBObjectFactory;
class TSessionObjectFactory;

//! Makes a batch file without the window: stores the logons given on the command line into the
//! session file's "SourceDB" and "TargetDB" sections (passwords enciphered, as the batch file dialog
//! stores them) and writes the command file that runs the session. Each side reads its logon keys
//! behind "source_" / "target_" first ("target_pg_server"), then the plain keys, so that two sides of
//! one kind can name two databases. A password never comes from an argument: it is read from
//! TESSALINE_SOURCE_PASSWORD / TESSALINE_TARGET_PASSWORD, or else as one line of standard input per
//! side that needs one, source first.
class TMakeBatchCmdHandler {
public:
    //! The key that names the session file and selects this job.
    static const QString JobKey;
    //! The other keys of the job: the command file and the log its runs write.
    static const QString BatchFileKey;
    static const QString BatchLogKey;
    //! The environment variables that hold the passwords.
    static const QString SourcePasswordVariable;
    static const QString TargetPasswordVariable;

    //! The job's keys: its own and each logon key behind "source_" and "target_".
    static QStringList Keys(const QStringList &logonKeys);

    //! Gives the next line of standard input without its line end; false at the end of the input.
    using TLineReader = std::function<bool(QString &line)>;

    //! The databases' sides (not owned): a side without a factory stores no logon.
    TMakeBatchCmdHandler(TSessionObjectFactory *sessions, TDBObjectFactory *source, TDBObjectFactory *dest);

    //! Reads standard input unless another reader is set.
    void SetLineReader(TLineReader reader) { m_readLine = std::move(reader); }

    //! Writes the logon sections and the command file; false, with the reason logged to "cmdline",
    //! when the arguments or the logons do not suffice or a file cannot be written.
    bool Run(const TCmdLineArgs &args);

private:
    TSessionObjectFactory *m_sessions;
    TDBObjectFactory *m_source;
    TDBObjectFactory *m_dest;
    TLineReader m_readLine;
};

} // namespace tessaline
