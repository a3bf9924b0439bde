/*
 * Tests the Linux task schedulers at two levels. The free functions turn a TScheduledTask into
 * cron time fields, systemd calendar text, crontab lines and unit files. TCronTaskScheduler and
 * TSystemdTaskScheduler write these into a crontab or a unit folder and run a command to apply
 * them. The crontab editing functions take and return the whole table as bytes, so the tests
 * compare exact bytes to show that only the task's own line changes. Scheduler tests point at
 * temporary folders and at commands given to the constructor, and they check both the files left
 * behind and the order of the calls.
 */
#include "session/UCronTaskScheduler.h"

#include "SchedulingTestSupport.h"
#include "base/UException.h"
#include "session/USystemdTaskScheduler.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <QDir>
#include <QProcess>

using namespace tessaline;
using namespace tessaline::test;

namespace {

// Builds a QDateTime in local time with zero seconds.
QDateTime Local(int year, int month, int day, int hour, int minute) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

// Every task built here has the id nightly, which is the key its crontab line is tagged with. An
// empty repetition string gives a one-off task, as the first calendar case shows.
TScheduledTask TaskOf(const QDateTime &start, const char *repetition) {
    TScheduledTask task;
    task.Id = QStringLiteral("nightly");
    task.Start = start;
    task.Repetition = TTaskRepetition::Parse(QString::fromLatin1(repetition));
    return task;
}

// The times each entry fires: exactly the task's runs where the calendar can say so, else a superset
// that the run script narrows down.
TEST(TaskCalendar, CronFieldsAndSystemdCalendarForEachRepetition) {
    // Worked cases: a start at 10:17 with PT15M gives 17 mod 15 = 2, so 2-59/15 fires at :02, :17,
    // :32 and :47, and PT5M from :03 gives 3-59/5. Steps that do not divide an hour (7 minutes,
    // 1h30) or a day (P1DT2H3M) fire every minute. Whole hours fire at minute 3 of every hour, and
    // whole days fire daily at the start's time. The one-off case gives cron only month and day,
    // since cron has no year field, and gives systemd the full date.
    const struct {
        QDateTime start;
        const char *repetition;
        const char *cron;
        const char *systemd;
    } cases[] = {
        {Local(2026, 12, 13, 10, 3), "", "3 10 13 12 *", "2026-12-13 10:03:00"},
        {Local(2026, 12, 13, 22, 45), "P1DT0H0M", "45 22 * * *", "*-*-* 22:45:00"},
        {Local(2026, 12, 13, 22, 45), "P3DT0H0M", "45 22 * * *", "*-*-* 22:45:00"},
        {Local(2026, 12, 13, 10, 3), "PT5M", "3-59/5 * * * *", "*-*-* *:03/5:00"},
        {Local(2026, 12, 13, 10, 17), "PT15M", "2-59/15 * * * *", "*-*-* *:02/15:00"},
        {Local(2026, 12, 13, 10, 3), "PT1M", "* * * * *", "*-*-* *:*:00"},
        {Local(2026, 12, 13, 10, 3), "PT7M", "* * * * *", "*-*-* *:*:00"},
        {Local(2026, 12, 13, 10, 3), "PT1H30M", "* * * * *", "*-*-* *:*:00"},
        {Local(2026, 12, 13, 10, 3), "PT2H0M", "3 * * * *", "*-*-* *:03:00"},
        {Local(2026, 12, 13, 10, 3), "PT5H0M", "3 * * * *", "*-*-* *:03:00"},
        {Local(2026, 12, 13, 10, 3), "P1DT2H3M", "* * * * *", "*-*-* *:*:00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.repetition);
        const TTaskCalendar calendar = TTaskCalendar::Of(TaskOf(c.start, c.repetition));
        EXPECT_EQ(CronTimeFields(calendar), QString::fromLatin1(c.cron));
        EXPECT_EQ(SystemdCalendar(calendar), QString::fromLatin1(c.systemd));
    }
}

// A user's crontab: comments, an environment line, a job with "%" and a line break missing at the end.
const QByteArray UserTable = "# m h  dom mon dow   command\n"
                             "MAILTO=\"\"\n"
                             "SHELL=/bin/bash\n"
                             "\n"
                             "  # indented comment # tessaline-task:NotOurs\n"
                             "0 3 * * * date +\\%F >>/tmp/dates # tessaline-task:Bad Key\n"
                             "@reboot /usr/bin/true\t\t";

// Runs three tables: one without a final line break, the same with one, and an empty one. kept is
// each table once a line has been appended: a missing final line break is added first, and it is
// not taken away again when the task lines are removed.
TEST(CronTable, TaskLinesAreEditedAndEveryOtherByteStays) {
    for (const QByteArray &user : {UserTable, UserTable + '\n', QByteArray()}) {
        SCOPED_TRACE(user.toStdString());
        const QByteArray kept = user.isEmpty() || user.endsWith('\n') ? user : user + '\n';
        // Neither marker in the user's table counts as a task, because one sits in an indented
        // comment and the other names a key with a space.
        EXPECT_TRUE(CronTaskEntries(user).isEmpty());

        const QByteArray a = "*/5 * * * * /bin/sh '/t/a.sh' # tessaline-task:a";
        const QByteArray b = "0 1 * * * /bin/sh '/t/b.sh' # tessaline-task:b";
        // The last argument is the enabled flag: false writes the line behind a #, and
        // CronTaskEntries reads that # back as disabled.
        const QByteArray withA = CronWithTaskLine(user, QStringLiteral("a"), a, true);
        EXPECT_EQ(withA, kept + a + '\n');
        const QByteArray both = CronWithTaskLine(withA, QStringLiteral("b"), b, false);
        EXPECT_EQ(both, kept + a + '\n' + '#' + b + '\n');
        EXPECT_EQ(CronTaskEntries(both),
                  (QMap<QString, bool>{{QStringLiteral("a"), true}, {QStringLiteral("b"), false}}));

        const QByteArray disabled = CronWithTaskEnabled(both, QStringLiteral("a"), false);
        EXPECT_EQ(disabled, kept + '#' + a + '\n' + '#' + b + '\n');
        // Disabling twice changes nothing, and enabling again gives back the exact bytes of both.
        EXPECT_EQ(CronWithTaskEnabled(disabled, QStringLiteral("a"), false), disabled);
        EXPECT_EQ(CronWithTaskEnabled(disabled, QStringLiteral("a"), true), both);

        const QByteArray a2 = "*/10 * * * * /bin/sh '/t/a.sh' # tessaline-task:a";
        // Replacing a's line keeps it in its place ahead of b rather than moving it to the end.
        EXPECT_EQ(CronWithTaskLine(both, QStringLiteral("a"), a2, true), kept + a2 + '\n' + '#' + b + '\n');

        // Removing both task lines leaves kept rather than the original user bytes. Removing a
        // task that has no line throws.
        EXPECT_EQ(CronWithoutTask(CronWithoutTask(both, QStringLiteral("a")), QStringLiteral("b")), kept);
        EXPECT_EQ(MessageOf([&] { CronWithoutTask(kept, QStringLiteral("a")); }),
                  QStringLiteral("The task a has no line in the crontab."));
    }
}

// The first line holds the marker text, but not at its end, and it stays untouched while the
// tagged line below it is removed or commented out. The user's backup line keeps its place after
// them.
TEST(CronTable, AUserLineInTheMiddleKeepsItsPlace) {
    const QByteArray table = "# tessaline-task:x is a comment of the user\n"
                             "* * * * * /bin/sh '/t/x.sh' # tessaline-task:x\n"
                             "5 5 * * * backup\n";
    EXPECT_EQ(CronWithoutTask(table, QStringLiteral("x")),
              QByteArray("# tessaline-task:x is a comment of the user\n5 5 * * * backup\n"));
    EXPECT_EQ(CronWithTaskEnabled(table, QStringLiteral("x"), false),
              QByteArray("# tessaline-task:x is a comment of the user\n#* * * * * /bin/sh '/t/x.sh' # "
                         "tessaline-task:x\n5 5 * * * backup\n"));
}

// What cron hands the shell runs the task's script and nothing else, whatever the folder is called.
TEST(CronTable, TheLineRunsOnlyTheTaskScript) {
    // The folder names hold quotes, a semicolon, both forms of command substitution, a double
    // space, a backslash, a hash and a glob star. The task name holds a quote, a command and a %.
    for (const char *name : {"plain", "it's", "a;b", "$(touch pwned)", "`touch pwned`", "two  spaces",
                             "back\\slash", "\"quoted\"", "# hash", "*"}) {
        SCOPED_TRACE(name);
        const QString folder = NewTempFolder(QStringLiteral("line")) + u'/' + QString::fromUtf8(name);
        QDir().mkpath(folder);
        TScheduledTask task = TaskOf(Local(2026, 12, 13, 10, 3), "PT5M");
        task.Name = QStringLiteral("x'; rm -rf ~ %F");
        const QString script = folder + QStringLiteral("/nightly.sh");
        WriteFileBytes(script, "echo ran \"$0\"\n");
        // The line must carry neither the name's text nor any %, since cron turns % in a command
        // into a line break.
        const QByteArray line = CronTaskLine(task, script);
        EXPECT_FALSE(line.contains("rm -rf"));
        EXPECT_FALSE(line.contains('%'));
        EXPECT_TRUE(line.endsWith(" # tessaline-task:nightly"));
        QProcess sh;
        sh.setWorkingDirectory(folder);
        // The part from /bin/sh on is the command cron gives the shell. The script echoes $0, so
        // output of ran plus the exact path shows the path reached sh as one word, and the missing
        // pwned file shows that no substitution ran.
        sh.start(QStringLiteral("/bin/sh"),
                 {QStringLiteral("-c"), QString::fromUtf8(line.mid(line.indexOf("/bin/sh")))});
        ASSERT_TRUE(sh.waitForFinished(5000));
        EXPECT_EQ(sh.readAllStandardOutput(), "ran " + script.toUtf8() + '\n');
        EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/pwned")));
    }
}

// A % in the script path cannot go into a cron command, so CronTaskLine refuses it with a message
// naming the path. A line break in the path is refused too.
TEST(CronTable, AScriptPathThatCronWouldCutIsRefused) {
    TScheduledTask task = TaskOf(Local(2026, 12, 13, 10, 3), "PT5M");
    EXPECT_EQ(MessageOf([&] { CronTaskLine(task, QStringLiteral("/home/a%b/tasks/nightly.sh")); }),
              QStringLiteral("The task folder cannot be used with cron, as its path holds \"%\" or a control "
                             "character: /home/a%b/tasks/nightly.sh"));
    EXPECT_NE(MessageOf([&] { CronTaskLine(task, QStringLiteral("/home/a\nb/nightly.sh")); }),
              QStringLiteral("no exception"));
}

TEST(SystemdUnits, TheServiceRunsTheScriptAndTheTimerItsCalendar) {
    const TScheduledTask task = TaskOf(Local(2026, 12, 13, 10, 3), "PT5M");
    EXPECT_EQ(SystemdUnitName(task.Id, QStringLiteral(".timer")), QStringLiteral("tessaline-nightly.timer"));
    // The service is oneshot and runs the script through /bin/sh with a quoted path. The timer
    // takes OnCalendar from the same calendar as the cron fields, here *:03/5 for PT5M from 10:03.
    // Persistent=true makes systemd catch up on a time it missed while the timer was inactive.
    EXPECT_EQ(SystemdServiceText(task, QStringLiteral("/home/u/.local/share/Tessaline/tasks/nightly.sh")),
              QStringLiteral("[Unit]\nDescription=Tessaline task nightly\n\n[Service]\nType=oneshot\n"
                             "ExecStart=/bin/sh \"/home/u/.local/share/Tessaline/tasks/nightly.sh\"\n"));
    EXPECT_EQ(
        SystemdTimerText(task),
        QStringLiteral("[Unit]\nDescription=Tessaline task nightly\n\n[Timer]\nOnCalendar=*-*-* *:03/5:00\n"
                       "AccuracySec=1s\nPersistent=true\n\n[Install]\nWantedBy=timers.target\n"));
}

// Each path becomes one double-quoted ExecStart word. % and $ are doubled, so systemd expands
// neither specifiers nor variables; a double quote or a backslash gets a backslash; a space, an
// apostrophe or a semicolon needs nothing inside the quotes.
TEST(SystemdUnits, ExecStartWordsNeitherSplitNorExpand) {
    const struct {
        const char *path;
        const char *word;
    } cases[] = {
        {"/a b/x.sh", "\"/a b/x.sh\""},
        {"/100%/x.sh", "\"/100%%/x.sh\""},
        {"/$HOME/x.sh", "\"/$$HOME/x.sh\""},
        {"/say \"hi\"/x.sh", "\"/say \\\"hi\\\"/x.sh\""},
        {"/back\\slash/x.sh", "\"/back\\\\slash/x.sh\""},
        {"/it's;rm/x.sh", "\"/it's;rm/x.sh\""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SystemdQuote(QString::fromLatin1(c.path)), QString::fromLatin1(c.word));
    // A control character cannot be quoted, so SystemdQuote throws instead.
    EXPECT_EQ(MessageOf([] { SystemdQuote(QStringLiteral("/a\nb")); }),
              QStringLiteral("A path for systemd cannot hold a control character: /a\nb"));
}

// The scheduler over a crontab command that keeps its table in a file.
class CronSchedulerTest : public ::testing::Test {
protected:
    // Each test gets its own folder, holding the task folder and the crontab file, and starts from
    // the user table plus a final line break.
    void SetUp() override {
        m_folder = NewTempFolder(QStringLiteral("cron"));
        m_scheduler =
            std::make_unique<TCronTaskScheduler>(m_folder + QStringLiteral("/tasks"), FakeCrontab(m_folder));
        WriteFileBytes(Table(), UserTable + '\n');
        // The id must drop the quote, semicolon and % in this name: it becomes
        // nightly-shop-100-done.
        m_task.Name = QStringLiteral("Nightly \"shop\"; 100% done");
        m_task.BatchFile = WriteExitBatch(m_folder, 4);
        // The start is an hour ahead and cut to whole minutes, so the Start that Tasks() reads
        // back compares equal to it.
        m_task.Start = QDateTime::currentDateTime().addSecs(3600);
        m_task.Start.setTime(QTime(m_task.Start.time().hour(), m_task.Start.time().minute()));
        m_task.Repetition = TTaskRepetition::Parse(QStringLiteral("PT5M"));
    }

    QString Table() const { return m_folder + QStringLiteral("/crontab"); }
    QStringList TaskFiles() const {
        return QDir(m_folder + QStringLiteral("/tasks")).entryList(QDir::Files, QDir::Name);
    }

    QString m_folder;
    std::unique_ptr<TCronTaskScheduler> m_scheduler;
    TScheduledTask m_task;
};

TEST_F(CronSchedulerTest, CreateListDisableEnableDelete) {
    const QString id = m_scheduler->Create(m_task);
    EXPECT_EQ(id, QStringLiteral("nightly-shop-100-done"));
    const QByteArray table = ReadBytes(Table());
    EXPECT_TRUE(table.startsWith(UserTable + '\n'));
    // The line is appended after the user's table, which is kept byte for byte, and ends with the
    // quoted script path and the id marker.
    EXPECT_TRUE(table.endsWith(" /bin/sh '" + m_scheduler->ScriptFile(id).toUtf8() +
                               "' # tessaline-task:nightly-shop-100-done\n"));

    QList<TScheduledTask> tasks = m_scheduler->Tasks();
    ASSERT_EQ(tasks.size(), 1);
    EXPECT_EQ(tasks[0].Id, id);
    EXPECT_EQ(tasks[0].Name, m_task.Name);
    EXPECT_EQ(tasks[0].BatchFile, m_task.BatchFile);
    EXPECT_EQ(tasks[0].Start, m_task.Start);
    EXPECT_EQ(tasks[0].Repetition, m_task.Repetition);
    EXPECT_TRUE(tasks[0].Enabled);
    // A task that has never run has no LastRun.
    EXPECT_FALSE(tasks[0].LastRun);

    // The same name again gets a key of its own.
    EXPECT_EQ(m_scheduler->Create(m_task), QStringLiteral("nightly-shop-100-done-2"));
    m_scheduler->Delete(QStringLiteral("nightly-shop-100-done-2"));

    m_scheduler->SetEnabled(id, false);
    EXPECT_FALSE(m_scheduler->Task(id)->Enabled);
    // A change of schedule keeps the task disabled.
    TScheduledTask changed = *m_scheduler->Task(id);
    changed.Repetition = TTaskRepetition::Parse(QStringLiteral("P1DT0H0M"));
    changed.Name = QStringLiteral("Daily shop");
    m_scheduler->Update(changed);
    EXPECT_FALSE(m_scheduler->Task(id)->Enabled);
    EXPECT_EQ(m_scheduler->Task(id)->Name, QStringLiteral("Daily shop"));
    // The rewritten line follows a line break and starts with # and then the daily time fields.
    EXPECT_TRUE(ReadBytes(Table()).contains("\n#" + CronTimeFields(TTaskCalendar::Of(changed)).toUtf8() +
                                            " /bin/sh"));
    m_scheduler->SetEnabled(id, true);
    EXPECT_TRUE(m_scheduler->Task(id)->Enabled);

    m_scheduler->Delete(id);
    // Deleting the last task gives back the starting table exactly and leaves no file in the task
    // folder.
    EXPECT_EQ(ReadBytes(Table()), UserTable + '\n');
    EXPECT_TRUE(m_scheduler->Tasks().isEmpty());
    EXPECT_EQ(TaskFiles(), QStringList());
}

// RunNow returns before the job has written its result, so the test waits for the state file. The
// batch exits with 4, and its output lands in the task's log file.
TEST_F(CronSchedulerTest, RunNowRecordsTheResultTheListShows) {
    const QString id = m_scheduler->Create(m_task);
    m_scheduler->RunNow(id);
    ASSERT_TRUE(WaitForFile(m_scheduler->StateFile(id)));
    const TScheduledTask task = *m_scheduler->Task(id);
    ASSERT_TRUE(task.LastRun);
    EXPECT_EQ(task.LastRun->ExitCode, 4);
    EXPECT_EQ(ReadBytes(m_scheduler->LogFile(id)), QByteArray("output of the job\n"));
}

// Two failures: a name with a line break is refused, and a refuse file makes the crontab command
// fail. The second message shows the command line, whose - argument feeds the table on standard
// input, followed by the crontab's error. After either failure the table and the task folder stay
// as they were.
TEST_F(CronSchedulerTest, AFailureLeavesTheCrontabAndTheFolderAsTheyWere) {
    m_task.Name = QStringLiteral("two\nlines");
    EXPECT_EQ(MessageOf([&] { m_scheduler->Create(m_task); }),
              QStringLiteral("A task name cannot hold line breaks or other control characters."));

    m_task.Name = QStringLiteral("Nightly");
    WriteFileBytes(m_folder + QStringLiteral("/refuse"), "");
    EXPECT_EQ(MessageOf([&] { m_scheduler->Create(m_task); }),
              QStringLiteral("Cannot write the crontab (/bin/sh ") + m_folder +
                  QStringLiteral("/fake-crontab -): crontab: permission denied"));
    EXPECT_EQ(ReadBytes(Table()), UserTable + '\n');
    EXPECT_EQ(TaskFiles(), QStringList());
}

// With no crontab program, the error names the command, the error from starting it and what to
// install.
TEST(CronScheduler, AMissingCrontabProgramIsNamedWithWhatToInstall) {
    TCronTaskScheduler scheduler(NewTempFolder(QStringLiteral("nocron")),
                                 {QStringLiteral("/nonexistent/crontab")});
    EXPECT_EQ(
        MessageOf([&] { scheduler.Tasks(); }),
        QStringLiteral("Cannot run /nonexistent/crontab: execvp: No such file or directory. Scheduled tasks "
                       "need the crontab program (Debian package cron) or a systemd user session."));
}

// With no crontab file, Tasks() lists nothing instead of failing, and Create writes a table that
// holds only the task's line.
TEST_F(CronSchedulerTest, AUserWithoutACrontabGetsOneWithTheTaskOnly) {
    QFile::remove(Table());
    EXPECT_TRUE(m_scheduler->Tasks().isEmpty());
    const QString id = m_scheduler->Create(m_task);
    EXPECT_EQ(CronTaskEntries(ReadBytes(Table())).keys(), QStringList{id});
    EXPECT_EQ(ReadBytes(Table()).count('\n'), 1);
}

// Overwriting the table drops the task's line, so Tasks() no longer lists the task and Update
// throws.
TEST_F(CronSchedulerTest, ATaskWhoseLineIsGoneIsNoLongerListedNorUpdated) {
    const QString id = m_scheduler->Create(m_task);
    WriteFileBytes(Table(), UserTable + '\n');
    EXPECT_TRUE(m_scheduler->Tasks().isEmpty());
    TScheduledTask task = m_task;
    task.Id = id;
    EXPECT_EQ(MessageOf([&] { m_scheduler->Update(task); }),
              QStringLiteral("The task nightly-shop-100-done is no longer scheduled."));
}

// The systemd scheduler over a systemctl stand-in that logs its calls and keeps the enabled timers.
TEST(SystemdScheduler, UnitsAndCallsOfEachStep) {
    // The script appends each argument list to calls, shifts off the first word, and then acts on
    // the subcommand. enable touches an on-<unit> file unless a refuse file exists, disable
    // removes that file, and is-enabled answers from it.
    const QString folder = NewTempFolder(QStringLiteral("fakesystemd"));
    WriteFileBytes(
        folder + QStringLiteral("/systemctl"),
        "#!/bin/sh\n"
        "dir=$(dirname \"$0\")\n"
        "echo \"$*\" >>\"$dir/calls\"\n"
        "shift\n"
        "case \"$1\" in\n"
        "enable) [ -f \"$dir/refuse\" ] && { echo 'Access denied' >&2; exit 1; }; touch \"$dir/on-$3\" ;;\n"
        "disable) rm -f \"$dir/on-$3\" ;;\n"
        "is-enabled) shift; for u; do if [ -f \"$dir/on-$u\" ]; then echo enabled; else echo disabled; fi; "
        "done ;;\n"
        "esac\n");
    const QString units = folder + QStringLiteral("/units");
    // The command is /bin/sh plus the script path plus --user, so every call reaches the script
    // with --user first.
    TSystemdTaskScheduler scheduler(
        folder + QStringLiteral("/tasks"), units,
        {QStringLiteral("/bin/sh"), folder + QStringLiteral("/systemctl"), QStringLiteral("--user")});
    TScheduledTask task;
    task.Name = QStringLiteral("Copy shop");
    task.BatchFile = WriteExitBatch(folder, 0);
    task.Start = Local(2030, 1, 2, 10, 3);
    task.Repetition = TTaskRepetition::Parse(QStringLiteral("PT5M"));
    const QString id = scheduler.Create(task);
    TScheduledTask made = task;
    made.Id = id;
    EXPECT_EQ(ReadBytes(units + QStringLiteral("/tessaline-copy-shop.timer")),
              SystemdTimerText(made).toUtf8());
    EXPECT_EQ(ReadBytes(units + QStringLiteral("/tessaline-copy-shop.service")),
              SystemdServiceText(made, scheduler.ScriptFile(id)).toUtf8());
    EXPECT_TRUE(scheduler.Task(id)->Enabled);
    scheduler.SetEnabled(id, false);
    EXPECT_FALSE(scheduler.Task(id)->Enabled);
    scheduler.Delete(id);
    EXPECT_TRUE(scheduler.Tasks().isEmpty());
    EXPECT_EQ(QDir(units).entryList(QDir::Files), QStringList());
    // The calls come in order: Create reloads the units and enables the timer with --now, each
    // Task() asks is-enabled, SetEnabled(false) disables the timer, and Delete disables it again
    // before a final reload. Tasks() after Delete makes no systemctl call.
    EXPECT_EQ(ReadBytes(folder + QStringLiteral("/calls")),
              QByteArray("--user daemon-reload\n"
                         "--user enable --now tessaline-copy-shop.timer\n"
                         "--user is-enabled tessaline-copy-shop.timer\n"
                         "--user disable --now tessaline-copy-shop.timer\n"
                         "--user is-enabled tessaline-copy-shop.timer\n"
                         "--user disable --now tessaline-copy-shop.timer\n"
                         "--user daemon-reload\n"));

    // A timer that cannot be enabled leaves no unit and no task file behind.
    WriteFileBytes(folder + QStringLiteral("/refuse"), "");
    // The message is the whole command line followed by the script's standard error.
    EXPECT_EQ(
        MessageOf([&] { scheduler.Create(task); }),
        QStringLiteral("/bin/sh ") + folder +
            QStringLiteral("/systemctl --user enable --now tessaline-copy-shop.timer failed: Access denied"));
    EXPECT_EQ(QDir(units).entryList(QDir::Files), QStringList());
    EXPECT_EQ(QDir(folder + QStringLiteral("/tasks")).entryList(QDir::Files), QStringList());
}

// Where `systemctl --user` answers, a timer is made, enabled, disabled and removed for real.
TEST(SystemdScheduler, TimersOfTheUserSession) {
    // The test program's own home is a throw-away folder; the user's systemd reads the real one.
    const QString home = QString::fromLocal8Bit(getpwuid(getuid())->pw_dir);
    // The unit files go into the real home's config folder, since that is where the user's systemd
    // reads them.
    const QString unitFolder = home + QStringLiteral("/.config/systemd/user");
    // env removes XDG_CONFIG_HOME and sets HOME to the real home, so systemctl works on the same
    // user session the unit folder belongs to.
    const QStringList systemctl{
        QStringLiteral("env"),          QStringLiteral("-u"),        QStringLiteral("XDG_CONFIG_HOME"),
        QStringLiteral("HOME=") + home, QStringLiteral("systemctl"), QStringLiteral("--user")};
    // This call only checks that the user manager answers; on a non-zero exit the test is skipped
    // with its error text.
    const TCommandResult probe = RunCommand(systemctl, {QStringLiteral("show-environment")});
    if (probe.ExitCode != 0)
        GTEST_SKIP() << "systemctl --user does not answer here: " << probe.Errors.trimmed().toStdString();
    const QString folder = NewTempFolder(QStringLiteral("systemd"));
    TSystemdTaskScheduler scheduler(folder + QStringLiteral("/tasks"), unitFolder, systemctl);
    TScheduledTask task;
    task.Name = QStringLiteral("Tessaline test timer");
    task.BatchFile = WriteExitBatch(folder, 5);
    task.Start = QDateTime::currentDateTime().addDays(1);
    task.Repetition = TTaskRepetition::Parse(QStringLiteral("PT5M"));
    const QString id = scheduler.Create(task);
    EXPECT_TRUE(scheduler.Task(id)->Enabled);
    scheduler.SetEnabled(id, false);
    EXPECT_FALSE(scheduler.Task(id)->Enabled);
    // RunNow runs the batch even though the timer is disabled, and the state file then records
    // exit code 5.
    scheduler.RunNow(id);
    ASSERT_TRUE(WaitForFile(scheduler.StateFile(id)));
    EXPECT_EQ(scheduler.Task(id)->LastRun->ExitCode, 5);
    scheduler.Delete(id);
    // After Delete, Task() returns nothing and the timer file is gone from the real unit folder.
    EXPECT_FALSE(scheduler.Task(id));
    EXPECT_FALSE(QFile::exists(unitFolder + QStringLiteral("/tessaline-") + id + QStringLiteral(".timer")));
}

} // namespace
