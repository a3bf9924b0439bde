/*
 * Models a scheduled task's timing and writes the shell script that runs it. TTaskRepetition holds
 * the interval as minutes, 0 meaning once, and converts it to and from ISO 8601 durations and the
 * kinds and counts the windows show. TaskClockSeconds chooses the clock that both NextRunAfter and
 * TaskRunScript count on: epoch seconds, or for whole-day intervals the local wall clock read as
 * UTC. The script records each run in a state file that ReadTaskRunResult reads back, and
 * BatchLogFile finds the log a batch file names.
 */
#include "session/UScheduledTask.h"

#include "base/UException.h"
#include "session/ULogonBatchFileCreator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace tessaline {

namespace {

QString Tr(const char *text) {
    return QCoreApplication::translate("TScheduledTask", text);
}

// Besides the Cc category, the Unicode line and paragraph separators count, since they too break a
// line.
bool HasControlCharacter(const QString &text) {
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            return true;
    return false;
}

// The wall clock of a local time as if it were UTC.
qint64 WallSeconds(const QDateTime &time) {
    // Rebuilding the local date and time as a UTC moment drops the offset, so 10:00 local keeps
    // its hour whether or not daylight-saving time is in force; day steps on this clock keep the
    // hour.
    const QDateTime local = time.toLocalTime();
    return QDateTime(local.date(), local.time(), Qt::UTC).toSecsSinceEpoch();
}

QDateTime FromWallSeconds(qint64 seconds) {
    const QDateTime wall = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
    // Reads the UTC fields back as local date and time, the inverse of WallSeconds.
    return QDateTime(wall.date(), wall.time());
}

const QString TimeFormat = QStringLiteral("yyyy-MM-dd HH:mm");
const QString StateTimeFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss");

} // namespace

// Count matters only for the multi-unit kinds and is widened to qint64 before multiplying; 999
// days gives 1,438,560 minutes.
TTaskRepetition TTaskRepetition::Of(TKind kind, int count) {
    switch (kind) {
    case TKind::Once:
        return {};
    case TKind::Daily:
        return TTaskRepetition(MinutesPerDay);
    case TKind::EveryDays:
        return TTaskRepetition(qint64(count) * MinutesPerDay);
    case TKind::EveryHours:
        return TTaskRepetition(qint64(count) * 60);
    case TKind::EveryMinutes:
        return TTaskRepetition(count);
    }
    // Reached only for a value outside the enumeration.
    return {};
}

TTaskRepetition TTaskRepetition::Parse(const QString &text) {
    if (text.isEmpty())
        return {};
    // Five digits per part is far beyond MaxDays, and keeps the sum from overflowing.
    static const QRegularExpression forms(QRegularExpression::anchoredPattern(
        QStringLiteral("P(?<d>\\d{1,5})DT(?<dh>\\d{1,5})H(?<dm>\\d{1,5})M|PT(?<h>\\d{1,5})H(?<hm>\\d{1,5})M|"
                       "PT(?<m>\\d{1,5})M")));
    // The anchored pattern must match the whole text; "PT1H30M" matches the second form, and the
    // groups of the other forms stay empty, which toLongLong reads as 0.
    const QRegularExpressionMatch match = forms.match(text);
    if (!match.hasMatch())
        throw Exception(Tr("Not a repetition interval: \"%1\". Expected P<days>DT<hours>H<minutes>M, "
                           "PT<hours>H<minutes>M or PT<minutes>M.")
                            .arg(text));
    const auto part = [&match](const char *name) { return match.captured(QLatin1String(name)).toLongLong(); };
    // Unmatched groups add 0, so one sum serves every form: "P1DT2H3M" gives (1*24+2)*60+3 = 1563
    // minutes.
    const qint64 minutes =
        (part("d") * 24 + part("dh") + part("h")) * 60 + part("dm") + part("hm") + part("m");
    if (minutes == 0)
        throw Exception(Tr("A repetition interval must be longer than zero: \"%1\".").arg(text));
    if (minutes > MaxDays * MinutesPerDay)
        throw Exception(Tr("A repetition interval must not exceed %1 days: \"%2\".").arg(MaxDays).arg(text));
    return TTaskRepetition(minutes);
}

// The checks go from the most specific form down: 1440 minutes is Daily rather than EveryDays, and
// 120 minutes is EveryHours rather than EveryMinutes.
TTaskRepetition::TKind TTaskRepetition::Kind() const {
    if (m_minutes == 0)
        return TKind::Once;
    if (m_minutes == MinutesPerDay)
        return TKind::Daily;
    if (InWholeDays())
        return TKind::EveryDays;
    if (m_minutes % 60 == 0)
        return TKind::EveryHours;
    return TKind::EveryMinutes;
}

int TTaskRepetition::Count() const {
    switch (Kind()) {
    case TKind::EveryDays:
        return int(m_minutes / MinutesPerDay);
    case TKind::EveryHours:
        return int(m_minutes / 60);
    case TKind::EveryMinutes:
        return int(m_minutes);
    default:
        // Once and Daily count as 1.
        return 1;
    }
}

QString TTaskRepetition::Iso() const {
    if (m_minutes == 0)
        return QString();
    const qint64 days = m_minutes / MinutesPerDay;
    // Hours come from the remainder within a day: 1563 minutes gives 1 day, 2 hours and 3 minutes,
    // "P1DT2H3M"; 90 minutes gives "PT1H30M".
    const qint64 hours = m_minutes % MinutesPerDay / 60;
    const qint64 minutes = m_minutes % 60;
    if (days > 0)
        return QStringLiteral("P%1DT%2H%3M").arg(days).arg(hours).arg(minutes);
    if (hours > 0)
        return QStringLiteral("PT%1H%2M").arg(hours).arg(minutes);
    return QStringLiteral("PT%1M").arg(minutes);
}

QString TTaskRepetition::Description() const {
    switch (Kind()) {
    case TKind::Once:
        return Tr("Once");
    case TKind::Daily:
        return Tr("Daily");
    case TKind::EveryDays:
        return Tr("Every %1 days").arg(Count());
    case TKind::EveryHours:
        // One hour reads "Hourly" and one minute "Every minute"; 90 minutes is not whole hours, so
        // it falls under EveryMinutes.
        return Count() == 1 ? Tr("Hourly") : Tr("Every %1 hours").arg(Count());
    case TKind::EveryMinutes:
        return Count() == 1 ? Tr("Every minute") : Tr("Every %1 minutes").arg(Count());
    }
    return QString();
}

QString TScheduledTask::ScheduleText() const {
    if (Repetition.IsOnce())
        return Tr("Once at %1").arg(TaskTimeText(Start));
    return Tr("%1 from %2").arg(Repetition.Description(), TaskTimeText(Start));
}

QString TScheduledTask::LastRunText() const {
    return LastRun ? TaskTimeText(LastRun->Started) : QString();
}

QString TScheduledTask::LastResultText() const {
    if (!LastRun)
        return QString();
    return LastRun->ExitCode == 0 ? Tr("Exit code 0 (success)") : Tr("Exit code %1").arg(LastRun->ExitCode);
}

QDateTime TScheduledTask::NextRunAfter(const QDateTime &now) const {
    // Without a valid start there is no run at all.
    if (!Start.isValid())
        return QDateTime();
    // A start still ahead is itself the next run, for single and repeated tasks alike.
    if (Start > now)
        return Start;
    if (Repetition.IsOnce())
        return QDateTime();
    const qint64 period = Repetition.Minutes() * 60;
    const qint64 start = TaskClockSeconds(*this, Start);
    // Integer division counts the whole periods already passed, and one more gives the first
    // occurrence strictly after now. With a start of 10:00, every 7 minutes, now 10:14 gives 10:00
    // + (14/7+1)*7 = 10:21, and 10:15 gives the same.
    const qint64 next = start + ((TaskClockSeconds(*this, now) - start) / period + 1) * period;
    // The result goes back through the clock it was counted on: local wall time for whole days,
    // else epoch seconds.
    return Repetition.InWholeDays() ? FromWallSeconds(next) : QDateTime::fromSecsSinceEpoch(next);
}

QString TScheduledTask::Validate() const {
    if (Name.trimmed().isEmpty())
        return Tr("The task has no name.");
    if (HasControlCharacter(Name))
        return Tr("A task name cannot hold line breaks or other control characters.");
    if (BatchFile.isEmpty())
        return Tr("The task has no batch file.");
    if (HasControlCharacter(BatchFile))
        return Tr("A batch file path cannot hold line breaks or other control characters.");
    if (!QDir::isAbsolutePath(BatchFile))
        return Tr("The batch file must be given with its full path: %1").arg(BatchFile);
    // This check reads the file system, so the answer depends on when Validate is called.
    if (!QFile::exists(BatchFile))
        return Tr("The batch file does not exist: %1").arg(BatchFile);
    if (!Start.isValid())
        return Tr("The task has no start time.");
    return QString();
}

QString TaskTimeText(const QDateTime &time) {
    // Shown in local time whatever time spec the value carries; an invalid time gives empty text.
    return time.isValid() ? time.toLocalTime().toString(TimeFormat) : QString();
}

QString TaskIdOf(const QString &name) {
    QString id;
    // "My Task #2" becomes "my-task-2": each run of other characters becomes one "-", and none is
    // added at the start.
    for (const QChar c : name.toLower()) {
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))
            id += c;
        else if (!id.isEmpty() && !id.endsWith(u'-'))
            id += u'-';
        // The length is capped before trailing dashes are chopped, so an id can end up shorter
        // than 40.
        if (id.size() >= 40)
            break;
    }
    while (id.endsWith(u'-'))
        id.chop(1);
    return id.isEmpty() ? QStringLiteral("task") : id;
}

qint64 TaskClockSeconds(const TScheduledTask &task, const QDateTime &time) {
    return task.Repetition.InWholeDays() ? WallSeconds(time) : time.toSecsSinceEpoch();
}

QString TaskRunScript(const TScheduledTask &task, qint64 createdAt, const QString &markFile,
                      const QString &stateFile, const QString &logFile) {
    // The wall clock is the epoch seconds plus the UTC offset that date(1) reports with them.
    const QString clock = task.Repetition.InWholeDays()
                              ? QStringLiteral("    set -- $(date '+%s %z')\n"
                                               "    h=${2#?}; m=${h#??}; h=${h%??}\n"
                                               "    offset=$(( (1$h - 100) * 3600 + (1$m - 100) * 60 ))\n"
                                               "    case $2 in -*) offset=$((-offset)) ;; esac\n"
                                               "    now=$(($1 + offset))\n")
                              : QStringLiteral("    now=$(date +%s)\n");
    // Unless run with --now, the script computes the latest occurrence at or before now (the start
    // itself for a single run). It runs only when that occurrence is later than the last one it
    // ran for, the larger of createdAt and the mark file's value. It writes the occurrence to the
    // mark file before running, so a second firing in the same period exits. In the offset lines,
    // prefixing 1 and subtracting 100 keeps a value such as 08 from being read as octal. The state
    // goes to a .new file that is then moved into place.
    return QStringLiteral(
               "#!/bin/sh\n"
               "# Tessaline task %1, written by Tessaline: a change of the task rewrites it.\n"
               "# %2\n"
               "batch=%3\n"
               "mark=%4\n"
               "state=%5\n"
               "log=%6\n"
               "if [ \"${1-}\" != --now ]; then\n"
               "%7"
               "    start=%8 period=%9 last=%10\n"
               "    [ \"$now\" -ge \"$start\" ] || exit 0\n"
               "    due=$start\n"
               "    [ \"$period\" -gt 0 ] && due=$((start + (now - start) / period * period))\n"
               "    # A single run missed by a day or more is not made up (cron would fire its line a year "
               "later).\n"
               "    [ \"$period\" -gt 0 ] || [ $((now - start)) -lt 86400 ] || exit 0\n"
               "    [ -f \"$mark\" ] && read -r ran <\"$mark\" && [ \"$ran\" -gt \"$last\" ] 2>/dev/null && "
               "last=$ran\n"
               "    [ \"$due\" -gt \"$last\" ] || exit 0\n"
               "    echo \"$due\" >\"$mark\"\n"
               "fi\n"
               "started=$(date '+%Y-%m-%dT%H:%M:%S')\n"
               "if [ -x \"$batch\" ]; then \"$batch\"; else /bin/sh \"$batch\"; fi >\"$log\" 2>&1\n"
               "code=$?\n"
               "printf 'Started=%s\\nFinished=%s\\nExitCode=%s\\n' \"$started\" \"$(date "
               "'+%Y-%m-%dT%H:%M:%S')\" \"$code\" >\"$state.new\" && mv -f \"$state.new\" \"$state\"\n"
               "exit \"$code\"\n")
        // One pass, so that a path holding "%8" is never taken for a place holder.
        .arg(task.Id, task.ScheduleText(), ShellQuote(task.BatchFile), ShellQuote(markFile),
             ShellQuote(stateFile), ShellQuote(logFile), clock,
             QString::number(TaskClockSeconds(task, task.Start)),
             QString::number(task.Repetition.Minutes() * 60), QString::number(createdAt));
}

QString BatchLogFile(const QString &batchFile) {
    QFile file(batchFile);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // A batch file is a line or two; a large file is not one.
    const QString text = QString::fromUtf8(file.read(64 * 1024));
    // A quoted value may hold a single quote written as '\'' , the shell's way of putting a quote
    // inside single quotes.
    static const QRegularExpression quoted(QStringLiteral("'logfile=((?:[^']|'\\\\'')*)'"));
    // An unquoted value must start the text or follow whitespace, and ends at whitespace or a
    // quote.
    static const QRegularExpression plain(QStringLiteral("(?:^|\\s)logfile=([^\\s'\"]+)"));
    // The quoted form is tried first, so a file holding both forms gives the quoted value.
    if (const QRegularExpressionMatch match = quoted.match(text); match.hasMatch())
        return match.captured(1).replace(QStringLiteral("'\\''"), QStringLiteral("'"));
    if (const QRegularExpressionMatch match = plain.match(text); match.hasMatch())
        return match.captured(1);
    return QString();
}

std::optional<TTaskRunResult> ReadTaskRunResult(const QString &stateFile) {
    QFile file(stateFile);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    TTaskRunResult result;
    bool hasCode = false;
    // Lines without "=" are skipped; the key ends at the first "=", and trimming the value also
    // drops a trailing carriage return.
    for (const QByteArray &line : file.readAll().split('\n')) {
        const int equals = line.indexOf('=');
        if (equals < 0)
            continue;
        const QByteArray key = line.left(equals);
        const QString value = QString::fromUtf8(line.mid(equals + 1)).trimmed();
        if (key == "Started")
            result.Started = QDateTime::fromString(value, StateTimeFormat);
        else if (key == "Finished")
            result.Finished = QDateTime::fromString(value, StateTimeFormat);
        else if (key == "ExitCode")
            result.ExitCode = value.toInt(&hasCode);
    }
    // Only the exit code decides: a file without a readable one counts as no result, even when it
    // holds both times.
    if (!hasCode)
        return std::nullopt;
    return result;
}

} // namespace tessaline
