#include "db/USSHConnection.h"

#include "LogonTestSupport.h"
#include "app/UConsole.h"
#include "app/UException.h"
#include "app/UInteraction.h"
#include "app/UMyIniFile.h"
#include "db/UDBClassInit.h"
#include "db/UDBLogon.h"
#include "db/UPasswordCipher.h"
#include "db/access/UUniConnection.h"
#include "db/access/UUniQuery.h"
#include "db/postgres/UPostgresDBLogonOption.h"
#include "fixtures/UPostgresTestServer.h"
#include "fixtures/USSHTestServer.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpServer>

using namespace tessaline;
using namespace tessaline::test;

namespace {

const QString Section = QStringLiteral("TargetDB");

//! Answers every confirmation the same way and keeps the questions.
class TAnsweringInteraction : public TInteraction {
public:
    explicit TAnsweringInteraction(bool answer) : m_answer(answer) {}
    bool Confirm(const QString &text) override {
        Questions.append(text);
        return m_answer;
    }
    QStringList Questions;

private:
    bool m_answer;
};

//! Holds local ports the way another program would.
class TPortHolder {
public:
    void Hold(int port) {
        m_servers.push_back(std::make_unique<QTcpServer>());
        ASSERT_TRUE(m_servers.back()->listen(QHostAddress::LocalHost, quint16(port))) << port;
    }

private:
    std::vector<std::unique_ptr<QTcpServer>> m_servers;
};

//! The first of 21 consecutive local ports that are all free now, below the range the system takes
//! the local ports of outgoing connections from (32768 on).
int FreePortRange() {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int base = 10000 + int(QRandomGenerator::global()->bounded(22000));
        bool free = true;
        for (int port = base; port <= base + TSSHConnection::LocalPortTries && free; ++port)
            free = !IsPortListening(port);
        if (free)
            return base;
    }
    return 0;
}

//! What ssh-keygen shows as the key's SHA256 fingerprint.
QString KeygenFingerprint(const QString &publicKeyFile) {
    QProcess keygen;
    keygen.start(QStringLiteral("ssh-keygen"),
                 {QStringLiteral("-l"), QStringLiteral("-E"), QStringLiteral("sha256"), QStringLiteral("-f"),
                  publicKeyFile});
    keygen.waitForFinished();
    return QString::fromUtf8(keygen.readAllStandardOutput()).section(u' ', 1, 1);
}

void WriteStore(const QByteArray &content) {
    QFile store(TSSHConnection::KnownHostsFileName());
    ASSERT_TRUE(store.open(QIODevice::WriteOnly | QIODevice::Truncate));
    store.write(content);
}

QByteArray ReadStore() {
    return ReadBytes(TSSHConnection::KnownHostsFileName());
}

class SSHTunnel : public ::testing::Test {
protected:
    void SetUp() override {
        const QString reason = m_ssh.UnavailableReason();
        if (!reason.isEmpty())
            GTEST_SKIP() << reason.toStdString();
        ASSERT_TRUE(m_postgres.Available()) << "the PostgreSQL fixture is not running";
        InitDBClasses();
        QFile::remove(TSSHConnection::KnownHostsFileName());
        m_basePort = FreePortRange();
        ASSERT_GT(m_basePort, 0);
    }
    void TearDown() override { SetInteraction(nullptr); }

    //! The server's key in the store, so that nobody is asked.
    void TrustServer() { WriteStore(m_ssh.KnownHostsLine(m_ssh.HostKey())); }

    //! A tunnel to the fixture's server that forwards to the PostgreSQL server.
    void Configure(TSSHConnection &tunnel) const {
        tunnel.SetHost(m_ssh.Host());
        tunnel.SetPort(m_ssh.Port());
        tunnel.SetUser(m_ssh.User());
        tunnel.SetPassword(m_ssh.Password());
        tunnel.SetDestinationPort(m_postgres.Port());
        tunnel.SetLocalPort(m_basePort);
    }

    //! An ini section of a PostgreSQL logon through the fixture's server, as a session file keeps it.
    QString WriteSession() const {
        TPostgresDBLogonOption option;
        option.SetServer(m_postgres.Host());
        option.SetPort(QString::number(m_postgres.Port()));
        option.SetDatabase(m_postgres.Database());
        option.SetUsername(m_postgres.User());
        option.SetPassword(m_postgres.Password());
        option.SetUseSSH(true);
        option.SSHOption().SetSSHHost(m_ssh.Host());
        option.SSHOption().SetSSHPort(m_ssh.Port());
        option.SSHOption().SetSSHUserName(m_ssh.User());
        option.SSHOption().SetSSHPassword(m_ssh.Password());
        const QString fileName = NewIniFile();
        option.SaveToIni(fileName, Section);
        return fileName;
    }

    static QString Value(TUniConnection &connection, const QString &sql) {
        TUniQuery query(&connection);
        query.SetSQL(sql);
        query.Open();
        return query.Fields(0).AsString();
    }

    TSSHTestServer m_ssh;
    TPostgresTestServer m_postgres;
    int m_basePort = 0;
};

} // namespace

TEST_F(SSHTunnel, IniLogonReachesTheDatabaseThroughTheTunnel) {
    TrustServer();
    const QString session = WriteSession();
    // The session file keeps the SSH password only in its stored form.
    const QString stored = TMyIniFile(session).ReadString(Section, QStringLiteral("SSHPassword"), QString());
    EXPECT_FALSE(ReadBytes(session).contains(m_ssh.Password().toUtf8()));
    EXPECT_EQ(DecryptPassword(stored), m_ssh.Password());

    TDBLogon logon(QStringLiteral("Postgres"));
    TSSHConnection &tunnel = *logon.GetSSHConnection();
    EXPECT_EQ(tunnel.LocalPort(), TSSHConnection::DefaultLocalPort);
    tunnel.SetLocalPort(m_basePort);
    ASSERT_TRUE(logon.LogonFromIni(session, Section));
    EXPECT_TRUE(tunnel.IsConnected());
    EXPECT_EQ(tunnel.DestinationPort(), m_postgres.Port());
    TUniConnection &connection = *logon.GetConnection();
    EXPECT_EQ(connection.Server(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(connection.Port(), m_basePort);
    EXPECT_EQ(Value(connection, QStringLiteral("select inet_server_port()")),
              QString::number(m_postgres.Port()));
    EXPECT_EQ(Value(connection, QStringLiteral("select current_user")), m_postgres.User());

    // The option taken back from the logon describes the database, not the tunnel's local end.
    TPostgresDBLogonOption loaded;
    loaded.LoadFrom(connection, tunnel);
    EXPECT_TRUE(loaded.UseSSH());
    EXPECT_EQ(loaded.Port(), QString::number(m_postgres.Port()));
    EXPECT_EQ(loaded.Server(), m_ssh.Host());
    EXPECT_EQ(loaded.SSHOption().SSHUserName(), m_ssh.User());
    EXPECT_EQ(loaded.SSHOption().SSHPort(), m_ssh.Port());

    // A tunnel that went down is opened again when the connection is checked before a run.
    tunnel.Disconnect();
    EXPECT_TRUE(logon.CheckConnection());
    EXPECT_TRUE(tunnel.IsConnected());
    EXPECT_EQ(Value(connection, QStringLiteral("select inet_server_port()")),
              QString::number(m_postgres.Port()));

    logon.Disconnect();
    EXPECT_FALSE(tunnel.IsConnected());
    EXPECT_FALSE(IsPortListening(m_basePort));

    // A command-line logon of the same side goes straight to the server.
    ASSERT_TRUE(logon.LogonFromCmd(CmdParams({QStringLiteral("pg_server=") + m_postgres.Host(),
                                              QStringLiteral("pg_port=%1").arg(m_postgres.Port()),
                                              QStringLiteral("pg_database=") + m_postgres.Database(),
                                              QStringLiteral("pg_username=") + m_postgres.User(),
                                              QStringLiteral("pg_password=") + m_postgres.Password()})));
    EXPECT_FALSE(tunnel.IsConnected());
    EXPECT_EQ(connection.Port(), m_postgres.Port());
}

TEST_F(SSHTunnel, ForwardsLargeTrafficBothWaysAndSeveralConnectionsAtOnce) {
    TrustServer();
    TSSHConnection tunnel;
    Configure(tunnel);
    tunnel.Connect();
    auto connect = [this, &tunnel](TUniConnection &connection) {
        connection.SetProviderName(QStringLiteral("PostgreSQL"));
        connection.SetServer(QStringLiteral("127.0.0.1"));
        connection.SetPort(tunnel.LocalPort());
        connection.SetDatabase(m_postgres.Database());
        connection.SetUsername(m_postgres.User());
        connection.SetPassword(m_postgres.Password());
        connection.Connect();
    };
    TUniConnection first;
    TUniConnection second;
    connect(first);
    connect(second);
    // Far more than one channel window and one read buffer, each way.
    const QString big(3'000'000, u'x');
    EXPECT_EQ(Value(first, QStringLiteral("select length('") + big + QStringLiteral("')")),
              QStringLiteral("3000000"));
    EXPECT_EQ(Value(second, QStringLiteral("select repeat('ab', 2000000)")),
              QStringLiteral("ab").repeated(2'000'000));
    EXPECT_EQ(Value(first, QStringLiteral("select sum(i) from generate_series(1, 200000) i")),
              QStringLiteral("20000100000"));
    first.Disconnect();
    EXPECT_EQ(Value(second, QStringLiteral("select 1")), QStringLiteral("1"));

    // Closing the tunnel cuts the connections that use it, rather than leaving them hanging.
    tunnel.Disconnect();
    EXPECT_FALSE(tunnel.IsConnected());
    EXPECT_THROW(Value(second, QStringLiteral("select 1")), Exception);
}

TEST_F(SSHTunnel, TakesTheNextFreePortAndFailsWhenTwentyAreTaken) {
    TrustServer();
    const QString session = WriteSession();
    TPortHolder holder;
    holder.Hold(m_basePort);
    {
        TDBLogon logon(QStringLiteral("Postgres"));
        logon.GetSSHConnection()->SetLocalPort(m_basePort);
        ASSERT_TRUE(logon.LogonFromIni(session, Section));
        EXPECT_EQ(logon.GetSSHConnection()->LocalPort(), m_basePort + 1);
        EXPECT_EQ(logon.GetConnection()->Port(), m_basePort + 1);
        EXPECT_EQ(Value(*logon.GetConnection(), QStringLiteral("select 2")), QStringLiteral("2"));
    }
    // Destroying the logon closes its tunnel.
    EXPECT_FALSE(IsPortListening(m_basePort + 1));

    for (int port = m_basePort + 1; port < m_basePort + TSSHConnection::LocalPortTries; ++port)
        holder.Hold(port);
    TDBLogon logon(QStringLiteral("Postgres"));
    logon.GetSSHConnection()->SetLocalPort(m_basePort);
    try {
        logon.LogonFromIni(session, Section);
        FAIL() << "logged on with every port taken";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("Can not via ini login database ") + m_postgres.Database() +
                      QStringLiteral(". At SSH connect: Can not use SSH tunneling: bing listen port "
                                     "error."));
    }
    EXPECT_FALSE(logon.GetSSHConnection()->IsConnected());
    EXPECT_FALSE(logon.IsConnected());
    // The port after the twenty is free, and still not taken.
    EXPECT_FALSE(IsPortListening(m_basePort + TSSHConnection::LocalPortTries));
}

TEST_F(SSHTunnel, FailuresSayWhatWentWrongAndNeverShowThePassword) {
    struct TCase {
        const char *name;
        std::function<void(TSSHConnection &)> arrange;
        QString expected;
    };
    const QString server = QStringLiteral("%1:%2").arg(m_ssh.Host()).arg(m_ssh.Port());
    const int closedPort = FreePortRange();
    const std::vector<TCase> cases = {
        {"wrong password",
         [](TSSHConnection &tunnel) { tunnel.SetPassword(QStringLiteral("not-the-password")); },
         QStringLiteral("The SSH server %1 did not let user \"%2\" in: ").arg(server, m_ssh.User())},
        {"unreachable host",
         [closedPort](TSSHConnection &tunnel) {
             tunnel.SetHost(QStringLiteral("127.0.0.1"));
             tunnel.SetPort(closedPort);
         },
         QStringLiteral("Can not connect to the SSH server 127.0.0.1:%1: ").arg(closedPort)},
        {"nothing listening at the destination",
         [closedPort](TSSHConnection &tunnel) { tunnel.SetDestinationPort(closedPort); },
         QStringLiteral("The SSH server %1 does not forward to %2:%3: ")
             .arg(server, m_ssh.Host())
             .arg(closedPort)},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        TrustServer();
        TAnsweringInteraction interaction(true);
        SetInteraction(&interaction);
        TSSHConnection tunnel;
        Configure(tunnel);
        c.arrange(tunnel);
        const QString password = tunnel.Password();
        try {
            tunnel.Connect();
            ADD_FAILURE() << "connected";
        } catch (const Exception &e) {
            EXPECT_TRUE(e.Message().startsWith(c.expected)) << e.Message().toStdString();
            EXPECT_FALSE(e.Message().contains(password));
        }
        EXPECT_FALSE(tunnel.IsConnected());
        EXPECT_FALSE(IsPortListening(m_basePort));
        EXPECT_TRUE(interaction.Questions.isEmpty());
        SetInteraction(nullptr);
    }
}

TEST_F(SSHTunnel, KeyProblemsAreRefusedWithAMessageThatSaysWhatToDo) {
    TSSHConnection tunnel;
    Configure(tunnel);
    const QString store = TSSHConnection::KnownHostsFileName();
    try {
        tunnel.Connect();
        FAIL() << "an unknown key was accepted without asking";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("is not known"))) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(store));
        EXPECT_TRUE(e.Message().contains(KeygenFingerprint(m_ssh.HostKeyFile())));
    }
    EXPECT_FALSE(ReadStore().contains(m_ssh.HostKey().split(' ').last()));

    const QByteArray otherKey =
        "ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAIOMqqnkVzrm0SdG6UOoqKLsabgH5C9okWi0dh2l9GKJl";
    WriteStore(m_ssh.KnownHostsLine(otherKey));
    TAnsweringInteraction yes(true);
    SetInteraction(&yes);
    try {
        tunnel.Connect();
        FAIL() << "a changed key was accepted";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("differs from the key stored for it in ") + store))
            << e.Message().toStdString();
    }
    // Nobody is asked to wave a changed key through, and the stored key stays.
    EXPECT_TRUE(yes.Questions.isEmpty());
    EXPECT_EQ(ReadStore(), m_ssh.KnownHostsLine(otherKey));
}

TEST_F(SSHTunnel, AnAcceptedKeyIsStoredAndNotAskedForAgain) {
    TAnsweringInteraction no(false);
    SetInteraction(&no);
    TSSHConnection tunnel;
    Configure(tunnel);
    EXPECT_THROW(tunnel.Connect(), Exception);
    ASSERT_EQ(no.Questions.size(), 1);
    EXPECT_EQ(no.Questions.at(0), QStringLiteral("The authenticity of server can not be verified.\r\n"
                                                 "Fingerprint for the key received from server: ") +
                                      KeygenFingerprint(m_ssh.HostKeyFile()) +
                                      QStringLiteral(".\r\nKey length: 256 bits.\r\n"
                                                     "Are you sure you want to continue connecting?"));

    TAnsweringInteraction yes(true);
    SetInteraction(&yes);
    tunnel.Connect();
    EXPECT_TRUE(tunnel.IsConnected());
    EXPECT_EQ(yes.Questions.size(), 1);
    EXPECT_TRUE(ReadStore().contains(m_ssh.HostKey()));

    tunnel.Connect();
    TSSHConnection another;
    Configure(another);
    another.SetLocalPort(tunnel.LocalPort() + 1);
    another.Connect();
    EXPECT_TRUE(another.IsConnected());
    EXPECT_EQ(yes.Questions.size(), 1);
}
