#pragma once

#include "session/UTaskScheduler.h"

namespace tessaline {

//! Tasks as systemd user units: "tessaline-<key>.service" runs the task's run script once,
//! "tessaline-<key>.timer" starts it on the task's calendar (Persistent, so that a run missed while the
//! computer was off runs when it is back). Disabling a task disables and stops its timer.
class TSystemdTaskScheduler : public TTaskScheduler {
public:
    //! systemctl is the program and its first arguments ("systemctl --user").
    TSystemdTaskScheduler(const QString &taskFolder, const QString &unitFolder, const QStringList &systemctl);

    QString Name() const override { return QStringLiteral("systemd"); }

protected:
    QMap<QString, bool> Entries() const override;
    void WriteEntry(const TScheduledTask &task, const QString &scriptFile) override;
    void SetEntryEnabled(const QString &id, bool enabled) override;
    void RemoveEntry(const QString &id) override;

private:
    void Systemctl(const QStringList &arguments) const;
    QString UnitFile(const QString &unit) const;

    QString m_unitFolder;
    QStringList m_systemctl;
};

//! $XDG_CONFIG_HOME/systemd/user (~/.config/systemd/user).
QString DefaultSystemdUnitFolder();
//! "tessaline-<key>" + suffix (".service", ".timer").
QString SystemdUnitName(const QString &id, const QString &suffix);
//! The service unit that runs the task's run script.
QString SystemdServiceText(const TScheduledTask &task, const QString &scriptFile);
//! The timer unit that starts the service.
QString SystemdTimerText(const TScheduledTask &task);
//! The calendar expression of OnCalendar=.
QString SystemdCalendar(const TTaskCalendar &calendar);
//! One word of an ExecStart= line: in double quotes, with "\", """, "%" and "$" escaped, so that systemd
//! neither splits it nor expands specifiers or variables in it. Throws Exception for a control character.
QString SystemdQuote(const QString &text);

} // namespace tessaline
