/*
 * Tests TMakeBatchCmdHandler, the make_batch job. It writes each side's logon into the SourceDB
 * and TargetDB sections of the named session file, stores passwords encrypted, and creates an
 * executable .sh beside the file. Passwords come from TMakeBatchCmdHandler's environment
 * variables, or else from the line reader, and never from an argument. A refused run logs why,
 * ends with exit code 2, and leaves the session file unchanged.
 */
#include "app/UMakeBatchCmdHandler.h"

#include "CmdLineTestSupport.h"
#include "base/UCmdLineArgs.h"
#include "base/UMyIniFile.h"
#include "base/UTextFiles.h"
#include "db/UPasswordCipher.h"

#include <gtest/gtest.h>

#include <QFileInfo>

using namespace tessaline;
using test::TCmdLineRun;

namespace {

// A minimal valid session. The refused cases compare the file against it to show nothing was
// written.
const QString SessionText = QStringLiteral("[Load]\r\nConvertType=QueryToTable\r\nSql=select 1\r\n");

QString Stored(const QString &sessionFile, const QString &section, const QString &key) {
    return TMyIniFile(sessionFile).ReadString(section, key, QString());
}

//! Sets an environment variable for the scope of a test and takes it away afterwards.
struct TScopedVariable {
    // A null value leaves the variable unset. The destructor unsets it either way, so
    // set-but-empty stays distinct from unset within a case.
    TScopedVariable(const QString &name, const char *value) : Name(name.toLatin1()) {
        if (value)
            qputenv(Name.constData(), value);
    }
    ~TScopedVariable() { qunsetenv(Name.constData()); }
    QByteArray Name;
};

} // namespace

// Two sides of one kind: each reads its own keys first and the shared ones after; passwords come
// from the environment where it has them, else from input lines, the source's first.
TEST(MakeBatchCmdHandler, EachSideGetsItsOwnKeysAndPassword) {
    const struct {
        const char *SourceVariable; // nullptr: not set
        const char *TargetVariable;
        QStringList Lines;
        const char *SourcePassword;
        const char *TargetPassword;
    } cases[] = {
        {nullptr, nullptr, {"from input 1", "from input 2"}, "from input 1", "from input 2"},
        {"from env", nullptr, {"from input"}, "from env", "from input"},
        {nullptr, "", {"from input"}, "from input", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Lines.join(QLatin1Char(',')).toStdString());
        TCmdLineRun run(QStringLiteral("Postgres"), QStringLiteral("Postgres"));
        const QString session = run.WriteFile(QStringLiteral("a.ulq"), SessionText.toUtf8());
        const TScopedVariable source(TMakeBatchCmdHandler::SourcePasswordVariable, c.SourceVariable);
        const TScopedVariable target(TMakeBatchCmdHandler::TargetPasswordVariable, c.TargetVariable);
        TMakeBatchCmdHandler handler(&run.sessionFactory, run.source.get(), run.dest.get());
        QStringList lines = c.Lines;
        // Feeds the lines in order and returns false once they run out. An empty list afterwards
        // shows each line was consumed.
        handler.SetLineReader([&lines](QString &line) {
            if (lines.isEmpty())
                return false;
            line = lines.takeFirst();
            return true;
        });
        // Side-prefixed keys apply to one side, and bare keys to both. Example: pg_database=shop
        // goes to the source, while TARGET_PG_DATABASE=warehouse, matched in any case, overrides
        // it for the target. pg_username reaches the target.
        ASSERT_TRUE(handler.Run(TCmdLineArgs(
            {QStringLiteral("make_batch=") + session, QStringLiteral("source_pg_server=src.example"),
             QStringLiteral("target_pg_server=dst.example"), QStringLiteral("pg_database=shop"),
             QStringLiteral("TARGET_PG_DATABASE=warehouse"), QStringLiteral("pg_username=loader")})));
        EXPECT_TRUE(lines.isEmpty()) << "every line read";
        const QString sourceDB = QStringLiteral("SourceDB");
        const QString targetDB = QStringLiteral("TargetDB");
        EXPECT_EQ(Stored(session, sourceDB, QStringLiteral("Server")), QStringLiteral("src.example"));
        EXPECT_EQ(Stored(session, targetDB, QStringLiteral("Server")), QStringLiteral("dst.example"));
        EXPECT_EQ(Stored(session, sourceDB, QStringLiteral("Database")), QStringLiteral("shop"));
        EXPECT_EQ(Stored(session, targetDB, QStringLiteral("Database")), QStringLiteral("warehouse"));
        EXPECT_EQ(Stored(session, targetDB, QStringLiteral("Username")), QStringLiteral("loader"));
        // Passwords are stored encrypted, so DecryptPassword must give back the chosen value.
        EXPECT_EQ(DecryptPassword(Stored(session, sourceDB, QStringLiteral("Password"))),
                  QLatin1String(c.SourcePassword));
        EXPECT_EQ(DecryptPassword(Stored(session, targetDB, QStringLiteral("Password"))),
                  QLatin1String(c.TargetPassword));
        EXPECT_TRUE(QFileInfo(run.folder + QStringLiteral("/a.sh")).isExecutable());
    }
}

// Runs that cannot store what they were given write nothing, say why, and never ask for a password.
TEST(MakeBatchCmdHandler, RefusedRunsWriteNothing) {
    const struct {
        const char *Argument; // beside make_batch and the target's server and database
        const char *Session;  // the file make_batch names, in the run's folder
        const char *Message;
    } cases[] = {
        {"target_pg_password=hunter2", "a.ulq",
         "make_batch takes no password from an argument (target_pg_password): set TESSALINE_SOURCE_PASSWORD "
         "or TESSALINE_TARGET_PASSWORD, or give it on standard input"},
        {"pg_port=5432", "missing.ulq", "session file: %1/missing.ulq not exists."},
        {"pg_port=5432", "a.txt", "invalid session file: %1/a.txt"},
        {"target_pg_server=", "a.ulq", "Please choose Server."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Argument);
        TCmdLineRun run(QStringLiteral("Sqlite"), QStringLiteral("Postgres"));
        const QString session = run.WriteFile(QStringLiteral("a.ulq"), SessionText.toUtf8());
        run.WriteFile(QStringLiteral("a.txt"), SessionText.toUtf8());
        EXPECT_FALSE(run.Run({QStringLiteral("make_batch=") + run.folder + u'/' + QLatin1String(c.Session),
                              QLatin1String(c.Argument), QStringLiteral("target_pg_server=db"),
                              QStringLiteral("pg_database=shop"), QStringLiteral("sqlite_database=a.db")}));
        const QStringList log = run.LogLines();
        EXPECT_TRUE(log.contains(QStringLiteral("[error]\t") + QString::fromUtf8(c.Message).arg(run.folder)))
            << log.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(log.last(), QStringLiteral("[info]\tExit code: 2"));
        // The refused password value must not be echoed anywhere in the log.
        EXPECT_FALSE(log.join(QLatin1Char('\n')).contains(QStringLiteral("hunter2")));
        // The session text stays byte-identical, and no a.sh is created.
        EXPECT_EQ(ReadTextFile(session), SessionText);
        EXPECT_FALSE(QFileInfo::exists(run.folder + QStringLiteral("/a.sh")));
    }
}
