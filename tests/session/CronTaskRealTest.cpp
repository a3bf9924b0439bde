// The crontab scheduler on the real crontab of a throw-away user, edited by root with "crontab -u".

#include "SchedulingTestSupport.h"
#include "kinds/sqlite/USqliteDBLogonOption.h"
#include "session/UCronTaskScheduler.h"
#include "session/ULogonBatchFileCreator.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QProcess>
#include <QStandardPaths>

using namespace tessaline;
using namespace tessaline::test;

namespace {

QByteArray Sqlite(const QString &database, const char *sql) {
    QProcess sqlite;
    sqlite.start(QStringLiteral("sqlite3"), {database, QString::fromUtf8(sql)});
    EXPECT_TRUE(sqlite.waitForFinished(10000));
    EXPECT_EQ(sqlite.exitCode(), 0) << sqlite.readAllStandardError().toStdString();
    return sqlite.readAllStandardOutput();
}

class RealCrontabTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (geteuid() != 0)
            GTEST_SKIP() << "only root can make the throw-away user and edit its crontab";
        for (const char *tool : {"useradd", "userdel", "crontab", "sqlite3"})
            if (QStandardPaths::findExecutable(QLatin1String(tool),
                                               {"/usr/sbin", "/usr/bin", "/sbin", "/bin"})
                    .isEmpty())
                GTEST_SKIP() << tool << " is missing (scripts/setup-deps.sh installs it)";
        m_user = QStringLiteral("tslcron%1").arg(getpid() % 100000);
        Run({QStringLiteral("userdel"), m_user});
        ASSERT_EQ(Run({QStringLiteral("useradd"), QStringLiteral("-M"), QStringLiteral("-d"),
                       QStringLiteral("/nonexistent"), QStringLiteral("-s"),
                       QStringLiteral("/usr/sbin/nologin"), m_user})
                      .ExitCode,
                  0);
        m_made = true;
        m_crontab = {QStringLiteral("crontab"), QStringLiteral("-u"), m_user};
    }

    void TearDown() override {
        if (!m_made)
            return;
        Run(m_crontab + QStringList{QStringLiteral("-r")});
        Run({QStringLiteral("userdel"), m_user});
    }

    static TCommandResult Run(const QStringList &command, const QByteArray &input = {}) {
        return RunCommand(command, {}, input);
    }
    QByteArray Table() const { return Run(m_crontab + QStringList{QStringLiteral("-l")}).Output; }

    QString m_user;
    QStringList m_crontab;
    bool m_made = false;
};

// The program's own batch file over two SQLite databases: it copies the source's customers into a
// table it creates in the target.
QString MakeCopyBatch(const QString &folder) {
    Sqlite(folder + QStringLiteral("/source.db"),
           "create table customers (id integer primary key, name varchar(40));"
           "insert into customers values (1, 'Ärger GmbH'), (2, 'Bauer'), (3, 'Chen');");
    const QString session = folder + QStringLiteral("/copy shop.uld");
    WriteFileBytes(session, "[Load]\r\nConvertType=TableToTable\r\nSourceType=Table\r\nDestType=Table\r\n"
                            "SourceTable=customers\r\nDestTable=To Be Created\r\nLoadType=1\r\n");
    TSqliteDBLogonOption source;
    source.SetDatabase(folder + QStringLiteral("/source.db"));
    TSqliteDBLogonOption target;
    target.SetDatabase(folder + QStringLiteral("/target.db"));
    TLogonBatchOptions options(&source, &target);
    options.SetProgramFile(QStringLiteral(TESSALINE_PROGRAM));
    options.SetSessionFile(session);
    options.SetLogFile(folder + QStringLiteral("/copy shop.log"));
    options.SetBatchFile(folder + QStringLiteral("/copy shop.sh"));
    options.Create();
    return options.BatchFile();
}

TEST_F(RealCrontabTest, ATaskLivesBesideTheUsersOwnLines) {
    const QByteArray own = "# backups\n"
                           "MAILTO=\"\"\n"
                           "PATH=/usr/bin:/bin\n"
                           "\n"
                           "30 2 * * * tar czf /tmp/home-$(date +\\%F).tgz /home >/dev/null 2>&1\n"
                           "@reboot echo up # tessaline-task:Not Ours\n";
    ASSERT_EQ(Run(m_crontab + QStringList{QStringLiteral("-")}, own).ExitCode, 0);
    ASSERT_EQ(Table(), own);

    const QString folder = NewTempFolder(QStringLiteral("realcron"));
    TCronTaskScheduler scheduler(folder + QStringLiteral("/tasks"), m_crontab);
    EXPECT_TRUE(scheduler.Tasks().isEmpty());

    TScheduledTask task;
    task.Name = QStringLiteral("Copy the shop");
    task.BatchFile = MakeCopyBatch(folder);
    task.Start = QDateTime(QDate::currentDate().addDays(1), QTime(10, 3));
    task.Repetition = TTaskRepetition::Of(TTaskRepetition::TKind::EveryMinutes, 5);
    const QString id = scheduler.Create(task);

    EXPECT_EQ(Table(), own + "3-59/5 * * * * /bin/sh '" + scheduler.ScriptFile(id).toUtf8() +
                           "' # tessaline-task:copy-the-shop\n");
    QList<TScheduledTask> tasks = scheduler.Tasks();
    ASSERT_EQ(tasks.size(), 1);
    EXPECT_EQ(tasks[0].Name, task.Name);
    EXPECT_EQ(tasks[0].NextRunAfter(QDateTime::currentDateTime()), task.Start);

    scheduler.RunNow(id);
    ASSERT_TRUE(WaitForFile(scheduler.StateFile(id)));
    ASSERT_TRUE(scheduler.Task(id)->LastRun);
    EXPECT_EQ(scheduler.Task(id)->LastRun->ExitCode, 0);
    EXPECT_EQ(Sqlite(folder + QStringLiteral("/target.db"), "select count(*) from customers;"), "3\n");

    scheduler.SetEnabled(id, false);
    EXPECT_FALSE(scheduler.Task(id)->Enabled);
    EXPECT_TRUE(Table().startsWith(own + "#3-59/5 * * * * /bin/sh"));

    scheduler.Delete(id);
    EXPECT_EQ(Table(), own);
    EXPECT_TRUE(scheduler.Tasks().isEmpty());
}

} // namespace
