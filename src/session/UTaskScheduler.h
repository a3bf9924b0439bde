#pragma once

#include "session/UScheduledTask.h"

#include <functional>
#include <memory>
#include <optional>

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QStringList>

namespace tessaline {

//! The scheduled tasks of this program, on the system's scheduler. Each task is an entry of the
//! scheduler (a crontab line, a systemd timer) that carries the task's key and starts the task's run
//! script; its definition, run script, output and last result are files of the task folder named after
//! the key. The scheduler shows only the entries of this program and touches nothing else.
class TTaskScheduler {
public:
    explicit TTaskScheduler(const QString &taskFolder);
    virtual ~TTaskScheduler() = default;

    //! "cron" or "systemd".
    virtual QString Name() const = 0;

    //! Every task that has an entry, by key; a task whose definition file is gone shows its key as name.
    QList<TScheduledTask> Tasks() const;
    std::optional<TScheduledTask> Task(const QString &id) const;
    //! Schedules a new task (enabled as it says) and returns its key, made of its name. Throws Exception
    //! with the reason when the task is invalid or the scheduler refuses; nothing is left behind then.
    QString Create(TScheduledTask task);
    //! Rewrites the task of task.Id with the new name, batch file and schedule; keeps its enabled state.
    void Update(const TScheduledTask &task);
    void SetEnabled(const QString &id, bool enabled);
    //! Removes the task's entry and its files.
    void Delete(const QString &id);
    //! Starts the task's run script at once, detached; it records its result as a scheduled run does.
    void RunNow(const QString &id) const;

    const QString &TaskFolder() const { return m_taskFolder; }
    QString ScriptFile(const QString &id) const;
    QString StateFile(const QString &id) const;
    QString LogFile(const QString &id) const;

protected:
    //! The keys of this program's entries and whether each is enabled.
    virtual QMap<QString, bool> Entries() const = 0;
    //! Adds or replaces the task's entry, enabled as task.Enabled says.
    virtual void WriteEntry(const TScheduledTask &task, const QString &scriptFile) = 0;
    virtual void SetEntryEnabled(const QString &id, bool enabled) = 0;
    virtual void RemoveEntry(const QString &id) = 0;

private:
    QString DefinitionFile(const QString &id) const;
    QString MarkFile(const QString &id) const;
    void WriteTaskFiles(const TScheduledTask &task) const;
    void RemoveTaskFiles(const QString &id) const;
    std::optional<TScheduledTask> ReadTask(const QString &id, bool enabled) const;

    QString m_taskFolder;
};

//! The task folder of the user: the application data folder + "tasks/".
QString DefaultTaskFolder();

//! A systemd user scheduler when `systemctl --user` answers, else the user's crontab; or what the factory
//! set by SetTaskSchedulerFactory makes.
std::unique_ptr<TTaskScheduler> CreateTaskScheduler();
//! Replaces the scheduler that CreateTaskScheduler makes (a stand-in for tests and screenshots); an empty
//! function restores the system's.
void SetTaskSchedulerFactory(std::function<std::unique_ptr<TTaskScheduler>()> factory);

//! How a program run ended: exit code (-1 when it did not start or finish), standard output and error.
struct TCommandResult {
    //! False when the program could not be started at all (not installed); Errors then says why.
    bool Started = false;
    int ExitCode = -1;
    QByteArray Output;
    QByteArray Errors;
};

//! Runs command[0] with the rest of command and the arguments, feeding input; waits up to 30 seconds.
TCommandResult RunCommand(const QStringList &command, const QStringList &arguments,
                          const QByteArray &input = {});

//! The times a scheduler entry fires for the task: a superset of the task's runs, which the run script
//! narrows down to exactly the task's runs.
struct TTaskCalendar {
    enum class TKind {
        Once,        // at the start minute
        Daily,       // every day at the start's hour and minute
        MinuteStep,  // every Step minutes of every hour, from the start's minute modulo Step
        Hourly,      // every hour at the start's minute
        EveryMinute, // every minute
    };
    TKind Kind = TKind::EveryMinute;
    int Step = 1;
    QDateTime Start;

    static TTaskCalendar Of(const TScheduledTask &task);
};

} // namespace tessaline
