/*
 * Maps scheduled tasks onto pairs of systemd user unit files in one folder and drives systemctl
 * for them. WriteEntry writes the service and timer texts, reloads the daemon, then enables or
 * disables the timer. Entries lists the timer files by name and asks systemctl whether each is
 * enabled, and RemoveEntry disables the timer, deletes both files and reloads. The free functions
 * build unit names, the two unit texts and the OnCalendar expression, and quote the script path
 * for ExecStart. Checked calls go through Systemctl, which turns a nonzero exit code into an
 * Exception carrying the command's error output.
 */
#include "session/USystemdTaskScheduler.h"

#include "base/UException.h"
#include "base/UFolders.h"
#include "base/UTextFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace tessaline {

namespace {

const QString UnitPrefix = QStringLiteral("tessaline-");
const QString TimerSuffix = QStringLiteral(".timer");
const QString ServiceSuffix = QStringLiteral(".service");

QString Tr(const char *text) {
    return QCoreApplication::translate("TSystemdTaskScheduler", text);
}

// Zero-pads to width 2 in base 10, so 5 gives "05"; a value of three digits is not cut.
QString TwoDigits(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

// The folder is made absolute and given a trailing slash once, so UnitFile can append a unit name
// directly: "units" under "/home/u" becomes "/home/u/units/".
TSystemdTaskScheduler::TSystemdTaskScheduler(const QString &taskFolder, const QString &unitFolder,
                                             const QStringList &systemctl)
    : TTaskScheduler(taskFolder), m_unitFolder(QDir(unitFolder).absolutePath() + u'/'),
      m_systemctl(systemctl) {}

QString TSystemdTaskScheduler::UnitFile(const QString &unit) const {
    return m_unitFolder + unit;
}

void TSystemdTaskScheduler::Systemctl(const QStringList &arguments) const {
    const TCommandResult result = RunCommand(m_systemctl, arguments);
    if (result.ExitCode != 0)
        throw Exception(Tr("%1 %2 failed: %3")
                            .arg(m_systemctl.join(u' '), arguments.join(u' '),
                                 QString::fromLocal8Bit(result.Errors).trimmed()));
}

QMap<QString, bool> TSystemdTaskScheduler::Entries() const {
    QMap<QString, bool> entries;
    // Only files matching "tessaline-*.timer" count, sorted by name; a service file without its
    // timer is not listed.
    const QStringList timers =
        QDir(m_unitFolder).entryList({UnitPrefix + u'*' + TimerSuffix}, QDir::Files, QDir::Name);
    // With no timer files the map stays empty and systemctl is not run at all.
    if (timers.isEmpty())
        return entries;
    // One answer line per unit, in the order asked; is-enabled fails when any of them is disabled.
    const QList<QByteArray> states =
        RunCommand(m_systemctl, QStringList{QStringLiteral("is-enabled")} + timers).Output.split('\n');
    for (qsizetype i = 0; i < timers.size(); ++i) {
        // The id is cut out of the file name: for "tessaline-42.timer" the prefix of 10 characters
        // and the suffix of 6 leave "42".
        const QString id =
            timers[i].mid(UnitPrefix.size(), timers[i].size() - UnitPrefix.size() - TimerSuffix.size());
        // A missing answer line counts as disabled, as does any state text other than exactly
        // "enabled" after trimming.
        entries.insert(id, i < states.size() && states[i].trimmed() == "enabled");
    }
    return entries;
}

void TSystemdTaskScheduler::WriteEntry(const TScheduledTask &task, const QString &scriptFile) {
    const QString service = SystemdServiceText(task, scriptFile);
    // The unit folder is created when missing. The service is written before the timer, and
    // daemon-reload runs before the enable, so systemctl enables the new unit texts.
    ForceFolders(m_unitFolder);
    WriteFileBytes(UnitFile(SystemdUnitName(task.Id, ServiceSuffix)), service.toUtf8());
    WriteFileBytes(UnitFile(SystemdUnitName(task.Id, TimerSuffix)), SystemdTimerText(task).toUtf8());
    Systemctl({QStringLiteral("daemon-reload")});
    SetEntryEnabled(task.Id, task.Enabled);
}

void TSystemdTaskScheduler::SetEntryEnabled(const QString &id, bool enabled) {
    // "--now" also starts or stops the timer at once instead of only changing what happens at the
    // next start of the user manager.
    Systemctl({enabled ? QStringLiteral("enable") : QStringLiteral("disable"), QStringLiteral("--now"),
               SystemdUnitName(id, TimerSuffix)});
}

void TSystemdTaskScheduler::RemoveEntry(const QString &id) {
    // A timer that is already stopped or gone does not keep its files.
    RunCommand(m_systemctl,
               {QStringLiteral("disable"), QStringLiteral("--now"), SystemdUnitName(id, TimerSuffix)});
    // The files go only after the disable, whose exit code is not checked; a file that is already
    // gone just makes QFile::remove return false.
    QFile::remove(UnitFile(SystemdUnitName(id, TimerSuffix)));
    QFile::remove(UnitFile(SystemdUnitName(id, ServiceSuffix)));
    Systemctl({QStringLiteral("daemon-reload")});
}

QString DefaultSystemdUnitFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/systemd/user");
}

QString SystemdUnitName(const QString &id, const QString &suffix) {
    return UnitPrefix + id + suffix;
}

// Each backslash or double quote gets a backslash before it, and each "%" or "$" is doubled, so
// a%b$c becomes "a%%b$$c" in double quotes. Any character of category Other_Control throws before
// anything is returned.
QString SystemdQuote(const QString &text) {
    QString quoted = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control)
            throw Exception(Tr("A path for systemd cannot hold a control character: %1").arg(text));
        if (c == u'\\' || c == u'"')
            quoted += u'\\';
        else if (c == u'%' || c == u'$')
            quoted += c;
        quoted += c;
    }
    return quoted + u'"';
}

QString SystemdServiceText(const TScheduledTask &task, const QString &scriptFile) {
    // The script is run through /bin/sh, so the script file need not be executable; the task id
    // goes into Description as it is.
    return QStringLiteral("[Unit]\n"
                          "Description=Tessaline task %1\n"
                          "\n"
                          "[Service]\n"
                          "Type=oneshot\n"
                          "ExecStart=/bin/sh %2\n")
        .arg(task.Id, SystemdQuote(scriptFile));
}

QString SystemdTimerText(const TScheduledTask &task) {
    // AccuracySec=1s narrows the window in which systemd may delay a run, so a run starts close to
    // its set minute.
    return QStringLiteral("[Unit]\n"
                          "Description=Tessaline task %1\n"
                          "\n"
                          "[Timer]\n"
                          "OnCalendar=%2\n"
                          "AccuracySec=1s\n"
                          "Persistent=true\n"
                          "\n"
                          "[Install]\n"
                          "WantedBy=timers.target\n")
        .arg(task.Id, SystemdCalendar(TTaskCalendar::Of(task)));
}

// Seconds are always 00. Daily at 07:05 gives "*-*-* 07:05:00". MinuteStep with Step 15 and start
// minute 40 gives 40 % 15 = 10, so "*-*-* *:10/15:00", that is minutes 10, 25, 40 and 55, which
// keeps the start minute on the grid. Hourly keeps only the minute. EveryMinute falls through to
// the final return.
QString SystemdCalendar(const TTaskCalendar &calendar) {
    const QDateTime &start = calendar.Start;
    const QString minute = TwoDigits(start.time().minute());
    switch (calendar.Kind) {
    case TTaskCalendar::TKind::Once:
        // Once uses the start's own date and time, formatted as the QDateTime holds it, with the
        // seconds forced to zero.
        return start.toString(QStringLiteral("yyyy-MM-dd HH:mm:00"));
    case TTaskCalendar::TKind::Daily:
        return QStringLiteral("*-*-* %1:%2:00").arg(TwoDigits(start.time().hour()), minute);
    case TTaskCalendar::TKind::MinuteStep:
        return QStringLiteral("*-*-* *:%1/%2:00")
            .arg(TwoDigits(start.time().minute() % calendar.Step), QString::number(calendar.Step));
    case TTaskCalendar::TKind::Hourly:
        return QStringLiteral("*-*-* *:%1:00").arg(minute);
    case TTaskCalendar::TKind::EveryMinute:
        break;
    }
    return QStringLiteral("*-*-* *:*:00");
}

} // namespace tessaline
