/*
 * Tests TCmdLineProcessor's run log. A derived job logs through TLog::CmdLine, and Execute writes
 * those lines to the file named by logfile. Execute turns a thrown Exception into an error line
 * and a false result, always appends an exit-code line, and refuses to run a job whose log cannot
 * be created.
 */
#include "app/UCmdLineProcessor.h"

#include "TestSupport.h"
#include "base/UException.h"
#include "log/ULog.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace tessaline;

namespace {

//! A job that logs one line and then fails or succeeds as told.
class TFailingJob : public TCmdLineProcessor {
public:
    TFailingJob(const QStringList &arguments, bool fail) : TCmdLineProcessor(arguments), m_fail(fail) {}

protected:
    // Logs one info line and one debug line. The debug line must not reach the run's log. When
    // told to fail, it throws the way a missing session file would.
    bool Process() override {
        TLog::CmdLine().Info(QStringLiteral("job started"));
        TLog::CmdLine().Debug(QStringLiteral("not in the run's log"));
        if (m_fail)
            throw Exception(QStringLiteral("session file: x.uld not exists."));
        return true;
    }

private:
    bool m_fail;
};

} // namespace

TEST(CmdLineProcessor, LogsJobExceptionToRunLogAndReturnsFalse) {
    const QString log = test::NewTempFolder(QStringLiteral("cmd")) + QStringLiteral("/run.log");
    {
        TFailingJob job({QStringLiteral("logfile=") + log}, true);
        EXPECT_FALSE(job.Execute());
        EXPECT_EQ(job.LogFile(), log);
    }
    const QString text = QString::fromLocal8Bit(test::ReadBytes(log));
    const QStringList lines = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // Expected lines: info "job started", the exception as an error line, then "Exit code: 2". The
    // debug line is filtered out.
    ASSERT_EQ(lines.size(), 3) << text.toStdString();
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("] [info]\tjob started")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("] [error]\tsession file: x.uld not exists.")));
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral("] [info]\tExit code: 2")));

    // The processor took its appender off "cmdline" when it was freed.
    TLog::CmdLine().Info(QStringLiteral("after the run"));
    EXPECT_FALSE(QString::fromLocal8Bit(test::ReadBytes(log)).contains(QStringLiteral("after the run")));
}

TEST(CmdLineProcessor, NoArgumentsDoNothingAndEmptyLogFileWritesNothing) {
    // The job is told to throw, so a false result without an exception shows that Process never
    // ran without arguments. An empty logfile value creates no log file, and the job still
    // succeeds.
    TFailingJob none(QStringList(), true);
    EXPECT_FALSE(none.Execute()) << "no arguments: nothing runs, nothing throws";

    const QString folder = test::NewTempFolder(QStringLiteral("cmd"));
    TFailingJob quiet({QStringLiteral("logfile="), QStringLiteral("anything=1")}, false);
    EXPECT_TRUE(quiet.Execute());
    EXPECT_TRUE(quiet.LogFile().isEmpty());
}

// A run whose log cannot be written does not start: nothing may run unrecorded.
TEST(CmdLineProcessor, ALogThatCannotBeWrittenRunsNothing) {
    const QString folder = test::NewTempFolder(QStringLiteral("cmd"));
    // A regular file used as a folder makes the log path impossible to create. Execute returns
    // false with ExitCannotRun, and LogFile still reports the requested path.
    const QString notAFolder = folder + QStringLiteral("/plain");
    QFile plain(notAFolder);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    // Below a regular file nobody can create a file, not even root.
    TFailingJob job({QStringLiteral("logfile=") + notAFolder + QStringLiteral("/run.log")}, false);
    EXPECT_FALSE(job.Execute());
    EXPECT_EQ(job.ExitCode(), ExitCannotRun);
    EXPECT_EQ(job.LogFile(), notAFolder + QStringLiteral("/run.log"));
}
