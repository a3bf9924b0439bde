/*
 * Keeps each scheduled task as files in one task folder, named by the task's key with the
 * extensions .task, .sh, .state, .log and .due, while the derived schedulers supply the system's
 * entries through Entries, WriteEntry, SetEntryEnabled and RemoveEntry. Create and Update check
 * the task, write the definition and run script, and only then write the entry. Create removes the
 * entry and the files again when either step throws. Listing reads the entries first and fills
 * each task from its files, so an entry whose files are gone still shows. CreateTaskScheduler
 * picks a scheduler, and TTaskCalendar turns a repetition into the firing pattern an entry uses.
 */
#include "session/UTaskScheduler.h"

#include "base/UException.h"
#include "base/UFolders.h"
#include "base/UMyIniFile.h"
#include "base/UTextFiles.h"
#include "session/UCronTaskScheduler.h"
#include "session/USystemdTaskScheduler.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

namespace tessaline {

namespace {

// Keys of the [Task] section of a definition file. TimeFormat has no seconds, so a start that is
// written and read back keeps only its minute.
const QString TaskSection = QStringLiteral("Task");
const QString NameKey = QStringLiteral("Name");
const QString BatchFileKey = QStringLiteral("BatchFile");
const QString StartKey = QStringLiteral("Start");
const QString RepeatKey = QStringLiteral("Repeat");
const QString TimeFormat = QStringLiteral("yyyy-MM-dd HH:mm");

QString Tr(const char *text) {
    return QCoreApplication::translate("TTaskScheduler", text);
}

} // namespace

// The folder is made absolute and given a trailing "/", so the file names below are plain
// concatenations. A relative "tasks" becomes the current directory + "/tasks/".
TTaskScheduler::TTaskScheduler(const QString &taskFolder)
    : m_taskFolder(QDir(taskFolder).absolutePath() + u'/') {}

// Each task file is the folder, then the key, then its extension; the key "backup" gives
// ".../backup.task".
QString TTaskScheduler::DefinitionFile(const QString &id) const {
    return m_taskFolder + id + QStringLiteral(".task");
}

QString TTaskScheduler::ScriptFile(const QString &id) const {
    return m_taskFolder + id + QStringLiteral(".sh");
}

QString TTaskScheduler::StateFile(const QString &id) const {
    return m_taskFolder + id + QStringLiteral(".state");
}

QString TTaskScheduler::LogFile(const QString &id) const {
    return m_taskFolder + id + QStringLiteral(".log");
}

QString TTaskScheduler::MarkFile(const QString &id) const {
    return m_taskFolder + id + QStringLiteral(".due");
}

// When the definition file is missing, the name falls back to the key and the other fields keep
// their defaults. A task is returned for every key.
std::optional<TScheduledTask> TTaskScheduler::ReadTask(const QString &id, bool enabled) const {
    TScheduledTask task;
    task.Id = id;
    task.Name = id;
    task.Enabled = enabled;
    if (QFile::exists(DefinitionFile(id))) {
        const TMyIniFile ini(DefinitionFile(id));
        task.Name = ini.ReadString(TaskSection, NameKey, id);
        task.BatchFile = ini.ReadString(TaskSection, BatchFileKey, QString());
        // Text that does not match TimeFormat gives an invalid QDateTime rather than an exception.
        task.Start = QDateTime::fromString(ini.ReadString(TaskSection, StartKey, QString()), TimeFormat);
        try {
            task.Repetition = TTaskRepetition::Parse(ini.ReadString(TaskSection, RepeatKey, QString()));
        } catch (const Exception &) {
            // A hand-edited interval shows as a single run; the run script keeps the one it was made with.
        }
    }
    // The state file is read even when there is no definition, so a run the script recorded still
    // shows.
    task.LastRun = ReadTaskRunResult(StateFile(id));
    return task;
}

// Tasks come in the QMap's key order.
QList<TScheduledTask> TTaskScheduler::Tasks() const {
    QList<TScheduledTask> tasks;
    const QMap<QString, bool> entries = Entries();
    for (auto entry = entries.begin(); entry != entries.end(); ++entry)
        if (auto task = ReadTask(entry.key(), entry.value()))
            tasks << *task;
    return tasks;
}

// Only a key the scheduler has an entry for gives a task; a definition file on its own does not.
std::optional<TScheduledTask> TTaskScheduler::Task(const QString &id) const {
    const QMap<QString, bool> entries = Entries();
    if (!entries.contains(id))
        return std::nullopt;
    return ReadTask(id, entries.value(id));
}

void TTaskScheduler::WriteTaskFiles(const TScheduledTask &task) const {
    ForceFolders(m_taskFolder);
    // The folder is checked after ForceFolders, and an Exception names it when it is still not a
    // directory.
    if (!QFileInfo(m_taskFolder).isDir())
        throw Exception(QStringLiteral("Cannot create \"") + m_taskFolder + u'"');
    // The old definition is deleted first, so keys from an earlier definition cannot survive into
    // the rewritten one.
    QFile::remove(DefinitionFile(task.Id));
    TMyIniFile ini(DefinitionFile(task.Id));
    ini.WriteString(TaskSection, NameKey, task.Name);
    ini.WriteString(TaskSection, BatchFileKey, task.BatchFile);
    ini.WriteString(TaskSection, StartKey, task.Start.toString(TimeFormat));
    ini.WriteString(TaskSection, RepeatKey, task.Repetition.Iso());
    // A new schedule starts counting afresh: only runs after this moment are due.
    QFile::remove(MarkFile(task.Id));
    const QString script = TaskRunScript(task, TaskClockSeconds(task, QDateTime::currentDateTime()),
                                         MarkFile(task.Id), StateFile(task.Id), LogFile(task.Id));
    WriteFileBytes(ScriptFile(task.Id), script.toUtf8());
}

void TTaskScheduler::RemoveTaskFiles(const QString &id) const {
    for (const QString &file : {DefinitionFile(id), ScriptFile(id), StateFile(id), LogFile(id), MarkFile(id)})
        QFile::remove(file);
}

QString TTaskScheduler::Create(TScheduledTask task) {
    const QString problem = task.Validate();
    if (!problem.isEmpty())
        throw Exception(problem);
    const QMap<QString, bool> entries = Entries();
    const QString base = TaskIdOf(task.Name);
    task.Id = base;
    // The key must be free both among the entries and among the definition files. If "backup" is
    // taken, "backup-2", "backup-3" and so on are tried, starting at 2.
    for (int n = 2; entries.contains(task.Id) || QFile::exists(DefinitionFile(task.Id)); ++n)
        task.Id = base + u'-' + QString::number(n);
    // A new task has no last run, whatever the caller passed.
    task.LastRun.reset();
    try {
        WriteTaskFiles(task);
        WriteEntry(task, ScriptFile(task.Id));
    } catch (...) {
        // An entry half made (units written, timer not enabled) goes too.
        try {
            // The entry is removed only if Entries lists it. A failure of that removal is
            // swallowed, so the original exception is the one rethrown.
            if (Entries().contains(task.Id))
                RemoveEntry(task.Id);
        } catch (const Exception &) {
        }
        RemoveTaskFiles(task.Id);
        throw;
    }
    return task.Id;
}

void TTaskScheduler::Update(const TScheduledTask &task) {
    const QString problem = task.Validate();
    if (!problem.isEmpty())
        throw Exception(problem);
    const QMap<QString, bool> entries = Entries();
    if (!entries.contains(task.Id))
        throw Exception(Tr("The task %1 is no longer scheduled.").arg(task.Id));
    TScheduledTask written = task;
    // The enabled state comes from the scheduler's entry, not from the caller, so editing a task
    // never turns it on or off.
    written.Enabled = entries.value(task.Id);
    WriteTaskFiles(written);
    WriteEntry(written, ScriptFile(task.Id));
}

void TTaskScheduler::SetEnabled(const QString &id, bool enabled) {
    SetEntryEnabled(id, enabled);
}

void TTaskScheduler::Delete(const QString &id) {
    // The entry goes first; if RemoveEntry throws, the files stay.
    RemoveEntry(id);
    RemoveTaskFiles(id);
}

void TTaskScheduler::RunNow(const QString &id) const {
    if (!QFile::exists(ScriptFile(id)))
        throw Exception(Tr("The task %1 has no run script: %2").arg(id, ScriptFile(id)));
    // The script is given to /bin/sh with "--now", so it does not need to be executable. A missing
    // script or a failed start throws.
    if (!QProcess::startDetached(QStringLiteral("/bin/sh"), {ScriptFile(id), QStringLiteral("--now")}))
        throw Exception(Tr("The task %1 could not be started.").arg(id));
}

QString DefaultTaskFolder() {
    return GetAppDataFolder(QStringLiteral("Tessaline")) + QStringLiteral("tasks/");
}

namespace {

std::function<std::unique_ptr<TTaskScheduler>()> &SchedulerFactory() {
    // One function for the whole program, empty until SetTaskSchedulerFactory fills it.
    static std::function<std::unique_ptr<TTaskScheduler>()> factory;
    return factory;
}

} // namespace

void SetTaskSchedulerFactory(std::function<std::unique_ptr<TTaskScheduler>()> factory) {
    SchedulerFactory() = std::move(factory);
}

std::unique_ptr<TTaskScheduler> CreateTaskScheduler() {
    if (SchedulerFactory())
        return SchedulerFactory()();
    const QStringList systemctl{QStringLiteral("systemctl"), QStringLiteral("--user")};
    // An exit code of 0 from `systemctl --user show-environment` means a user systemd answers. Any
    // other result, including a program that never started (ExitCode -1), falls back to cron.
    if (RunCommand(systemctl, {QStringLiteral("show-environment")}).ExitCode == 0)
        return std::make_unique<TSystemdTaskScheduler>(DefaultTaskFolder(), DefaultSystemdUnitFolder(),
                                                       systemctl);
    return std::make_unique<TCronTaskScheduler>(DefaultTaskFolder());
}

TCommandResult RunCommand(const QStringList &command, const QStringList &arguments, const QByteArray &input) {
    TCommandResult result;
    // An empty command returns at once with Started false and ExitCode -1.
    if (command.isEmpty())
        return result;
    QProcess process;
    process.start(command.first(), command.mid(1) + arguments);
    if (!process.waitForStarted(10000)) {
        result.Errors = process.errorString().toUtf8();
        return result;
    }
    result.Started = true;
    // Closing the write channel after the input lets a program that reads standard input see its
    // end instead of waiting.
    process.write(input);
    process.closeWriteChannel();
    // After 30 seconds the process is killed and reaped. Started stays true, ExitCode stays -1, no
    // output is kept, and Errors says "timed out".
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        result.Errors = "timed out";
        return result;
    }
    result.Output = process.readAllStandardOutput();
    result.Errors = process.readAllStandardError();
    // A crash keeps the output and errors but leaves ExitCode at -1.
    if (process.exitStatus() == QProcess::NormalExit)
        result.ExitCode = process.exitCode();
    return result;
}

TTaskCalendar TTaskCalendar::Of(const TScheduledTask &task) {
    TTaskCalendar calendar;
    // Entries fire by the local wall clock, so the calendar's hour and minute are taken in local
    // time.
    calendar.Start = task.Start.toLocalTime();
    const qint64 minutes = task.Repetition.Minutes();
    if (task.Repetition.IsOnce())
        calendar.Kind = TKind::Once;
    else if (task.Repetition.InWholeDays())
        calendar.Kind = TKind::Daily;
    else if (minutes < 60 && 60 % minutes == 0) {
        calendar.Kind = minutes == 1 ? TKind::EveryMinute : TKind::MinuteStep;
        calendar.Step = int(minutes);
    } else if (minutes % 60 == 0)
        // A fixed list of hours would lose the task when daylight-saving time moves the wall clock.
        calendar.Kind = TKind::Hourly;
    else
        calendar.Kind = TKind::EveryMinute;
    return calendar;
}

} // namespace tessaline
