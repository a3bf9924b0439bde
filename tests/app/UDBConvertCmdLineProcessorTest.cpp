/*
 * Runs the database-convert command line end to end through TCmdLineRun, which supplies source and
 * destination objects of the given kinds, a temporary folder, a log file and its lines from the
 * level tag on. SQL files run through the sql, source_sql or dest_sql keys. Logons come from
 * arguments or from a session file's SourceDB and TargetDB sections. A job that could not start
 * ends the log with exit code 2, and one that ran but failed ends it with exit code 1.
 */
#include "CmdLineTestSupport.h"
#include "db/UDBLogon.h"
#include "db/access/UUniConnection.h"
#include "db/access/UUniQuery.h"

#include <gtest/gtest.h>

using namespace tessaline;
using test::TCmdLineRun;

namespace {

// Two rows are inserted, and the second holds non-ASCII text so the logged script text can be
// checked byte for byte.
const QByteArray CreateAndFill = "create table t (id integer primary key, name varchar(20));\n"
                                 "insert into t values (1, 'one');\n"
                                 "insert into t values (2, 'Zwei ü');\n";

// Opens its own Sqlite connection, separate from the run's, and reads count(*) as text before
// converting it to an int.
int RowCount(const QString &databaseFile, const QString &table) {
    TDBObjectFactory factory(QStringLiteral("Sqlite"));
    TUniConnection *connection = factory.GetConnection();
    connection->SetDatabase(databaseFile);
    connection->Connect();
    TUniQuery query(connection);
    query.SetSQL(QStringLiteral("select count(*) from ") + table);
    query.Open();
    return query.Fields(0).AsString().toInt();
}

} // namespace

TEST(DBConvertCmdLineProcessor, SqlFileRunsAgainstTheSourceWithItsTextLogged) {
    TCmdLineRun run(QStringLiteral("Sqlite"), QStringLiteral("Sqlite"));
    const QString database = run.folder + QStringLiteral("/source.db");
    const QString script = run.WriteFile(QStringLiteral("script.sql"), CreateAndFill);
    // The sql key runs against the source. The log opens with "start execute sql.", echoes the
    // statements, and ends with "end execute sql." and exit code 0.
    EXPECT_TRUE(run.Run({QStringLiteral("sqlite_database=") + database, QStringLiteral("sql=") + script}));

    const QStringList lines = run.LogLines();
    ASSERT_GE(lines.size(), 3) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(lines.first(), QStringLiteral("[info]\tstart execute sql."));
    EXPECT_TRUE(
        lines.join(QLatin1Char('\n')).contains(QStringLiteral("insert into t values (2, 'Zwei ü');")));
    EXPECT_EQ(lines.at(lines.size() - 2), QStringLiteral("[info]\tend execute sql."));
    EXPECT_EQ(lines.last(), QStringLiteral("[info]\tExit code: 0"));
    EXPECT_TRUE(run.source->GetLogon()->IsConnected());
    EXPECT_EQ(RowCount(database, QStringLiteral("t")), 2);
}

TEST(DBConvertCmdLineProcessor, FailingStatementLogsExceptionAndStopsTheScript) {
    TCmdLineRun run(QStringLiteral("Sqlite"), QStringLiteral("Sqlite"));
    const QString database = run.folder + QStringLiteral("/source.db");
    const QString script =
        run.WriteFile(QStringLiteral("script.sql"), CreateAndFill + "insert into missing_table values (3);\n"
                                                                    "insert into t values (4, 'never');\n");
    // source_sql is the explicit source form. The failing insert stops the script, so the row
    // after it is never written, while the two earlier rows stay.
    run.Run({QStringLiteral("sqlite_database=") + database, QStringLiteral("source_sql=") + script});

    const QStringList lines = run.LogLines();
    ASSERT_GE(lines.size(), 3);
    // The exception line comes just before the end line, so "end execute sql." is still written
    // after a failure.
    EXPECT_TRUE(lines.at(lines.size() - 3).startsWith(QStringLiteral("[error]\texception: ")));
    EXPECT_TRUE(lines.at(lines.size() - 3).contains(QStringLiteral("missing_table")));
    EXPECT_EQ(lines.at(lines.size() - 2), QStringLiteral("[info]\tend execute sql."));
    EXPECT_EQ(lines.last(), QStringLiteral("[info]\tExit code: 1")) << "the script ran and failed";
    EXPECT_EQ(RowCount(database, QStringLiteral("t")), 2) << "statements before the failure stay";
}

TEST(DBConvertCmdLineProcessor, LogonsComeFromTheSessionFileSections) {
    TCmdLineRun run(QStringLiteral("Sqlite"), QStringLiteral("Sqlite"));
    const QString sourceDb = run.folder + QStringLiteral("/source.db");
    const QString targetDb = run.folder + QStringLiteral("/target.db");
    const QString session =
        run.WriteFile(QStringLiteral("a.uld"),
                      ("[SourceDB]\r\nDBType=SQLite\r\nDatabase=" + sourceDb.toUtf8() +
                       "\r\n[TargetDB]\r\nDBType=SQLite\r\nDatabase=" + targetDb.toUtf8() + "\r\n"));
    const QString script = run.WriteFile(QStringLiteral("script.sql"), CreateAndFill);
    // "session" supplies the logons; with no other job it also names the job, so run a SQL file
    // through a workspace-free call: the dest_sql key alone with the session's sections.
    run.Run({QStringLiteral("session=") + session, QStringLiteral("dest_sql=") + script});
    EXPECT_TRUE(run.source->GetLogon()->IsConnected());
    EXPECT_TRUE(run.dest->GetLogon()->IsConnected());
    EXPECT_EQ(run.dest->GetConnection()->Database(), targetDb);
}

TEST(DBConvertCmdLineProcessor, MessagesOfEachFailingSituation) {
    TCmdLineRun run(QStringLiteral("Sqlite"), QStringLiteral("Sqlite"));
    // Cases, in order: no SourceDB section, a missing workspace, a missing session, a file that is
    // not a session, and a workspace naming a missing session. Sessions named in a workspace are
    // echoed as info lines before they fail.
    const QString noSections = run.WriteFile(QStringLiteral("a.uld"), "[Load]\r\nSourceTable=t\r\n");
    const QString database = QStringLiteral("sqlite_database=") + run.folder + QStringLiteral("/x.db");
    const QString notSession = run.WriteFile(QStringLiteral("list.txt"), "x\r\n");
    const QString missing = run.folder + QStringLiteral("/missing.uld");
    const QString workspace = run.WriteFile(QStringLiteral("ws.txt"), (missing + "\r\n\r\n").toUtf8());

    const struct {
        QStringList arguments;
        QStringList expected;
    } cases[] = {
        {{QStringLiteral("session=") + noSections},
         {QStringLiteral("[error]\tCan not logon Source DB, no cmd params, no ini values.")}},
        {{database, QStringLiteral("workspace=") + missing},
         {QStringLiteral("[error]\tworkspace file: ") + missing + QStringLiteral(" not exists.")}},
        {{database, QStringLiteral("session=") + missing},
         {QStringLiteral("[error]\tsession file: ") + missing + QStringLiteral(" not exists.")}},
        {{database, QStringLiteral("session=") + notSession},
         {QStringLiteral("[info]\t") + notSession,
          QStringLiteral("[error]\tinvalid session file: ") + notSession}},
        {{database, QStringLiteral("workspace=") + workspace},
         {QStringLiteral("[info]\t") + workspace,
          QStringLiteral("[error]\tsession file: ") + missing + QStringLiteral(" not exists."),
          QStringLiteral("[error]\tsession file:  not exists.")}},
    };
    for (const auto &c : cases) {
        // The log is removed before each case, so LogLines holds only that run's lines.
        QFile::remove(run.logFile);
        run.Run(c.arguments);
        // None of them could run its job.
        EXPECT_EQ(run.LogLines(), c.expected + QStringList{QStringLiteral("[info]\tExit code: 2")})
            << c.arguments.join(QLatin1Char(' ')).toStdString();
    }
}

TEST(DBConvertCmdLineProcessor, SqlFileWithoutAnyDatabaseSaysWhichParameterToCheck) {
    // With no database kinds at all, the script cannot run, and the log names the three keys to
    // check and ends with exit code 2.
    TCmdLineRun run{QString(), QString()};
    const QString script = run.WriteFile(QStringLiteral("script.sql"), "select 1;\n");
    EXPECT_TRUE(run.Run({QStringLiteral("sql=") + script}));
    EXPECT_EQ(
        run.LogLines(),
        QStringList({QStringLiteral(
                         "[error]\tcan not execute sql file, check your parameter sql/source_sql/dest_sql."),
                     QStringLiteral("[info]\tExit code: 2")}));
}

TEST(DBConvertCmdLineProcessor, FailedLogonIsLoggedAndNothingRuns) {
    TCmdLineRun run(QStringLiteral("Sqlite"), QStringLiteral("Sqlite"));
    const QString script = run.WriteFile(QStringLiteral("script.sql"), CreateAndFill);
    // The folder does not exist, so the logon fails. The log then holds only the error and the
    // exit code, with no start line.
    EXPECT_FALSE(
        run.Run({QStringLiteral("sqlite_database=/no/such/folder/x.db"), QStringLiteral("sql=") + script}));
    const QStringList lines = run.LogLines();
    ASSERT_EQ(lines.size(), 2) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("[error]\tCan not via cmd login database ")));
    EXPECT_EQ(lines.last(), QStringLiteral("[info]\tExit code: 2"));
}
