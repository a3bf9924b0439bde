/*
 * Exercises TUniConnection against the test database. A missing driver, whether set on the
 * connection or in config.ini, must be named in the error together with config.ini. A wrong
 * PostgreSQL password must be refused without echoing it. A disconnect must close and unprepare
 * open queries, which reconnect when opened again. A query that outlives its connection must lose
 * it. The PostgreSQL driver must leave no log file of this process in /tmp.
 */
#include "AccessTestSupport.h"
#include "base/UConfigIni.h"
#include "base/UException.h"
#include "db/access/UUniQuery.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QStringList>

using namespace tessaline;
using namespace tessaline::test;

namespace {

#define UniConnection ACCESS_TEST_SUITE(UniConnection)

TEST(UniConnection, AMissingDriverIsNamedWithHowToGetOne) {
    // The first pass sets the driver on the connection. The second writes config.ini with a
    // [Drivers] section that names the same missing driver for both providers.
    for (bool fromConfig : {false, true}) {
        SCOPED_TRACE(fromConfig ? "config.ini" : "connection");
        TUniConnection connection;
        SetUpTestConnection(connection);
        QFile config(GetConfigIniFileName());
        if (fromConfig) {
            ASSERT_TRUE(config.open(QIODevice::WriteOnly));
            config.write("[Drivers]\nsqlite=No Such Driver\npostgres=No Such Driver\n");
            config.close();
        } else {
            connection.SetDriverName(QStringLiteral("No Such Driver"));
        }
        try {
            connection.Connect();
            FAIL() << "no error";
        } catch (const Exception &e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("\"No Such Driver\""))) << e.what();
            EXPECT_TRUE(e.Message().contains(QStringLiteral("config.ini"))) << e.what();
        }
        EXPECT_FALSE(connection.Connected());
        // Removing the file after each pass keeps the bad driver entries from reaching later
        // connections that read config.ini.
        config.remove();
    }
}

TEST(UniConnection, AWrongPasswordIsRefusedWithoutShowingIt) {
    if (!TestingPostgres())
        GTEST_SKIP() << "a SQLite file has no password";
    TUniConnection connection;
    SetUpTestConnection(connection);
    connection.SetPassword(QStringLiteral("wrong;password"));
    try {
        connection.Connect();
        FAIL() << "no error";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("password authentication failed"))) << e.what();
        // The error must carry the server's refusal but not the password text.
        EXPECT_FALSE(e.Message().contains(QStringLiteral("wrong;password"))) << e.what();
    }
    EXPECT_FALSE(connection.Connected());
}

TEST(UniConnection, VersionTextAndReconnectWithOpenQueries) {
    auto connection = NewTestConnection();
    EXPECT_TRUE(connection->ServerVersionFull().startsWith(TestProviderName()))
        << connection->ServerVersionFull().toStdString();
    TUniQuery query(connection.get());
    query.SetSQL(QStringLiteral("select 1 as one"));
    query.Prepare();
    query.Open();
    // Disconnecting closes the query's result and drops its statement; it runs again afterwards.
    connection->Disconnect();
    EXPECT_FALSE(query.Active());
    EXPECT_FALSE(query.Prepared());
    query.Open();
    EXPECT_TRUE(connection->Connected());
    // The column is aliased "one", yet FieldByName finds it as "ONE", so field lookup ignores
    // case.
    EXPECT_EQ(query.FieldByName(QStringLiteral("ONE")).AsInteger(), 1);
}

TEST(UniConnection, QueriesOutliveNothingButMayOutliveTheirConnection) {
    auto query = std::make_unique<TUniQuery>();
    {
        auto connection = NewTestConnection();
        query->SetConnection(connection.get());
        query->SetSQL(QStringLiteral("select 2"));
        query->Open();
    }
    // When the connection is destroyed, the query is detached and closed, and opening it without a
    // connection throws.
    EXPECT_EQ(query->Connection(), nullptr);
    EXPECT_FALSE(query->Active());
    EXPECT_THROW(query->Open(), Exception);
}

// The driver log files of this process in /tmp. The driver names them prefix + program + user + pid
// + ".log"; files of other processes, which may run at the same time, do not count.
QStringList OwnDriverLogsInTmp() {
    // ownEnd is "<pid>.log". The digit check before it keeps pid 12 from matching a file ending in
    // "112.log".
    const QString ownEnd = QStringLiteral("%1.log").arg(getpid());
    QStringList found;
    const QStringList files =
        QDir(QStringLiteral("/tmp"))
            .entryList({QStringLiteral("psqlodbc_*.log"), QStringLiteral("mylog_*.log")}, QDir::Files);
    for (const QString &file : files) {
        if (file.endsWith(ownEnd) && !file.at(file.size() - ownEnd.size() - 1).isDigit())
            found.append(file);
    }
    return found;
}

TEST(UniConnection, LeavesNoDriverLogBehind) {
    if (!TestingPostgres())
        GTEST_SKIP() << "the SQLite driver keeps no log";
    EXPECT_EQ(OwnDriverLogsInTmp(), QStringList()) << "before connecting";
    {
        auto connection = NewTestConnection();
        TUniQuery query(connection.get());
        query.SetSQL(QStringLiteral("select 1"));
        query.Open();
        EXPECT_EQ(query.Fields(0).AsInteger(), 1);
        // Disconnecting explicitly, before the connection goes out of scope, covers the point at
        // which the driver would write its log.
        connection->Disconnect();
    }
    // The driver opens its log when the connection closes.
    EXPECT_EQ(OwnDriverLogsInTmp(), QStringList()) << "after the connection closed";
}

} // namespace
