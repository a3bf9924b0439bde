/*
 * Runs one command-line job for database conversion: logs on the source and target databases, then
 * runs a workspace of session files, one session file or one SQL script. Process fixes the order:
 * a make_batch job is handed off first, then the job is chosen, the write mode and parallel count
 * are read, the logons are made once, and the chosen runner starts. m_sessionFile is shared state:
 * the logons read their sections from it, RunWorkspace rewrites it for each line, and
 * RunPartArguments passes it to child processes when a session's items are split across processes.
 */
#include "app/UDBConvertCmdLineProcessor.h"

#include "app/UConvertSessionCmdHandler.h"
#include "app/UMakeBatchCmdHandler.h"
#include "base/UConfigIni.h"
#include "base/UException.h"
#include "base/UMyIniFile.h"
#include "base/UStopSignal.h"
#include "base/UStrUtils.h"
#include "base/UTextFiles.h"
#include "db/UDBLogon.h"
#include "db/UDBLogonOption.h"
#include "db/UDBObjectFactory.h"
#include "db/USqlExecutor.h"
#include "engine/UDBWriteExecutor.h"
#include "engine/UDBWriteSettings.h"
#include "log/ULog.h"
#include "session/ULogonBatchFileCreator.h"
#include "session/USessionObjectFactory.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace tessaline {

namespace {

// Section names in the session file that hold the source and target logons, looked up by
// LogonSource, LogonDest and HasSection.
const QString SourceSection = QStringLiteral("SourceDB");
const QString TargetSection = QStringLiteral("TargetDB");
const QString WorkspaceKey = QStringLiteral("workspace");
const QString ValidateKey = QStringLiteral("validate");
const QString WriteModeKey = QStringLiteral("write_mode");
const QString ParallelKey = QStringLiteral("parallel");

//! The SQL script jobs in the order they are looked for, each with the database it runs against.
const struct {
    QLatin1String key;
    QLatin1String target;
} SqlJobs[] = {{QLatin1String("source_sql"), QLatin1String("source")},
               {QLatin1String("dest_sql"), QLatin1String("dest")},
               {QLatin1String("sql"), QLatin1String("check")}};

//! Logon arguments name a server or a database ("mssql_server", "oracle_database", ...).
bool HasLogonArguments(const TCmdLineArgs &args) {
    // Any key whose name holds "database" or "server" in any case counts. For example,
    // MSSQL_Server=x is enough to make both logons come from the arguments instead of the session
    // file.
    for (const QString &name : args.Names()) {
        const QString lower = name.toLower();
        if (lower.contains(QStringLiteral("database")) || lower.contains(QStringLiteral("server")))
            return true;
    }
    return false;
}

} // namespace

QStringList TDBConvertCmdLineProcessor::Keys() {
    // Adds this job's keys, the part keys a child process receives, and each SQL job key to the
    // base processor's keys.
    QStringList keys = TCmdLineProcessor::Keys();
    keys << WorkspaceKey << SessionArgKey << ValidateKey << WriteModeKey << ParallelKey
         << TConvertSessionExecutor::RunPartKey << TConvertSessionExecutor::PartResultKey;
    for (const auto &job : SqlJobs)
        keys << job.key;
    return keys;
}

bool TDBConvertCmdLineProcessor::Process() {
    for (const QString &line : m_kindLines)
        TLog::CmdLine().Info(line);
    // make_batch skips the job choice, the settings and the logons here, because
    // TMakeBatchCmdHandler builds its own logon options.
    if (Args().Has(TMakeBatchCmdHandler::JobKey))
        return TMakeBatchCmdHandler(SessionObjectFactory(), m_sourceFactory, m_destFactory).Run(Args());
    m_sessionFile = Args().Value(SessionArgKey);
    m_workspaceFile = Args().Value(WorkspaceKey);
    // SelectSqlJob runs only when neither workspace= nor session= is given, so m_sqlFile stays
    // empty whenever one of those wins.
    if (m_workspaceFile.isEmpty() && m_sessionFile.isEmpty() && !SelectSqlJob()) {
        const QString message =
            QStringLiteral("no job: give workspace=, session=, source_sql=, dest_sql= or sql= "
                           "(tessaline --help lists the keys)");
        TLog::CmdLine().Error(message);
        ReportToStandardError(message);
        return false;
    }
    // Both settings are checked before any logon, so a bad write_mode or parallel value ends the
    // run without touching a database.
    if (!ChooseWriteMode() || !ChooseParallelItems())
        return false;
    // m_sessionFile is already set at this point, so a session file's logon sections can be used.
    // With only workspace= given, it is still empty, HasSection finds nothing, and the logons must
    // come from the arguments.
    if (!LogonDBs())
        return false;
    // The precedence is workspace, then session, then SQL script.
    if (!m_workspaceFile.isEmpty())
        RunWorkspace();
    else if (!m_sessionFile.isEmpty())
        RunSessionFile();
    else
        RunSqlFile();
    // A failing job is reported through Fail with an exit code, not through this result. False
    // means only that there was no job, a setting was bad or a logon failed.
    return true;
}

bool TDBConvertCmdLineProcessor::ChooseWriteMode() {
    const QString mode = Args().Value(WriteModeKey).trimmed().toLower();
    // The trimmed, lower-cased mode is handed over before it is checked. An empty mode passes and
    // leaves the choice to the write settings.
    TDBWriteSettings::SetCommandLineWriteMode(mode);
    if (mode.isEmpty() || TDBWriteExecutor::IsKnownWriteMode(mode))
        return true;
    TLog::CmdLine().Error(QStringLiteral("unknown write_mode \"") + Args().Value(WriteModeKey) +
                          QStringLiteral("\": give one_by_one, batch_operate, loader, values_array or "
                                         "simple_upsert"));
    return false;
}

bool TDBConvertCmdLineProcessor::ChooseParallelItems() {
    const QString text = Args().Value(ParallelKey);
    if (text.isEmpty()) {
        // When parallel= is absent, the config.ini value is used, and values of 0 or below become
        // 1. An argument of 0 or a non-number is rejected instead.
        m_parallelItems = std::max(1, GetParallelItemsSetting());
        return true;
    }
    bool ok = false;
    m_parallelItems = text.toInt(&ok);
    if (ok && m_parallelItems >= 1)
        return true;
    TLog::CmdLine().Error(QStringLiteral("parallel=\"") + text +
                          QStringLiteral("\": give the number of items to run at once, 1 or more"));
    return false;
}

QStringList TDBConvertCmdLineProcessor::RunPartArguments(const QString &part, const QString &resultFile,
                                                         const QString &logFile) const {
    // The same logons and settings; the session file of this run, the part and a log of its own.
    static const QStringList Replaced{TCmdLineProcessor::LogFileKey,
                                      SessionArgKey,
                                      WorkspaceKey,
                                      ParallelKey,
                                      TConvertSessionExecutor::RunPartKey,
                                      TConvertSessionExecutor::PartResultKey};
    // Rebuilds the arguments in their original order. Entries without "=" come back as their raw
    // line, and the others come back as name=value with the value already trimmed and stripped of
    // quotes.
    QStringList arguments;
    const TNameValueList &list = Args().List();
    for (int i = 0; i < list.Count(); ++i) {
        const QString name = list.Name(i);
        if (name.isEmpty())
            arguments.append(list.Line(i));
        else if (!Replaced.contains(name, Qt::CaseInsensitive))
            arguments.append(name + QLatin1Char('=') + list.Value(i));
    }
    // The replaced keys are dropped case-insensitively above and appended here with this run's
    // values. In a workspace run, m_sessionFile is the current line, so the child runs that one
    // session and not the workspace. The lambda calls this during RunSession, so it reads
    // m_sessionFile at that moment.
    return arguments << SessionArgKey + QLatin1Char('=') + m_sessionFile
                     << TConvertSessionExecutor::RunPartKey + QLatin1Char('=') + part
                     << TConvertSessionExecutor::PartResultKey + QLatin1Char('=') + resultFile
                     << TCmdLineProcessor::LogFileKey + QLatin1Char('=') + logFile;
}

bool TDBConvertCmdLineProcessor::SelectSqlJob() {
    for (const auto &job : SqlJobs) {
        // m_sqlFile is reassigned on every pass, so it ends empty when no key is found. With both
        // source_sql= and sql= given, source_sql wins and the target is "source".
        m_sqlFile = Args().Value(job.key);
        if (!m_sqlFile.isEmpty()) {
            m_sqlTarget = job.target;
            return true;
        }
    }
    return false;
}

bool TDBConvertCmdLineProcessor::LogonDBs() {
    // With no factory on either side there is nothing to log on, and the run goes ahead.
    if (!m_sourceFactory && !m_destFactory)
        return true;
    const bool useParams = HasLogonArguments(Args());
    try {
        if (m_sourceFactory && !LogonSource(useParams))
            return false;
        // When source and target share one factory, only LogonSource runs. It may then fall back
        // to the TargetDB section.
        if (m_destFactory && m_destFactory != m_sourceFactory)
            return LogonDest(useParams);
        return true;
    } catch (const std::exception &e) {
        TLog::CmdLine().Error(ExceptionMessage(e));
        return false;
    }
}

bool TDBConvertCmdLineProcessor::LogonSource(bool useParams) {
    TDBLogon *logon = m_sourceFactory->GetLogon();
    if (useParams)
        return logon->LogonFromCmd(Args().List()) && logon->IsConnected();
    // Tries the arguments first, then the SourceDB section, then TargetDB only for a shared
    // factory. Each path also needs IsConnected to be true.
    if (HasSection(SourceSection))
        return logon->LogonFromIni(m_sessionFile, SourceSection) && logon->IsConnected();
    if (m_destFactory == m_sourceFactory && HasSection(TargetSection))
        return logon->LogonFromIni(m_sessionFile, TargetSection) && logon->IsConnected();
    TLog::CmdLine().Error(QStringLiteral("Can not logon Source DB, no cmd params, no ini values."));
    return false;
}

bool TDBConvertCmdLineProcessor::LogonDest(bool useParams) {
    TDBLogon *logon = m_destFactory->GetLogon();
    // Arguments that ask for a target written as scripts set it up whatever the session file holds.
    if (useParams || logon->GetLogonOption()->AsksForOfflineTarget(Args().List()))
        return logon->LogonFromCmd(Args().List()) && logon->IsConnected();
    if (HasSection(TargetSection))
        return logon->LogonFromIni(m_sessionFile, TargetSection) && logon->IsConnected();
    TLog::CmdLine().Error(QStringLiteral("Can not logon Target DB, no cmd params, no ini values."));
    return false;
}

bool TDBConvertCmdLineProcessor::HasSection(const QString &section) const {
    // Opens the session file anew on each call. An empty or missing file counts as having no
    // sections.
    if (m_sessionFile.isEmpty() || !QFileInfo::exists(m_sessionFile))
        return false;
    return TMyIniFile(m_sessionFile).SectionExists(section);
}

void TDBConvertCmdLineProcessor::RunWorkspace() {
    if (!QFileInfo::exists(m_workspaceFile)) {
        TLog::CmdLine().Error(QStringLiteral("workspace file: ") + m_workspaceFile +
                              QStringLiteral(" not exists."));
        Fail(ExitCannotRun);
        return;
    }
    TLog::CmdLine().Info(m_workspaceFile);
    // Each line names one session file as it stands, untrimmed; the logons were made once, above.
    const QStringList lines = SplitLines(ReadTextFile(m_workspaceFile));
    // Every line, including a blank one, is taken as a session file name and run in turn with the
    // logons made in Process.
    for (const QString &line : lines) {
        m_sessionFile = line;
        RunSessionFile();
    }
}

void TDBConvertCmdLineProcessor::RunSessionFile() {
    if (m_sessionFile.isEmpty() || !QFileInfo::exists(m_sessionFile)) {
        TLog::CmdLine().Error(QStringLiteral("session file: ") + m_sessionFile +
                              QStringLiteral(" not exists."));
        Fail(ExitCannotRun);
        return;
    }
    TLog::CmdLine().Info(m_sessionFile);
    if (!SessionObjectFactory() || !SessionObjectFactory()->IsSessionFile(m_sessionFile)) {
        TLog::CmdLine().Error(QStringLiteral("invalid session file: ") + m_sessionFile);
        Fail(ExitCannotRun);
        return;
    }
    TConvertSessionCmdHandler handler(SessionObjectFactory());
    handler.SetValidate(Args().Value(ValidateKey));
    const QString part = Args().Value(TConvertSessionExecutor::RunPartKey);
    // A run_part value means this process is a child that runs one part and writes its result
    // file. Without it, parallel > 1 makes the handler start copies of this executable, each with
    // RunPartArguments. Otherwise the items run in this process.
    if (!part.isEmpty()) {
        CatchStopSignals();
        handler.SetRunPart(part, Args().Value(TConvertSessionExecutor::PartResultKey));
    } else if (m_parallelItems > 1) {
        // A stop ends the items of every process between rows.
        CatchStopSignals();
        // The lambda captures this, so the handler must not call it after this processor is gone.
        // Here the handler lives only within this method.
        handler.SetParallelItems(
            m_parallelItems, QCoreApplication::applicationFilePath(),
            [this](const QString &runPart, const QString &resultFile, const QString &logFile) {
                return RunPartArguments(runPart, resultFile, logFile);
            });
    }
    // A false result from RunSession, meaning some items failed, becomes the ExitItemsFailed exit
    // code.
    if (!handler.RunSession(m_sessionFile, LogFile()))
        Fail(ExitItemsFailed);
}

void TDBConvertCmdLineProcessor::RunSqlFile() {
    TDBObjectFactory *factory = nullptr;
    // "source" and "dest" take that side's factory even when it is null. "check", which comes from
    // sql=, takes the source factory, or the target factory when there is no source. For example,
    // sql= with only a target factory runs on the target.
    if (m_sqlTarget == QStringLiteral("source"))
        factory = m_sourceFactory;
    else if (m_sqlTarget == QStringLiteral("dest"))
        factory = m_destFactory;
    else
        factory = m_sourceFactory ? m_sourceFactory : m_destFactory;
    // A null factory for the chosen target ends the job with ExitCannotRun before the file is
    // read.
    if (!factory) {
        TLog::CmdLine().Error(
            QStringLiteral("can not execute sql file, check your parameter sql/source_sql/dest_sql."));
        Fail(ExitCannotRun);
        return;
    }
    TLog::CmdLine().Info(QStringLiteral("start execute sql."));
    try {
        // The whole script is logged before it runs. An exception while reading or executing it
        // becomes ExitItemsFailed, and "end execute sql." is logged either way.
        const QString sql = ReadTextFile(m_sqlFile);
        TLog::CmdLine().Info(sql);
        factory->GetSqlExecutor()->Execute(sql);
    } catch (const std::exception &e) {
        TLog::CmdLine().Error(QStringLiteral("exception: ") + ExceptionMessage(e));
        Fail(ExitItemsFailed);
    }
    TLog::CmdLine().Info(QStringLiteral("end execute sql."));
}

} // namespace tessaline
