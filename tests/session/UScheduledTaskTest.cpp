/*
 * Tests the scheduling pieces. TTaskRepetition parses three duration forms, prints them back in
 * canonical form and sorts them into a kind and a count. TScheduledTask finds the first run after
 * a given time and names the first invalid field. TaskIdOf turns a task name into a key.
 * TaskRunScript writes a shell script that decides, at each call, whether a run is due, then runs
 * the batch file and records its result. The script tests run it with /bin/sh, with a fake date(1)
 * first on PATH so the current time and UTC offset are chosen by the test. BatchLogFile reads a
 * log path back out of a batch file.
 */
#include "session/UScheduledTask.h"

#include "SchedulingTestSupport.h"
#include "base/UException.h"
#include "session/ULogonBatchFileCreator.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>

using namespace tessaline;
using namespace tessaline::test;

namespace {

using TKind = TTaskRepetition::TKind;

// Each accepted form, its minutes and its canonical text.
TEST(TaskRepetition, ParsesTheThreeDurationForms) {
    // The kind depends on the minutes. No text means Once. A whole number of hours under a day is
    // EveryHours, exactly 1440 minutes is Daily, and whole days above one are EveryDays. Anything
    // else is EveryMinutes, counted in minutes, so 90 minutes prints as "PT1H30M" but has the
    // count 90.
    const struct {
        const char *text;
        qint64 minutes;
        const char *canonical;
        TKind kind;
        int count;
    } cases[] = {
        {"", 0, "", TKind::Once, 1},
        {"PT5M", 5, "PT5M", TKind::EveryMinutes, 5},
        {"PT1M", 1, "PT1M", TKind::EveryMinutes, 1},
        {"PT90M", 90, "PT1H30M", TKind::EveryMinutes, 90},
        {"PT2H0M", 120, "PT2H0M", TKind::EveryHours, 2},
        {"PT1H30M", 90, "PT1H30M", TKind::EveryMinutes, 90},
        {"PT24H0M", 1440, "P1DT0H0M", TKind::Daily, 1},
        {"P1DT0H0M", 1440, "P1DT0H0M", TKind::Daily, 1},
        {"P3DT0H0M", 3 * 1440, "P3DT0H0M", TKind::EveryDays, 3},
        {"P1DT2H3M", 1440 + 123, "P1DT2H3M", TKind::EveryMinutes, 1440 + 123},
        {"P0DT0H7M", 7, "PT7M", TKind::EveryMinutes, 7},
        {"P999DT0H0M", 999 * 1440, "P999DT0H0M", TKind::EveryDays, 999},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const TTaskRepetition repetition = TTaskRepetition::Parse(QString::fromLatin1(c.text));
        EXPECT_EQ(repetition.Minutes(), c.minutes);
        EXPECT_EQ(repetition.Iso(), QString::fromLatin1(c.canonical));
        EXPECT_EQ(repetition.Kind(), c.kind);
        EXPECT_EQ(repetition.Count(), c.count);
        // Parsing the canonical text, and rebuilding from kind and count, must both give the same
        // repetition back.
        EXPECT_EQ(TTaskRepetition::Parse(repetition.Iso()), repetition);
        EXPECT_EQ(TTaskRepetition::Of(repetition.Kind(), repetition.Count()), repetition);
    }
}

TEST(TaskRepetition, RefusesEveryOtherTextWithItsReason) {
    // Each part must be present with uppercase letters, with no whitespace, sign, fraction or
    // year. "P1D" and "PT2H" lack their minutes, so they are refused.
    const QString form =
        QStringLiteral("Expected P<days>DT<hours>H<minutes>M, PT<hours>H<minutes>M or PT<minutes>M.");
    const struct {
        const char *text;
        QString message;
    } cases[] = {
        {"PT5m", QStringLiteral("Not a repetition interval: \"PT5m\". ") + form},
        {"P1D", QStringLiteral("Not a repetition interval: \"P1D\". ") + form},
        {"PT2H", QStringLiteral("Not a repetition interval: \"PT2H\". ") + form},
        {"PT", QStringLiteral("Not a repetition interval: \"PT\". ") + form},
        {"5", QStringLiteral("Not a repetition interval: \"5\". ") + form},
        {" PT5M", QStringLiteral("Not a repetition interval: \" PT5M\". ") + form},
        {"PT5M\n", QStringLiteral("Not a repetition interval: \"PT5M\n\". ") + form},
        {"PT-5M", QStringLiteral("Not a repetition interval: \"PT-5M\". ") + form},
        {"PT1.5H", QStringLiteral("Not a repetition interval: \"PT1.5H\". ") + form},
        {"P1Y", QStringLiteral("Not a repetition interval: \"P1Y\". ") + form},
        {"PT123456M", QStringLiteral("Not a repetition interval: \"PT123456M\". ") + form},
        {"PT0M", QStringLiteral("A repetition interval must be longer than zero: \"PT0M\".")},
        {"P0DT0H0M", QStringLiteral("A repetition interval must be longer than zero: \"P0DT0H0M\".")},
        {"P1000DT0H0M", QStringLiteral("A repetition interval must not exceed 999 days: \"P1000DT0H0M\".")},
        {"PT99999H0M", QStringLiteral("A repetition interval must not exceed 999 days: \"PT99999H0M\".")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MessageOf([&] { TTaskRepetition::Parse(QString::fromLatin1(c.text)); }), c.message);
}

// The date and time are read on the local wall clock. The cases that depend on daylight saving
// create a TLocalZone for Berlin first.
QDateTime Local(int year, int month, int day, int hour, int minute, int second = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

// In Berlin daylight-saving time starts on 2026-03-29 at 02:00 and ends on 2026-10-25 at 03:00.
TEST(ScheduledTask, NextRunIsTheFirstRunAfterNow) {
    const TLocalZone berlin("Europe/Berlin");
    const struct {
        const char *what;
        QDateTime start;
        const char *repetition;
        QDateTime now;
        QDateTime next;
    } cases[] = {
        {"a start ahead", Local(2026, 12, 13, 10, 3), "PT5M", Local(2026, 12, 13, 9, 0),
         Local(2026, 12, 13, 10, 3)},
        {"once, ahead", Local(2026, 12, 13, 10, 3), "", Local(2026, 12, 13, 10, 2, 59),
         Local(2026, 12, 13, 10, 3)},
        {"once, past", Local(2026, 12, 13, 10, 3), "", Local(2026, 12, 13, 10, 3), QDateTime()},
        {"between runs", Local(2026, 12, 13, 10, 3), "PT5M", Local(2026, 12, 13, 10, 7, 30),
         Local(2026, 12, 13, 10, 8)},
        {"on a run", Local(2026, 12, 13, 10, 3), "PT5M", Local(2026, 12, 13, 10, 8),
         Local(2026, 12, 13, 10, 13)},
        {"not dividing the hour", Local(2026, 12, 13, 10, 3), "PT7M", Local(2026, 12, 13, 11, 0),
         Local(2026, 12, 13, 11, 6)},
        {"every 3 days", Local(2026, 12, 1, 10, 0), "P3DT0H0M", Local(2026, 12, 5, 9, 0),
         Local(2026, 12, 7, 10, 0)},
        {"over a year's end", Local(2026, 12, 30, 23, 30), "P2DT0H0M", Local(2026, 12, 31, 0, 0),
         Local(2027, 1, 1, 23, 30)},
        {"daily keeps its hour into summer time", Local(2026, 3, 28, 10, 0), "P1DT0H0M",
         Local(2026, 3, 28, 11, 0), Local(2026, 3, 29, 10, 0)},
        {"daily keeps its hour into winter time", Local(2026, 10, 24, 10, 0), "P1DT0H0M",
         Local(2026, 10, 24, 11, 0), Local(2026, 10, 25, 10, 0)},
        // 00:00 CET is 23:00 UTC; two hours later it is 03:00 CEST.
        {"hours count real time", Local(2026, 3, 29, 0, 0), "PT2H0M", Local(2026, 3, 29, 1, 30),
         Local(2026, 3, 29, 3, 0)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TScheduledTask task;
        task.Start = c.start;
        task.Repetition = TTaskRepetition::Parse(QString::fromLatin1(c.repetition));
        const QDateTime next = task.NextRunAfter(c.now);
        // A single run in the past has no next run, so only validity is compared there. Other
        // times are compared as epoch seconds, so the zone a QDateTime carries does not matter.
        EXPECT_EQ(next.isValid(), c.next.isValid());
        if (c.next.isValid())
            EXPECT_EQ(next.toSecsSinceEpoch(), c.next.toSecsSinceEpoch())
                << next.toString(Qt::ISODate).toStdString();
    }
}

TEST(ScheduledTask, ValidateNamesTheFirstProblem) {
    const QString folder = NewTempFolder(QStringLiteral("validate"));
    const QString batch = WriteExitBatch(folder, 0);
    const auto task = [&](const QString &name, const QString &file, const QDateTime &start) {
        TScheduledTask t;
        t.Name = name;
        t.BatchFile = file;
        t.Start = start;
        return t.Validate();
    };
    const QDateTime start = Local(2026, 12, 13, 10, 3);
    EXPECT_EQ(task(QStringLiteral("Nightly"), batch, start), QString());
    // Quotes, ";" and "%" are just characters of a name: it reaches no command line.
    EXPECT_EQ(task(QStringLiteral("it's; 100% \"fine\" $(x)"), batch, start), QString());
    // A name of only spaces counts as no name.
    EXPECT_EQ(task(QStringLiteral("  "), batch, start), QStringLiteral("The task has no name."));
    EXPECT_EQ(task(QStringLiteral("two\nlines"), batch, start),
              QStringLiteral("A task name cannot hold line breaks or other control characters."));
    EXPECT_EQ(task(QStringLiteral("cr\rhere"), batch, start),
              QStringLiteral("A task name cannot hold line breaks or other control characters."));
    EXPECT_EQ(task(QStringLiteral("n"), QString(), start), QStringLiteral("The task has no batch file."));
    EXPECT_EQ(task(QStringLiteral("n"), QStringLiteral("job.sh"), start),
              QStringLiteral("The batch file must be given with its full path: job.sh"));
    EXPECT_EQ(task(QStringLiteral("n"), folder + QStringLiteral("/missing.sh"), start),
              QStringLiteral("The batch file does not exist: ") + folder + QStringLiteral("/missing.sh"));
    // This path also does not exist, yet the control-character message wins, so that check comes
    // before the existence check.
    EXPECT_EQ(task(QStringLiteral("n"), folder + QStringLiteral("/a\nb.sh"), start),
              QStringLiteral("A batch file path cannot hold line breaks or other control characters."));
    EXPECT_EQ(task(QStringLiteral("n"), batch, QDateTime()), QStringLiteral("The task has no start time."));
}

TEST(ScheduledTask, KeysAreMadeOfTheNameInSafeCharacters) {
    const struct {
        const char *name;
        const char *id;
    } cases[] = {
        {"Nightly shop", "nightly-shop"},
        {"  --Copy #2 (orders) ", "copy-2-orders"},
        {"a'; rm -rf ~ %x", "a-rm-rf-x"},
        {"Überweisungen", "berweisungen"},
        {"日本", "task"},
        {"", "task"},
        {"abcdefghijklmnopqrstuvwxyz abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrstuvwxyz-abcdefghijklm"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TaskIdOf(QString::fromUtf8(c.name)), QString::fromLatin1(c.id)) << c.name;
}

// The run script, run by sh with a date(1) that tells the time the test chooses.
class TaskRunScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = NewTempFolder(QStringLiteral("runscript"));
        QDir().mkpath(m_folder + QStringLiteral("/bin"));
        // The fake date answers "+%s" with FAKE_NOW and "+%s %z" with FAKE_NOW and FAKE_ZONE. Any
        // other format goes to the real date.
        WriteFileBytes(m_folder + QStringLiteral("/bin/date"), "#!/bin/sh\n"
                                                               "case \"$1\" in\n"
                                                               "+%s) echo \"$FAKE_NOW\" ;;\n"
                                                               "'+%s %z') echo \"$FAKE_NOW $FAKE_ZONE\" ;;\n"
                                                               "*) exec /bin/date \"$@\" ;;\n"
                                                               "esac\n");
        // The fake date must be executable to be found on PATH ahead of /bin/date.
        QFile(m_folder + QStringLiteral("/bin/date"))
            .setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        m_task.Id = QStringLiteral("job");
        // The batch file exits with 3, and its name holds a quote and a space, so the script must
        // quote the path to run it.
        m_task.BatchFile = WriteExitBatch(m_folder, 3, QStringLiteral("it's a job.sh"));
    }

    // createdAt is the epoch second the script counts as its creation. Occurrences before it are
    // not run.
    void WriteScript(qint64 createdAt) {
        WriteFileBytes(
            Script(),
            TaskRunScript(m_task, createdAt, File("job.due"), File("job.state"), File("job.log")).toUtf8());
    }

    // Runs the script at the epoch second now with the UTC offset zone; the exit code.
    int RunAt(qint64 now, const char *zone = "+0000", const QStringList &arguments = {}) {
        // The fake bin folder goes in front of PATH, so the script's date calls reach the fake
        // one.
        QProcess sh;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PATH"),
                           m_folder + QStringLiteral("/bin:") + environment.value("PATH"));
        environment.insert(QStringLiteral("FAKE_NOW"), QString::number(now));
        environment.insert(QStringLiteral("FAKE_ZONE"), QString::fromLatin1(zone));
        sh.setProcessEnvironment(environment);
        sh.start(QStringLiteral("/bin/sh"), QStringList{Script()} + arguments);
        EXPECT_TRUE(sh.waitForFinished(10000));
        // Any text on standard error fails the test, so the script must run silently apart from
        // the job's own output.
        EXPECT_EQ(sh.readAllStandardError(), QByteArray());
        return sh.exitCode();
    }

    // The tests read the number of lines in runs.txt as the number of times the batch file has
    // run.
    int Runs() const { return int(ReadBytes(m_folder + QStringLiteral("/runs.txt")).count('\n')); }
    QString File(const char *name) const { return m_folder + u'/' + QLatin1String(name); }
    QString Script() const { return File("job.sh"); }

    QString m_folder;
    TScheduledTask m_task;
};

TEST_F(TaskRunScriptTest, RunsExactlyOnceForEachOccurrenceFromTheStart) {
    const qint64 start = 1800000000; // a whole minute
    m_task.Start = QDateTime::fromSecsSinceEpoch(start);
    m_task.Repetition = TTaskRepetition::Parse(QStringLiteral("PT7M"));
    // The script is made 10 minutes before the start, so the first occurrence already counts.
    WriteScript(start - 600);
    const struct {
        qint64 now;
        int runs;
    } steps[] = {
        {start - 60, 0},         // before the start
        {start, 1},              // the first run
        {start + 30, 1},         // the same minute again
        {start + 6 * 60, 1},     // a minute the entry fires that is no run of the task
        {start + 7 * 60 + 5, 2}, // late by a few seconds is still that run
        {start + 30 * 60, 3},    // runs missed while off: one run for them
        {start + 30 * 60 + 10, 3},
        {start + 35 * 60, 4},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.now - start);
        RunAt(step.now);
        EXPECT_EQ(Runs(), step.runs);
    }
}

TEST_F(TaskRunScriptTest, OnceRunsAtItsMinuteOnly) {
    const qint64 start = 1800000000;
    m_task.Start = QDateTime::fromSecsSinceEpoch(start);
    WriteScript(start - 600);
    RunAt(start - 1);
    EXPECT_EQ(Runs(), 0);
    RunAt(start + 5);
    EXPECT_EQ(Runs(), 1);
    // A crontab line for one date fires again a year later.
    RunAt(start + 365 * 86400);
    EXPECT_EQ(Runs(), 1);
}

TEST_F(TaskRunScriptTest, ASingleRunMissedByADayIsNotMadeUp) {
    const qint64 start = 1800000000;
    m_task.Start = QDateTime::fromSecsSinceEpoch(start);
    WriteScript(start - 600);
    // A year late, the single run is dropped, and nothing is recorded that would block a later
    // call.
    RunAt(start + 365 * 86400);
    EXPECT_EQ(Runs(), 0);
    // Within the day, as systemd's Persistent catches it up after a boot.
    RunAt(start + 3 * 3600);
    EXPECT_EQ(Runs(), 1);
}

TEST_F(TaskRunScriptTest, ATaskMadeAfterItsStartWaitsForItsNextRun) {
    const qint64 start = 1800000000;
    m_task.Start = QDateTime::fromSecsSinceEpoch(start);
    m_task.Repetition = TTaskRepetition::Parse(QStringLiteral("PT5M"));
    // The script is made one second after the run due at 60 minutes, so that run is skipped and
    // the first run is the one at 65 minutes.
    WriteScript(start + 60 * 60 + 1);
    RunAt(start + 60 * 60 + 30);
    EXPECT_EQ(Runs(), 0);
    RunAt(start + 65 * 60);
    EXPECT_EQ(Runs(), 1);
}

// Whole days count on the wall clock, whatever the offset that date(1) reports.
TEST_F(TaskRunScriptTest, DaysFollowTheWallClockInEveryOffset) {
    const TLocalZone berlin("Europe/Berlin");
    m_task.Start = Local(2026, 6, 1, 10, 0);
    m_task.Repetition = TTaskRepetition::Parse(QStringLiteral("P2DT0H0M"));
    // wall is the start on the script's own clock. Running at wall minus the zone's offset puts
    // the local time exactly at the start in each zone.
    const qint64 wall = TaskClockSeconds(m_task, m_task.Start);
    const struct {
        const char *zone;
        qint64 offset;
    } zones[] = {{"+0000", 0},      {"+0200", 7200},  {"-0800", -28800}, {"+0530", 19800},
                 {"-0930", -34200}, {"+1245", 45900}, {"+0900", 32400}};
    for (const auto &zone : zones) {
        SCOPED_TRACE(zone.zone);
        // runs.txt is removed here and job.due at the end of the loop, so each zone starts with no
        // runs and no due record.
        QFile::remove(File("runs.txt"));
        WriteScript(wall - 3600);
        RunAt(wall - zone.offset - 60, zone.zone);
        EXPECT_EQ(Runs(), 0);
        RunAt(wall - zone.offset, zone.zone);
        EXPECT_EQ(Runs(), 1);
        // One day later is no run of a task every two days. Two days and 59 seconds later is still
        // within the run's minute.
        RunAt(wall - zone.offset + 86400, zone.zone);
        EXPECT_EQ(Runs(), 1);
        RunAt(wall - zone.offset + 2 * 86400 + 59, zone.zone);
        EXPECT_EQ(Runs(), 2);
        QFile::remove(File("job.due"));
    }
}

TEST_F(TaskRunScriptTest, RecordsTheExitCodeAndOutputOfEveryRun) {
    const qint64 start = 1800000000;
    m_task.Start = QDateTime::fromSecsSinceEpoch(start);
    m_task.Repetition = TTaskRepetition::Parse(QStringLiteral("PT5M"));
    WriteScript(start - 600);
    // Before any run, the state file gives no result.
    EXPECT_FALSE(ReadTaskRunResult(File("job.state")));

    // "--now" runs before the start too, and leaves the schedule's count alone.
    EXPECT_EQ(RunAt(start - 3600, "+0000", {QStringLiteral("--now")}), 3);
    EXPECT_EQ(Runs(), 1);
    EXPECT_FALSE(QFile::exists(File("job.due")));
    const std::optional<TTaskRunResult> result = ReadTaskRunResult(File("job.state"));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->ExitCode, 3);
    EXPECT_TRUE(result->Started.isValid());
    EXPECT_GE(result->Finished, result->Started);
    // The job's standard output goes to the log file given to TaskRunScript.
    EXPECT_EQ(ReadBytes(File("job.log")), QByteArray("output of the job\n"));

    // A scheduled run at the start still happens after the earlier "--now" run.
    EXPECT_EQ(RunAt(start), 3);
    EXPECT_EQ(Runs(), 2);
}

TEST(TaskRunResult, AStateFileWithoutAnExitCodeIsNoResult) {
    const QString folder = NewTempFolder(QStringLiteral("state"));
    // A Started line without an ExitCode line is not a result, and neither is a missing file.
    WriteFileBytes(folder + QStringLiteral("/a.state"), "Started=2026-12-13T10:03:00\nFinished=x\n");
    EXPECT_FALSE(ReadTaskRunResult(folder + QStringLiteral("/a.state")));
    EXPECT_FALSE(ReadTaskRunResult(folder + QStringLiteral("/missing.state")));
}

// The properties window shows the conversion's log that the batch file names.
TEST(BatchLogFile, ReadsTheLogFileBackFromTheBatchFile) {
    const QString folder = NewTempFolder(QStringLiteral("batchlog"));
    // The log path holds an apostrophe, double quotes and "$HOME", and must come back unchanged
    // from the quoted batch text.
    const QString written = folder + QStringLiteral("/it's a \"log\" $HOME.log");
    WriteFileBytes(folder + QStringLiteral("/made.sh"),
                   ShellBatchText(QStringLiteral("/usr/bin/tessaline"), QStringLiteral("session"),
                                  QStringLiteral("/jobs/a'b.uld"), written)
                       .toUtf8());
    EXPECT_EQ(BatchLogFile(folder + QStringLiteral("/made.sh")), written);
    WriteFileBytes(folder + QStringLiteral("/hand.sh"),
                   "#!/bin/sh\ntessaline session=/jobs/a.uld logfile=/logs/a.log\n");
    EXPECT_EQ(BatchLogFile(folder + QStringLiteral("/hand.sh")), QStringLiteral("/logs/a.log"));
    WriteFileBytes(folder + QStringLiteral("/other.sh"), "#!/bin/sh\nexit 3\n");
    // A batch file without a logfile= argument, and a missing file, both give an empty path.
    EXPECT_EQ(BatchLogFile(folder + QStringLiteral("/other.sh")), QString());
    EXPECT_EQ(BatchLogFile(folder + QStringLiteral("/missing.sh")), QString());
}

} // namespace
