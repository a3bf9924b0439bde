#pragma once

#include "app/UCmdLineProcessor.h"

#include <QStringList>

namespace tessaline {

class TDBConvertObjectFactory;
class TDBObjectFactory;

//! Adds to the command-line run the database logons and the jobs: a workspace of session files, one
//! session file or one SQL script. The factories are the application object's (not owned).
class TDBConvertCmdLineProcessor : public TCmdLineProcessor {
public:
    using TCmdLineProcessor::TCmdLineProcessor;

    void SetDBObjectFactories(TDBObjectFactory *source, TDBObjectFactory *dest) {
        m_sourceFactory = source;
        m_destFactory = dest;
    }
    void SetConvertObjectFactories(TDBConvertObjectFactory *source, TDBConvertObjectFactory *dest) {
        m_sourceConvertFactory = source;
        m_destConvertFactory = dest;
    }

    //! The run's keys and the job keys: "workspace", "session", "validate", "source_sql", "dest_sql", "sql".
    static QStringList Keys();

    const QString &SessionFile() const { return m_sessionFile; }
    const QString &SqlTarget() const { return m_sqlTarget; }
    //! The lines that open the run's log: the kinds in use and where each came from.
    void SetKindsInUse(const QStringList &lines) { m_kindLines = lines; }

protected:
    //! Logs both databases on, then runs the first job the arguments name; the result is the logons'.
    bool Process() override;

private:
    //! "write_mode=" chooses the write strategy of this run's loads; false, with the reason logged,
    //! for a name that is no strategy.
    bool ChooseWriteMode();
    //! "parallel=", else config.ini's; false (logged) for a value that is no number of items.
    bool ChooseParallelItems();
    //! The arguments of a process that runs part of this run's items.
    QStringList RunPartArguments(const QString &part, const QString &resultFile,
                                 const QString &logFile) const;
    //! The first SQL script job the arguments name (file and target); false when they name none.
    bool SelectSqlJob();
    bool LogonDBs();
    bool LogonSource(bool useParams);
    bool LogonDest(bool useParams);
    //! Whether the session file has that section (names without case); false for no or a missing file.
    bool HasSection(const QString &section) const;
    void RunWorkspace();
    void RunSessionFile();
    void RunSqlFile();

    TDBObjectFactory *m_sourceFactory = nullptr;
    TDBObjectFactory *m_destFactory = nullptr;
    TDBConvertObjectFactory *m_sourceConvertFactory = nullptr;
    TDBConvertObjectFactory *m_destConvertFactory = nullptr;
    QString m_sessionFile;
    QString m_workspaceFile;
    QString m_sqlFile;
    QString m_sqlTarget;
    QStringList m_kindLines;
    int m_parallelItems = 1;
};

} // namespace tessaline
