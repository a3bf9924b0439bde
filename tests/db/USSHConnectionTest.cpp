#include "db/USSHConnection.h"

#include "LogonTestSupport.h"
#include "app/UDBClassInit.h"
#include "base/UException.h"
#include "base/UMyIniFile.h"
#include "db/UDBLogon.h"
#include "db/UPasswordCipher.h"
#include "db/access/UUniConnection.h"
#include "db/access/UUniQuery.h"
#include "fixtures/UPostgresTestServer.h"
#include "fixtures/USSHTestServer.h"
#include "kinds/postgres/UPostgresDBLogonOption.h"
#include "log/UInteraction.h"
#include "log/ULog.h"
#include "log/ULogAppender.h"

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <QDir>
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

//! The byte at an offset of the stream that the test server pushes and the echo clients send: a
//! period of 251, so that a block lost or repeated at any power-of-two size shows.
char PatternByte(qint64 offset) {
    return char(offset % 251);
}

void FillPattern(char *data, size_t size, qint64 offset) {
    for (size_t i = 0; i < size; ++i)
        data[i] = PatternByte(offset + qint64(i));
}

//! True when a socket call failed only for now: nothing to take or no room yet.
bool FailedForNow() {
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
}

//! A socket closed with its owner.
class TSocket {
public:
    explicit TSocket(int fd) : m_fd(fd) {}
    TSocket(const TSocket &) = delete;
    TSocket &operator=(const TSocket &) = delete;
    ~TSocket() {
        if (m_fd >= 0)
            close(m_fd);
    }
    int Fd() const { return m_fd; }

private:
    int m_fd;
};

//! A TCP server on 127.0.0.1 at a free port for the tunnel to forward to, on a thread of its own. A
//! connection's first byte says what it wants: 'P' has the pattern pushed at it until StopPushing
//! (PushLimit bytes at most), after which the server ends its sending side; 'E' has every byte it
//! sends echoed, its end ending the echo. The server holds EchoBuffer bytes per connection at most
//! and stops by itself after LifetimeSeconds.
class TPushEchoServer {
public:
    static constexpr qint64 PushLimit = qint64(256) << 20;
    static constexpr size_t EchoBuffer = 64 * 1024;
    static constexpr int LifetimeSeconds = 300;

    TPushEchoServer() {
        m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_listener >= 0 && bind(m_listener, reinterpret_cast<const sockaddr *>(&address), length) == 0 &&
            listen(m_listener, 16) == 0 &&
            getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length) == 0)
            m_port = ntohs(address.sin_port);
        m_thread = std::thread(&TPushEchoServer::Run, this);
    }
    TPushEchoServer(const TPushEchoServer &) = delete;
    TPushEchoServer &operator=(const TPushEchoServer &) = delete;
    ~TPushEchoServer() {
        m_stop = true;
        m_thread.join();
        for (const TConnection &connection : m_connections)
            close(connection.fd);
        if (m_listener >= 0)
            close(m_listener);
    }

    //! 0 when the server could not listen.
    int Port() const { return m_port; }
    //! Bytes the pushing connections have handed to their sockets so far.
    qint64 Pushed() const { return m_pushed; }
    void StopPushing() { m_stopPushing = true; }

private:
    struct TConnection {
        explicit TConnection(int socket) : fd(socket) {}

        int fd = -1;
        char mode = 0;
        qint64 pushed = 0;
        std::vector<char> pending;
        bool inputEnded = false;
        bool outputEnded = false;
        bool failed = false;
    };

    void Run() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(LifetimeSeconds);
        std::vector<char> chunk(EchoBuffer);
        std::vector<pollfd> fds;
        while (!m_stop && std::chrono::steady_clock::now() < end) {
            fds.assign(1, {m_listener, POLLIN, 0});
            for (const TConnection &connection : m_connections)
                fds.push_back({connection.fd, Events(connection), 0});
            poll(fds.data(), fds.size(), 20);
            for (int fd; (fd = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK)) >= 0;)
                m_connections.emplace_back(fd);
            for (TConnection &connection : m_connections)
                Serve(connection, chunk);
            std::erase_if(m_connections, [](const TConnection &connection) {
                if (connection.failed)
                    close(connection.fd);
                return connection.failed;
            });
        }
    }

    short Events(const TConnection &connection) const {
        if (connection.mode == 0)
            return POLLIN;
        short events = 0;
        if (connection.mode == 'E' && !connection.inputEnded && connection.pending.size() < EchoBuffer)
            events |= POLLIN;
        if (!connection.outputEnded && (connection.mode == 'P' || !connection.pending.empty()))
            events |= POLLOUT;
        return events;
    }

    void Serve(TConnection &connection, std::vector<char> &chunk) {
        if (connection.mode == 0) {
            char mode = 0;
            const ssize_t received = recv(connection.fd, &mode, 1, 0);
            if (received == 1)
                connection.mode = mode;
            connection.failed = received == 0 || (received < 0 && !FailedForNow());
        } else if (connection.mode == 'P') {
            Push(connection, chunk);
        } else {
            Echo(connection);
        }
    }

    void Push(TConnection &connection, std::vector<char> &chunk) {
        if (connection.outputEnded)
            return;
        if (m_stopPushing || connection.pushed == PushLimit) {
            shutdown(connection.fd, SHUT_WR);
            connection.outputEnded = true;
            return;
        }
        const size_t size = size_t(std::min<qint64>(qint64(chunk.size()), PushLimit - connection.pushed));
        FillPattern(chunk.data(), size, connection.pushed);
        const ssize_t sent = send(connection.fd, chunk.data(), size, MSG_NOSIGNAL);
        if (sent > 0) {
            connection.pushed += sent;
            m_pushed += sent;
        }
        connection.failed = sent < 0 && !FailedForNow();
    }

    void Echo(TConnection &connection) {
        const size_t room = EchoBuffer - connection.pending.size();
        if (!connection.inputEnded && room > 0) {
            const size_t held = connection.pending.size();
            connection.pending.resize(held + room);
            const ssize_t received = recv(connection.fd, connection.pending.data() + held, room, 0);
            connection.pending.resize(held + size_t(std::max<ssize_t>(received, 0)));
            connection.inputEnded = received == 0;
            connection.failed = received < 0 && !FailedForNow();
        }
        if (!connection.pending.empty()) {
            const ssize_t sent =
                send(connection.fd, connection.pending.data(), connection.pending.size(), MSG_NOSIGNAL);
            if (sent > 0)
                connection.pending.erase(connection.pending.begin(), connection.pending.begin() + sent);
            connection.failed = connection.failed || (sent < 0 && !FailedForNow());
        }
        if (connection.inputEnded && connection.pending.empty() && !connection.outputEnded) {
            shutdown(connection.fd, SHUT_WR);
            connection.outputEnded = true;
        }
    }

    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_stopPushing{false};
    std::atomic<qint64> m_pushed{0};
    std::vector<TConnection> m_connections;
    std::thread m_thread;
};

//! A connection to 127.0.0.1 at the port that does not block, which first sends the byte `mode`. A
//! small receive buffer makes a client that does not read fill up soon.
int ConnectLocal(int port, char mode, bool smallReceiveBuffer) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (smallReceiveBuffer) {
        const int size = 16 * 1024;
        setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 ||
        send(fd, &mode, 1, MSG_NOSIGNAL) != 1) {
        close(fd);
        return -1;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    return fd;
}

//! Sends the pattern on from `sent` until the socket takes no more.
void SendPattern(int fd, qint64 &sent) {
    std::vector<char> chunk(64 * 1024);
    for (;;) {
        FillPattern(chunk.data(), chunk.size(), sent);
        const ssize_t written = send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL);
        if (written <= 0)
            return;
        sent += written;
    }
}

//! Calls progress every 100 ms until what it returns stays the same for half a second; false when it
//! keeps changing for a minute.
bool Stalls(const std::function<qint64()> &progress) {
    qint64 last = -1;
    int unchanged = 0;
    for (int round = 0; round < 600 && unchanged < 5; ++round) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const qint64 now = progress();
        unchanged = now == last && now > 0 ? unchanged + 1 : 0;
        last = now;
    }
    return unchanged == 5;
}

//! How reading a connection to its end went.
struct TReadEnd {
    qint64 bytes = 0;
    bool ended = false;  // the other side ended or cut it
    bool reset = false;  // it was cut
    bool inOrder = true; // every byte was the pattern's
};

TReadEnd ReadToEnd(int fd, int seconds) {
    TReadEnd end;
    std::vector<char> chunk(64 * 1024);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!end.ended && std::chrono::steady_clock::now() < deadline) {
        pollfd waited{fd, POLLIN, 0};
        poll(&waited, 1, 100);
        const ssize_t received = recv(fd, chunk.data(), chunk.size(), 0);
        for (ssize_t i = 0; i < received; ++i)
            end.inOrder = end.inOrder && chunk[size_t(i)] == PatternByte(end.bytes + i);
        end.bytes += std::max<ssize_t>(received, 0);
        end.reset = received < 0 && !FailedForNow();
        end.ended = received == 0 || end.reset;
    }
    return end;
}

//! Sends `bytes` of the pattern and reads the echo at the same time, then ends its sending side;
//! empty when every byte came back in order followed by the end, else what went wrong.
QString EchoThrough(int fd, qint64 bytes, int seconds) {
    qint64 sent = 0;
    qint64 received = 0;
    std::vector<char> chunk(64 * 1024);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd waited{fd, short(POLLIN | (sent < bytes ? POLLOUT : 0)), 0};
        poll(&waited, 1, 100);
        if (sent < bytes) {
            const size_t size = size_t(std::min<qint64>(qint64(chunk.size()), bytes - sent));
            FillPattern(chunk.data(), size, sent);
            const ssize_t written = send(fd, chunk.data(), size, MSG_NOSIGNAL);
            if (written < 0 && !FailedForNow())
                return QStringLiteral("sending failed after %1 bytes").arg(sent);
            sent += std::max<ssize_t>(written, 0);
            if (sent == bytes)
                shutdown(fd, SHUT_WR);
        }
        const ssize_t read = recv(fd, chunk.data(), chunk.size(), 0);
        if (read == 0)
            return received == bytes
                       ? QString()
                       : QStringLiteral("the echo ended after %1 of %2 bytes").arg(received).arg(bytes);
        if (read < 0 && !FailedForNow())
            return QStringLiteral("the echo was cut after %1 bytes").arg(received);
        for (ssize_t i = 0; i < read; ++i)
            if (chunk[size_t(i)] != PatternByte(received + i))
                return QStringLiteral("echoed byte %1 differs").arg(received + i);
        received += std::max<ssize_t>(read, 0);
    }
    return QStringLiteral("%1 of %2 bytes sent and %3 echoed within %4 seconds")
        .arg(sent)
        .arg(bytes)
        .arg(received)
        .arg(seconds);
}

//! Runs work on a thread of its own. A call that hangs can be neither stopped nor waited for, so
//! when it has not finished within the seconds the test program ends with a message.
void FinishWithin(int seconds, const char *what, const std::function<void()> &work) {
    std::promise<void> done;
    std::future<void> finished = done.get_future();
    std::thread worker([&] {
        work();
        done.set_value();
    });
    if (finished.wait_for(std::chrono::seconds(seconds)) != std::future_status::ready) {
        std::fprintf(stderr, "%s did not finish within %d seconds\n", what, seconds);
        std::_Exit(EXIT_FAILURE);
    }
    worker.join();
}

int ThreadCount() {
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

//! A thread that was joined may stay listed for a moment.
bool ThreadCountComesBackTo(int count) {
    for (int round = 0; round < 100 && ThreadCount() != count; ++round)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return ThreadCount() == count;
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

TEST_F(SSHTunnel, AConnectionWhoseReaderStopsHoldsUpNoOtherAndLosesNothing) {
    TrustServer();
    TPushEchoServer destination;
    ASSERT_GT(destination.Port(), 0);
    TSSHConnection tunnel;
    Configure(tunnel);
    tunnel.SetDestinationPort(destination.Port());
    tunnel.Connect();

    // A client that asks for a stream and reads none of it, until everything on the way is full.
    const TSocket stalled(ConnectLocal(tunnel.LocalPort(), 'P', true));
    ASSERT_GE(stalled.Fd(), 0);
    ASSERT_TRUE(Stalls([&] { return destination.Pushed(); }));
    ASSERT_LT(destination.Pushed(), TPushEchoServer::PushLimit) << "nothing held the stream back";

    // Another connection through the same tunnel moves data both ways at once meanwhile.
    const TSocket echoed(ConnectLocal(tunnel.LocalPort(), 'E', false));
    ASSERT_GE(echoed.Fd(), 0);
    EXPECT_EQ(EchoThrough(echoed.Fd(), qint64(16) << 20, 120), QString());

    // The stalled connection gets every byte in order once its reader is back.
    destination.StopPushing();
    const TReadEnd end = ReadToEnd(stalled.Fd(), 120);
    EXPECT_TRUE(end.ended && !end.reset) << end.bytes;
    EXPECT_TRUE(end.inOrder);
    EXPECT_EQ(end.bytes, destination.Pushed());
    EXPECT_TRUE(tunnel.IsConnected());
}

TEST_F(SSHTunnel, DisconnectEndsStalledTransfersAtOnceAndLeavesNoThread) {
    TrustServer();
    TPushEchoServer destination;
    ASSERT_GT(destination.Port(), 0);
    const int threads = ThreadCount();
    TSSHConnection tunnel;
    Configure(tunnel);
    tunnel.SetDestinationPort(destination.Port());
    tunnel.Connect();
    EXPECT_EQ(ThreadCount(), threads + 1);

    // One client reads nothing of what comes; the other sends without reading the echo, so that its
    // data stops both on the way out and on the way back.
    const TSocket pushed(ConnectLocal(tunnel.LocalPort(), 'P', true));
    const TSocket echoed(ConnectLocal(tunnel.LocalPort(), 'E', true));
    ASSERT_GE(pushed.Fd(), 0);
    ASSERT_GE(echoed.Fd(), 0);
    ASSERT_TRUE(Stalls([&] { return destination.Pushed(); }));
    qint64 sent = 0;
    ASSERT_TRUE(Stalls([&] {
        SendPattern(echoed.Fd(), sent);
        return sent;
    }));

    FinishWithin(60, "Disconnect during stalled transfers", [&] { tunnel.Disconnect(); });
    EXPECT_FALSE(tunnel.IsConnected());
    EXPECT_FALSE(IsPortListening(tunnel.LocalPort()));
    EXPECT_TRUE(ThreadCountComesBackTo(threads));
    // Closing the tunnel cut both connections.
    EXPECT_TRUE(ReadToEnd(pushed.Fd(), 60).ended);
    EXPECT_TRUE(ReadToEnd(echoed.Fd(), 60).ended);
}

TEST_F(SSHTunnel, AProblemWhileForwardingIsLoggedOnCloseEvenWhenALogCannotBeWritten) {
    TrustServer();
    QTcpServer destination;
    ASSERT_TRUE(destination.listen(QHostAddress::LocalHost));
    const int port = destination.serverPort();
    auto tunnel = std::make_unique<TSSHConnection>();
    Configure(*tunnel);
    tunnel->SetDestinationPort(port);
    tunnel->Connect();
    // Nothing listens there any more: the server refuses the next connection's channel, and the
    // tunnel closes that connection and goes on.
    destination.close();
    const TSocket refused(ConnectLocal(tunnel->LocalPort(), 'E', false));
    ASSERT_GE(refused.Fd(), 0);
    EXPECT_TRUE(ReadToEnd(refused.Fd(), 60).ended);
    EXPECT_TRUE(tunnel->IsConnected());

    // An error log below a regular file cannot be written, whoever runs the test.
    const QString folder = NewTempFolder(QStringLiteral("ssh-log"));
    QFile blocker(folder + QStringLiteral("/file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    TFileLogAppender unwritable(folder + QStringLiteral("/file/exception.log"));
    unwritable.SetLevelError();
    TMemoryLogAppender memory;
    TLog::Global().AddAppender(&unwritable);
    TLog::Global().AddAppender(&memory);
    tunnel.reset();
    TLog::Global().RemoveAppender(&unwritable);
    TLog::Global().RemoveAppender(&memory);
    const QString expected =
        QStringLiteral("\t[error]\tTSSHConnection: the SSH server did not open a channel to 127.0.0.1:%1: ")
            .arg(port);
    EXPECT_TRUE(memory.GetText().contains(expected)) << memory.GetText().toStdString();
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
