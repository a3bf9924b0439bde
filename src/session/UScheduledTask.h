#pragma once

#include <optional>

#include <QDateTime>
#include <QString>

namespace tessaline {

//! How often a task runs: once, or every so many minutes. Written as an ISO 8601 duration in one of
//! the forms "P<d>DT<h>H<m>M", "PT<h>H<m>M" or "PT<m>M"; a task that runs once has no duration.
class TTaskRepetition {
public:
    //! The forms the task windows offer.
    enum class TKind { Once, Daily, EveryDays, EveryHours, EveryMinutes };

    TTaskRepetition() = default;
    //! Every count units of the kind (the count is ignored for Once and Daily).
    static TTaskRepetition Of(TKind kind, int count);
    //! Parses a duration; empty text is Once. Throws Exception for any other form, a zero interval or
    //! one longer than MaxDays.
    static TTaskRepetition Parse(const QString &text);

    static constexpr int MaxDays = 999;

    //! The interval in minutes; 0 for Once.
    qint64 Minutes() const { return m_minutes; }
    bool IsOnce() const { return m_minutes == 0; }
    //! Whole days: such a task keeps its wall-clock time across daylight-saving changes.
    bool InWholeDays() const { return m_minutes > 0 && m_minutes % MinutesPerDay == 0; }
    //! The form that describes the interval best, and the count of its unit.
    TKind Kind() const;
    int Count() const;

    //! The canonical duration: "P<d>DT0H0M" for whole days, "PT<m>M" below an hour, "PT<h>H<m>M" below a
    //! day, else "P<d>DT<h>H<m>M"; empty for Once.
    QString Iso() const;
    //! For people: "Once", "Daily", "Every 3 days", "Every 2 hours", "Every 7 minutes", "Every 90 minutes".
    QString Description() const;

    bool operator==(const TTaskRepetition &other) const = default;

    static constexpr qint64 MinutesPerDay = 24 * 60;

private:
    explicit TTaskRepetition(qint64 minutes) : m_minutes(minutes) {}
    qint64 m_minutes = 0;
};

//! How the last run of a task ended, as its run recorded it.
struct TTaskRunResult {
    QDateTime Started;
    QDateTime Finished;
    int ExitCode = 0;
};

//! A scheduled task: the batch file (a shell script) it runs, from a start time on, at its repetition.
struct TScheduledTask {
    //! The scheduler's key of the task: letters, digits and "-" only; it names the task's entry and files.
    QString Id;
    QString Name;
    QString BatchFile;
    //! Local time, whole minutes.
    QDateTime Start;
    TTaskRepetition Repetition;
    bool Enabled = true;
    //! The last run, when there was one.
    std::optional<TTaskRunResult> LastRun;

    //! "Once at 2026-12-13 10:03", "Every 5 minutes from 2026-12-13 10:03", ...
    QString ScheduleText() const;
    //! When the last run started ("yyyy-MM-dd HH:mm"), and how it ended: "Exit code 0 (success)",
    //! "Exit code n"; empty without a run.
    QString LastRunText() const;
    QString LastResultText() const;
    //! The first run strictly after now; invalid when there is none (a single run in the past).
    QDateTime NextRunAfter(const QDateTime &now) const;
    //! Empty when the task may be scheduled, else the first reason why not.
    QString Validate() const;
};

//! The start time as the task files and the windows write it: "yyyy-MM-dd HH:mm".
QString TaskTimeText(const QDateTime &time);

//! A key made of the name: lower-case letters and digits, other runs of characters as one "-", at
//! most 40 characters; "task" when nothing is left.
QString TaskIdOf(const QString &name);

//! The schedule's moments as the task's run script counts them: seconds since the epoch, or for a
//! repetition in whole days seconds of the wall clock (local time read as UTC), so that a daily task
//! stays at its hour when daylight-saving time starts or ends.
qint64 TaskClockSeconds(const TScheduledTask &task, const QDateTime &time);

//! The shell script that cron or systemd starts for the task (/bin/sh script --now runs it at once).
//! Unless given "--now" it runs only when an occurrence of the schedule fell after the last one it ran
//! for (kept in markFile; createdAt counts as the last one at first), so that an entry that fires more
//! often than the task (every minute for "every 7 minutes") runs it exactly on time, and a run missed
//! while the computer was off runs once when it is back (a single run only within a day). Each run
//! writes its output to logFile and then Started, Finished and ExitCode to stateFile.
QString TaskRunScript(const TScheduledTask &task, qint64 createdAt, const QString &markFile,
                      const QString &stateFile, const QString &logFile);

//! The log file a batch file names with "logfile=" (as ShellBatchText writes it, or unquoted); empty
//! when it names none or cannot be read.
QString BatchLogFile(const QString &batchFile);

//! Reads a state file that the run script wrote; nothing when it is missing or unreadable.
std::optional<TTaskRunResult> ReadTaskRunResult(const QString &stateFile);

} // namespace tessaline
