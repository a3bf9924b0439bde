#pragma once

#include "session/UTaskScheduler.h"

namespace tessaline {

//! Tasks as lines of the user's crontab, read with `crontab -l` and written whole with `crontab -`.
//! A task's line ends in the marker " # tessaline-task:<key>"; a disabled task's line is the same line
//! commented out with "#". Every other byte of the crontab stays as it was.
class TCronTaskScheduler : public TTaskScheduler {
public:
    //! crontabCommand is the program and its first arguments ("crontab", or "crontab -u <user>" for root).
    explicit TCronTaskScheduler(const QString &taskFolder,
                                const QStringList &crontabCommand = {QStringLiteral("crontab")});

    QString Name() const override { return QStringLiteral("cron"); }

protected:
    QMap<QString, bool> Entries() const override;
    void WriteEntry(const TScheduledTask &task, const QString &scriptFile) override;
    void SetEntryEnabled(const QString &id, bool enabled) override;
    void RemoveEntry(const QString &id) override;

private:
    QByteArray ReadTable() const;
    void WriteTable(const QByteArray &table) const;

    QStringList m_crontabCommand;
};

//! The crontab line of the task: its time fields, /bin/sh and the quoted run script, then the marker.
//! Throws Exception when the script's path holds "%" (a line break to cron) or a control character.
QByteArray CronTaskLine(const TScheduledTask &task, const QString &scriptFile);
//! The five time fields of the task's line.
QString CronTimeFields(const TTaskCalendar &calendar);

//! The keys of the task lines of a crontab and whether each is enabled (not commented out).
QMap<QString, bool> CronTaskEntries(const QByteArray &table);
//! The crontab with the task's line replaced by line (disabled when enabled is false), or added at the end.
QByteArray CronWithTaskLine(const QByteArray &table, const QString &id, const QByteArray &line, bool enabled);
//! The crontab with the task's line commented out or back in.
QByteArray CronWithTaskEnabled(const QByteArray &table, const QString &id, bool enabled);
//! The crontab without the task's line.
QByteArray CronWithoutTask(const QByteArray &table, const QString &id);

} // namespace tessaline
