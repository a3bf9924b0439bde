/*
 * Keeps scheduled tasks as lines of the user's crontab. Each operation reads the whole table
 * through the crontab command, rewrites only the lines that carry the task's key, and writes the
 * whole text back. The free functions are pure text transforms on the crontab bytes. The scheduler
 * class adds only running the command and the error messages. A disabled task is its own line
 * commented out, so enabling it later restores the same line.
 */
#include "session/UCronTaskScheduler.h"

#include "base/UException.h"
#include "session/ULogonBatchFileCreator.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace tessaline {

namespace {

// A key counts only when it follows the last occurrence of this marker in a line.
const QByteArray Marker = " # tessaline-task:";

QString Tr(const char *text) {
    return QCoreApplication::translate("TCronTaskScheduler", text);
}

// The task key a crontab line carries, or empty when the line is not one of ours.
QString LineTaskId(const QByteArray &line) {
    const qsizetype at = line.lastIndexOf(Marker);
    if (at < 0)
        return QString();
    // The anchored pattern must match the whole rest of the line. "…task:abc-1" gives "abc-1",
    // while "…task:abc-1 " or "…task:Abc" give an empty key, so the line is treated as foreign.
    static const QRegularExpression key(QRegularExpression::anchoredPattern(QStringLiteral("[a-z0-9-]+")));
    const QString id = QString::fromLatin1(line.mid(at + Marker.size()));
    return key.match(id).hasMatch() ? id : QString();
}

bool LineEnabled(const QByteArray &line) {
    // Leading blanks are ignored, so "  #0 5 * * *" counts as disabled.
    return !line.trimmed().startsWith('#');
}

QByteArray Disabled(const QByteArray &line) {
    // A line that is already disabled is returned unchanged, so it never gains a second "#".
    return LineEnabled(line) ? '#' + line : line;
}

QByteArray Enabled(const QByteArray &line) {
    QByteArray result = line;
    // The first "#" is always the leading one after the blanks. It is removed repeatedly, so "##x"
    // becomes "x".
    while (!LineEnabled(result))
        result.remove(result.indexOf('#'), 1);
    return result;
}

// The crontab as lines, each without its line break; the text's last line break starts no line.
QList<QByteArray> Lines(const QByteArray &table) {
    // An empty table splits into one empty line, which is dropped, leaving no lines. Both "a\nb\n"
    // and "a\nb" give ["a", "b"].
    QList<QByteArray> lines = table.split('\n');
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// crontab refuses a last line without a line break.
QByteArray Joined(const QList<QByteArray> &lines) {
    QByteArray table;
    for (const QByteArray &line : lines)
        table += line + '\n';
    return table;
}

QByteArray Edited(const QByteArray &table, const QString &id,
                  const std::function<std::optional<QByteArray>(const QByteArray &)> &edit) {
    QList<QByteArray> lines;
    bool found = false;
    // Every line with the key goes through edit, duplicates included, and a nullopt result drops
    // that line.
    for (const QByteArray &line : Lines(table)) {
        if (LineTaskId(line) != id) {
            lines << line;
            continue;
        }
        found = true;
        if (const std::optional<QByteArray> edited = edit(line))
            lines << *edited;
    }
    if (!found)
        throw Exception(Tr("The task %1 has no line in the crontab.").arg(id));
    // Nothing changed: the text stays as it was, even a last line without its line break.
    const QByteArray result = Joined(lines);
    // The comparison is made against the original normalised the same way. An unchanged table then
    // comes back byte-for-byte, which lets SetEntryEnabled skip the write.
    return result == Joined(Lines(table)) ? table : result;
}

} // namespace

TCronTaskScheduler::TCronTaskScheduler(const QString &taskFolder, const QStringList &crontabCommand)
    : TTaskScheduler(taskFolder), m_crontabCommand(crontabCommand) {}

QByteArray TCronTaskScheduler::ReadTable() const {
    const TCommandResult result = RunCommand(m_crontabCommand, {QStringLiteral("-l")});
    // Started being false means the program itself could not be run, as opposed to running and
    // failing.
    if (!result.Started)
        throw Exception(
            Tr("Cannot run %1: %2. Scheduled tasks need the crontab program (Debian package cron) "
               "or a systemd user session.")
                .arg(m_crontabCommand.value(0), QString::fromLocal8Bit(result.Errors).trimmed()));
    if (result.ExitCode == 0)
        return result.Output;
    // "no crontab for <user>": the user has none yet.
    if (result.ExitCode == 1 && result.Errors.startsWith("no crontab for"))
        return QByteArray();
    throw Exception(Tr("Cannot read the crontab (%1 -l): %2")
                        .arg(m_crontabCommand.join(u' '), QString::fromLocal8Bit(result.Errors).trimmed()));
}

void TCronTaskScheduler::WriteTable(const QByteArray &table) const {
    // With the argument "-", crontab reads the new table from standard input, and it replaces the
    // whole crontab.
    const TCommandResult result = RunCommand(m_crontabCommand, {QStringLiteral("-")}, table);
    if (result.ExitCode != 0)
        throw Exception(
            Tr("Cannot write the crontab (%1 -): %2")
                .arg(m_crontabCommand.join(u' '), QString::fromLocal8Bit(result.Errors).trimmed()));
}

QMap<QString, bool> TCronTaskScheduler::Entries() const {
    return CronTaskEntries(ReadTable());
}

void TCronTaskScheduler::WriteEntry(const TScheduledTask &task, const QString &scriptFile) {
    const QByteArray line = CronTaskLine(task, scriptFile);
    WriteTable(CronWithTaskLine(ReadTable(), task.Id, line, task.Enabled));
}

void TCronTaskScheduler::SetEntryEnabled(const QString &id, bool enabled) {
    const QByteArray table = ReadTable();
    const QByteArray edited = CronWithTaskEnabled(table, id, enabled);
    // Nothing is written when the task already has the requested state.
    if (edited != table)
        WriteTable(edited);
}

void TCronTaskScheduler::RemoveEntry(const QString &id) {
    WriteTable(CronWithoutTask(ReadTable(), id));
}

QString CronTimeFields(const TTaskCalendar &calendar) {
    const QDateTime &start = calendar.Start;
    const int minute = start.time().minute();
    const int hour = start.time().hour();
    switch (calendar.Kind) {
    case TTaskCalendar::TKind::Once:
        // Once pins minute, hour, day and month, with any weekday.
        return QStringLiteral("%1 %2 %3 %4 *")
            .arg(minute)
            .arg(hour)
            .arg(start.date().day())
            .arg(start.date().month());
    case TTaskCalendar::TKind::Daily:
        return QStringLiteral("%1 %2 * * *").arg(minute).arg(hour);
    case TTaskCalendar::TKind::MinuteStep:
        // The start is the minute modulo the step, so runs land on the start minute. For example,
        // 10:07 with step 5 gives "2-59/5", which runs at :02, :07, :12 and so on.
        return QStringLiteral("%1-59/%2 * * * *").arg(minute % calendar.Step).arg(calendar.Step);
    case TTaskCalendar::TKind::Hourly:
        return QStringLiteral("%1 * * * *").arg(minute);
    case TTaskCalendar::TKind::EveryMinute:
        break;
    }
    return QStringLiteral("* * * * *");
}

QByteArray CronTaskLine(const TScheduledTask &task, const QString &scriptFile) {
    for (const QChar c : scriptFile)
        if (c == u'%' || c.category() == QChar::Other_Control)
            throw Exception(Tr("The task folder cannot be used with cron, as its path holds \"%\" or a "
                               "control character: %1")
                                .arg(scriptFile));
    // The time fields and quoted path are UTF-8, and the marker and Latin-1 key are appended as
    // raw bytes, so LineTaskId can find them.
    return (CronTimeFields(TTaskCalendar::Of(task)) + QStringLiteral(" /bin/sh ") + ShellQuote(scriptFile))
               .toUtf8() +
           Marker + task.Id.toLatin1();
}

QMap<QString, bool> CronTaskEntries(const QByteArray &table) {
    QMap<QString, bool> entries;
    for (const QByteArray &line : Lines(table)) {
        const QString id = LineTaskId(line);
        if (!id.isEmpty())
            entries.insert(id, LineEnabled(line));
    }
    return entries;
}

QByteArray CronWithTaskLine(const QByteArray &table, const QString &id, const QByteArray &line,
                            bool enabled) {
    const QByteArray written = enabled ? line : Disabled(line);
    // An existing key has every one of its lines replaced. A new key is appended, and Joined ends
    // the table with a line break.
    if (CronTaskEntries(table).contains(id))
        return Edited(table, id, [&written](const QByteArray &) { return written; });
    return Joined(Lines(table) << written);
}

QByteArray CronWithTaskEnabled(const QByteArray &table, const QString &id, bool enabled) {
    return Edited(table, id,
                  [enabled](const QByteArray &line) { return enabled ? Enabled(line) : Disabled(line); });
}

QByteArray CronWithoutTask(const QByteArray &table, const QString &id) {
    // Every line carrying the key is removed. A key with no line throws from Edited.
    return Edited(table, id, [](const QByteArray &) { return std::nullopt; });
}

} // namespace tessaline
