/*
 * Exercises TDBLogon end to end: logging on from command-line parameters and from a session ini
 * section, the messages a failed logon gives, and CheckConnection reopening a connection that went
 * down. SetUp installs a recording interaction and TearDown removes it, so anything the core would
 * show the user lands in a list the tests can inspect. InitDBClasses runs before any logon is
 * built, since the logon option class is looked up by a name built from the kind, as the message
 * for an unknown kind shows. The PostgreSQL tests compile only when their macro is defined, and
 * they fail at once when that server is not running.
 */
#include "db/UDBLogon.h"

#include "LogonTestSupport.h"
#include "app/UDBClassInit.h"
#include "base/UMyIniFile.h"
#include "db/UDBLogonOption.h"
#include "db/access/UUniConnection.h"
#include "db/access/UUniQuery.h"
#include "kinds/postgres/UPostgresDBLogonOption.h"
#include "kinds/sqlite/USqliteDBLogonOption.h"
#include "log/UInteraction.h"

#ifdef TESSALINE_LOGON_TESTS_ON_POSTGRES
#include "fixtures/UPostgresTestServer.h"
#endif

#include <gtest/gtest.h>

using namespace tessaline;
using namespace tessaline::test;

namespace {

// Keeps what the core would show the user.
class TRecordingInteraction : public TInteraction {
public:
    // Appends instead of displaying, so a test can count the messages and read their text.
    void ShowMessage(const QString &text) override { Messages.append(text); }
    QStringList Messages;
};

class DBLogon : public ::testing::Test {
protected:
    void SetUp() override {
        InitDBClasses();
        // Installed before any logon so that failure messages reach m_interaction; TearDown sets
        // it back to null so that no later test uses this fixture's destroyed object.
        SetInteraction(&m_interaction);
        // Each test gets a new temporary folder, so the SQLite file starts out absent.
        m_database = NewTempFolder(QStringLiteral("logon")) + QStringLiteral("/shop.db");
    }
    void TearDown() override { SetInteraction(nullptr); }

    //! The first value of the statement's result.
    static QString Value(TDBLogon &logon, const QString &sql) {
        // Queries the logon's current connection, so after a second logon it reads the new
        // database.
        TUniQuery query(logon.GetConnection());
        query.SetSQL(sql);
        query.Open();
        // Only the first field of the result is read; a statement that cannot be opened throws,
        // and the test of a second logon relies on that.
        return query.Fields(0).AsString();
    }

    TRecordingInteraction m_interaction;
    QString m_database;
};

} // namespace

TEST_F(DBLogon, LogsOnFromTheCommandLineAndFromAnIniSection) {
    TDBLogon fromCmd(QStringLiteral("Sqlite"));
    // The kind is matched without regard to case: "Sqlite" gives an option whose type is spelled
    // "SQLite".
    EXPECT_EQ(fromCmd.GetLogonOption()->GetDBType(), QStringLiteral("SQLite"));
    EXPECT_FALSE(fromCmd.IsConnected());
    // The prefixed key sqlite_database= is used here; the second logon further down shows that the
    // short key database= is read as well.
    ASSERT_TRUE(fromCmd.LogonFromCmd(CmdParams({QStringLiteral("sqlite_database=") + m_database})));
    EXPECT_TRUE(fromCmd.IsConnected());
    // For SQLite the connection name is the file path itself.
    EXPECT_EQ(fromCmd.GetConnectionName(), m_database);
    fromCmd.GetConnection()->ExecSQL(QStringLiteral("create table t (id integer primary key)"));
    fromCmd.GetConnection()->ExecSQL(QStringLiteral("insert into t values (1)"));

    const QString session = NewIniFile();
    // The option saved from the command-line logon is read back from the same section; a row count
    // of 1 proves that the second logon reached the same file.
    fromCmd.GetLogonOption()->SaveToIni(session, QStringLiteral("TargetDB"));
    TDBLogon fromIni(QStringLiteral("SQLite"));
    ASSERT_TRUE(fromIni.LogonFromIni(session, QStringLiteral("TargetDB")));
    EXPECT_EQ(Value(fromIni, QStringLiteral("select count(*) from t")), QStringLiteral("1"));

    fromCmd.Disconnect();
    EXPECT_FALSE(fromCmd.IsConnected());
    // A second logon of the same side starts over with its new settings.
    const QString other = NewTempFolder(QStringLiteral("logon")) + QStringLiteral("/other.db");
    // Logging on again on an object that is already connected replaces its settings; the new file
    // has no table t, so the query throws.
    ASSERT_TRUE(fromIni.LogonFromCmd(CmdParams({QStringLiteral("database=") + other})));
    EXPECT_EQ(fromIni.GetConnectionName(), other);
    EXPECT_ANY_THROW(Value(fromIni, QStringLiteral("select count(*) from t")));
}

TEST_F(DBLogon, FailedLogonsSayHowAndWhichDatabase) {
    TDBLogon logon(QStringLiteral("Sqlite"));
    // A folder that does not exist makes the open fail instead of creating the file.
    const QString missing = TestHome() + QStringLiteral("/no/such/folder/shop.db");
    const QString cmdMessage =
        MessageOf([&] { logon.LogonFromCmd(CmdParams({"sqlite_database=" + missing})); });
    // The message is "Can not via cmd login database <path>. " followed by the driver's reason;
    // the size check requires some text after that fixed part.
    EXPECT_TRUE(cmdMessage.startsWith(QStringLiteral("Can not via cmd login database ") + missing + ". "))
        << cmdMessage.toStdString();
    EXPECT_GT(cmdMessage.size(), (QStringLiteral("Can not via cmd login database . ") + missing).size())
        << "the driver's reason follows";

    const QString session = NewIniFile();
    TMyIniFile ini(session);
    ini.WriteString(QStringLiteral("SourceDB"), QStringLiteral("Database"), m_database);
    // UseSSH on a SQLite section is refused at the SSH step with its own reason, before the driver
    // is reached.
    ini.WriteString(QStringLiteral("SourceDB"), QStringLiteral("UseSSH"), QStringLiteral("1"));
    EXPECT_EQ(
        MessageOf([&] { logon.LogonFromIni(session, QStringLiteral("SourceDB")); }),
        QStringLiteral("Can not via ini login database ") + m_database +
            QStringLiteral(". At SSH connect: A SQLite database has no server port to reach through an SSH "
                           "tunnel."));
    // A failed logon leaves the object disconnected and ready for another try.
    EXPECT_FALSE(logon.IsConnected());
    // The SSH request read from the ini section does not stay with the object for the next logon.
    EXPECT_TRUE(logon.LogonFromCmd(CmdParams({"sqlite_database=" + m_database})))
        << "the command line never opens a tunnel";

    EXPECT_EQ(MessageOf([&] {
                  // With no database key, Validate fails first: the name after "database" is empty
                  // and the option's own error text follows.
                  logon.LogonFromCmd(CmdParams({"sql=script.sql", "server=db1"}));
              }),
              QStringLiteral("Can not via cmd login database . Please choose Database."))
        << "without a file the driver would run everything in a temporary database";

    // An unknown kind fails already in the constructor, which looks up a class named from the
    // kind.
    EXPECT_EQ(MessageOf([] { TDBLogon(QStringLiteral("NoSuch")); }),
              QStringLiteral("Can not find class type: UNoSuchDBLogonOption.TNoSuchDBLogonOption"));
}

TEST_F(DBLogon, CheckConnectionReconnectsAndShowsWhyItCannot) {
    TDBLogon logon(QStringLiteral("Sqlite"));
    // The option behind a Sqlite logon is the SQLite subclass; ASSERT stops the test if the cast
    // gives null.
    auto *option = dynamic_cast<TSqliteDBLogonOption *>(logon.GetLogonOption());
    ASSERT_NE(option, nullptr);
    ASSERT_TRUE(logon.LogonFromCmd(CmdParams({"sqlite_database=" + m_database})));
    // CheckConnection returns true on a live connection and reopens a disconnected one without
    // showing anything.
    EXPECT_TRUE(logon.CheckConnection());
    logon.Disconnect();
    EXPECT_TRUE(logon.CheckConnection()) << "opened again";
    EXPECT_TRUE(logon.IsConnected());
    EXPECT_TRUE(m_interaction.Messages.isEmpty());

    logon.Disconnect();
    // The path is changed on the connection itself rather than on the option, so the reopen fails;
    // CheckConnection then returns false and shows exactly one message instead of throwing.
    logon.GetConnection()->SetDatabase(TestHome() + QStringLiteral("/no/such/folder/shop.db"));
    EXPECT_FALSE(logon.CheckConnection());
    ASSERT_EQ(m_interaction.Messages.size(), 1);
    EXPECT_FALSE(m_interaction.Messages.front().isEmpty());
}

#ifdef TESSALINE_LOGON_TESTS_ON_POSTGRES

namespace {

// The fixture server's settings are taken once and returned by value; throwing makes the calling
// test fail with this message.
TPostgresTestServer Server() {
    const TPostgresTestServer server;
    if (!server.Available())
        throw Exception(QStringLiteral("The PostgreSQL test server is not running (fixture \"postgres\")"));
    return server;
}

// Builds the five pg_ keys; the password is a parameter so that a test can pass a wrong one.
QStringList PostgresArguments(const TPostgresTestServer &server, const QString &password) {
    return {"pg_server=" + server.Host(), "pg_port=" + QString::number(server.Port()),
            "pg_database=" + server.Database(), "pg_username=" + server.User(), "pg_password=" + password};
}

} // namespace

TEST_F(DBLogon, PostgresLogonFromTheCommandLineAndFromTheSessionFile) {
    const TPostgresTestServer server = Server();
    TDBLogon fromCmd(QStringLiteral("PostgreSQL"));
    ASSERT_TRUE(fromCmd.LogonFromCmd(CmdParams(PostgresArguments(server, server.Password()))));
    // A PostgreSQL connection name has the form user@host:port:database.
    EXPECT_EQ(fromCmd.GetConnectionName(), server.User() + u'@' + server.Host() + u':' +
                                               QString::number(server.Port()) + u':' + server.Database());

    const QString session = NewIniFile();
    fromCmd.GetLogonOption()->SaveToIni(session, QStringLiteral("SourceDB"));
    // The saved section must not hold the password's plain bytes anywhere.
    EXPECT_FALSE(ReadBytes(session).contains(server.Password().toUtf8()));
    // "Postgres" and "PostgreSQL" name the same kind.
    TDBLogon fromIni(QStringLiteral("Postgres"));
    ASSERT_TRUE(fromIni.LogonFromIni(session, QStringLiteral("SourceDB")));
    EXPECT_EQ(fromIni.GetConnectionName(), fromCmd.GetConnectionName());
}

TEST_F(DBLogon, PostgresRefusalNamesTheDatabaseButNeverThePassword) {
    const TPostgresTestServer server = Server();
    TDBLogon logon(QStringLiteral("Postgres"));
    const QString wrong = QStringLiteral("Wr0ng-Pa55");
    const QString message =
        MessageOf([&] { logon.LogonFromCmd(CmdParams(PostgresArguments(server, wrong))); });
    EXPECT_TRUE(
        message.startsWith(QStringLiteral("Can not via cmd login database ") + server.Database() + ". "))
        << message.toStdString();
    // The refused password must not show in the message, which still names the database.
    EXPECT_FALSE(message.contains(wrong));
    EXPECT_FALSE(logon.IsConnected());
}

TEST_F(DBLogon, PostgresConnectionDroppedByTheServerIsOpenedAgain) {
    const TPostgresTestServer server = Server();
    TDBLogon logon(QStringLiteral("Postgres"));
    ASSERT_TRUE(logon.LogonFromCmd(CmdParams(PostgresArguments(server, server.Password()))));
    const QString backend = Value(logon, QStringLiteral("select pg_backend_pid()"));
    // pg_terminate_backend ends this session from the server side; CheckConnection has to notice
    // and reconnect, which shows as another backend process id, and must show no message.
    server.RunSql(QStringLiteral("select pg_terminate_backend(") + backend + u')');
    EXPECT_TRUE(logon.CheckConnection());
    EXPECT_NE(Value(logon, QStringLiteral("select pg_backend_pid()")), backend);
    EXPECT_TRUE(m_interaction.Messages.isEmpty());
}

#endif
