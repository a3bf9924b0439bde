/*
 * Tests ChooseDBKind. It takes the database kind from the named argument first, then from DBType
 * in the session file's section, then from the config.ini [App] key, and last from the fallback.
 * Raw names are normalised: PostgreSQL and PG become Postgres, SQLite becomes Sqlite, "SQL Server"
 * becomes MsSql, and Ora becomes Oracle. An optional out-parameter tells where the kind came from.
 */
#include "app/UDBConvertApp.h"

#include "TestSupport.h"
#include "base/UCmdLineArgs.h"
#include "base/UFolders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace tessaline;

namespace {

void WriteFile(const QString &fileName, const QByteArray &content) {
    QFile file(fileName);
    // ASSERT_TRUE inside a void helper returns only from the helper, so the test goes on after a
    // failed open.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

} // namespace

TEST(ChooseDBKind, ArgumentThenSessionSectionThenConfigThenDefault) {
    const QString folder = test::NewTempFolder(QStringLiteral("kind"));
    const QString session = folder + QStringLiteral("/a.uld");
    WriteFile(session, "[SourceDB]\r\nDBType=PostgreSQL\r\n[TargetDB]\r\nDBType=SQLite\r\n");
    // config.ini sits in the shared app-data folder, so the test removes it before the checks and
    // again at the end.
    const QString config = GetAppDataFolder(QStringLiteral("Tessaline")) + QStringLiteral("config.ini");
    const auto choose = [](const QStringList &arguments, const char *arg, const char *section,
                           const char *key, const char *fallback) {
        return ChooseDBKind(TCmdLineArgs(arguments), QString::fromUtf8(arg), QString::fromUtf8(section),
                            QString::fromUtf8(key), QString::fromUtf8(fallback));
    };

    QFile::remove(config);
    EXPECT_EQ(choose({}, "source_kind", "SourceDB", "SourceKind", "MsSql"), QStringLiteral("MsSql"));
    EXPECT_EQ(choose({}, "target_kind", "TargetDB", "TargetKind", "Oracle"), QStringLiteral("Oracle"));

    WriteFile(config, "[App]\r\nSourceKind=PG\r\nTargetKind=Ora\r\n");
    // Without a session or argument, config.ini decides: PG becomes Postgres, and Ora becomes
    // Oracle.
    EXPECT_EQ(choose({}, "source_kind", "SourceDB", "SourceKind", "MsSql"), QStringLiteral("Postgres"));
    EXPECT_EQ(choose({}, "target_kind", "TargetDB", "TargetKind", "Oracle"), QStringLiteral("Oracle"));

    const QStringList withSession{QStringLiteral("session=") + session};
    // The session file's DBType beats config.ini: PostgreSQL becomes Postgres, and SQLite becomes
    // Sqlite.
    EXPECT_EQ(choose(withSession, "source_kind", "SourceDB", "SourceKind", "MsSql"),
              QStringLiteral("Postgres"));
    EXPECT_EQ(choose(withSession, "target_kind", "TargetDB", "TargetKind", "Oracle"),
              QStringLiteral("Sqlite"));

    const QStringList withArgument{QStringLiteral("TARGET_KIND=SQL Server"),
                                   QStringLiteral("session=") + session};
    // The argument name is matched in any case and beats the session file. "SQL Server" becomes
    // MsSql.
    EXPECT_EQ(choose(withArgument, "target_kind", "TargetDB", "TargetKind", "Oracle"),
              QStringLiteral("MsSql"));

    // Where each came from, for the run's log.
    const struct {
        QStringList arguments;
        const char *origin;
    } origins[] = {
        {withArgument, "the argument target_kind"},
        {withSession, "the section TargetDB of the session file"},
        {{}, "config.ini [App] TargetKind"},
    };
    // The config is rewritten so the last origin case has an [App] value to find.
    WriteFile(config, "[App]\r\nSourceKind=PG\r\nTargetKind=Ora\r\n");
    for (const auto &o : origins) {
        QString origin;
        ChooseDBKind(TCmdLineArgs(o.arguments), QStringLiteral("target_kind"), QStringLiteral("TargetDB"),
                     QStringLiteral("TargetKind"), QStringLiteral("Oracle"), &origin);
        EXPECT_EQ(origin, QString::fromUtf8(o.origin));
    }
    QFile::remove(config);
    QString origin;
    ChooseDBKind(TCmdLineArgs(QStringList()), QStringLiteral("target_kind"), QStringLiteral("TargetDB"),
                 QStringLiteral("TargetKind"), QStringLiteral("Oracle"), &origin);
    EXPECT_EQ(origin, QStringLiteral("the default"));
    QFile::remove(config);
}
