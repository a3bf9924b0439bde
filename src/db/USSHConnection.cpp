#include "db/USSHConnection.h"

#include "base/UConfigIni.h"
#include "base/UException.h"
#include "base/URunMode.h"
#include "log/UInteraction.h"
#include "log/ULog.h"

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <libssh/libssh.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace tessaline {

namespace {

const QString PortError = QStringLiteral("Can not use SSH tunneling: bing listen port error.");
// Bytes a forwarded connection holds in each direction. When the buffer toward the local side is
// full its channel is not read, and the SSH window holds the destination back; when the buffer toward
// the channel is full the local socket is not read.
constexpr size_t BufferSize = 64 * 1024;
// How long the forwarding thread sleeps when nothing happens; Disconnect wakes it at once.
constexpr int IdlePollMs = 500;
// Reads of the SSH socket per round, so that a busy session does not starve the local sockets.
constexpr int SessionReadsPerRound = 16;

QString SessionError(ssh_session session) {
    return QString::fromUtf8(ssh_get_error(session));
}

QString ServerText(const QString &host, int port) {
    return host + u':' + QString::number(port);
}

//! A socket listening on 127.0.0.1 at the port; -1 when the port cannot be had.
int ListenLocal(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    // A port whose last connections are still closing is free, as it is for any server; a port
    // another socket listens on is not.
    const int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 ||
        listen(fd, SOMAXCONN) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

//! Bytes on their way from one side of a forwarded connection to the other: at most BufferSize,
//! taken from the front and added at the back.
class TRelayBuffer {
public:
    TRelayBuffer() : m_bytes(BufferSize) {}

    bool IsEmpty() const { return m_begin == m_end; }
    bool IsFull() const { return Size() == BufferSize; }
    const char *Data() const { return m_bytes.data() + m_begin; }
    size_t Size() const { return m_end - m_begin; }
    void Consumed(size_t count) {
        m_begin += count;
        if (m_begin == m_end)
            m_begin = m_end = 0;
    }
    void Clear() { m_begin = m_end = 0; }

    //! The room for new bytes, all of it behind End(): what is left moves to the front first.
    size_t MakeRoom() {
        if (m_begin > 0) {
            std::memmove(m_bytes.data(), m_bytes.data() + m_begin, Size());
            m_end -= m_begin;
            m_begin = 0;
        }
        return BufferSize - m_end;
    }
    char *End() { return m_bytes.data() + m_end; }
    void Filled(size_t count) { m_end += count; }

private:
    std::vector<char> m_bytes;
    size_t m_begin = 0;
    size_t m_end = 0;
};

//! One length-prefixed string of a key blob at pos; empty past the end.
QByteArray WireString(const QByteArray &blob, qsizetype &pos) {
    if (pos + 4 > blob.size())
        return QByteArray();
    const auto *bytes = reinterpret_cast<const unsigned char *>(blob.constData() + pos);
    const qsizetype length = (qsizetype(bytes[0]) << 24) | (bytes[1] << 16) | (bytes[2] << 8) | bytes[3];
    pos += 4;
    if (length > blob.size() - pos)
        return QByteArray();
    const QByteArray value = blob.mid(pos, length);
    pos += length;
    return value;
}

//! The bit length of an unsigned big-endian number.
int NumberBits(const QByteArray &number) {
    qsizetype first = 0;
    while (first < number.size() && number.at(first) == 0)
        ++first;
    if (first == number.size())
        return 0;
    int bits = int(number.size() - first - 1) * 8;
    for (auto top = static_cast<unsigned char>(number.at(first)); top != 0; top >>= 1)
        ++bits;
    return bits;
}

//! The key's size in bits: the modulus of an RSA key, the prime of a DSA key, the curve's size
//! of the others.
int KeyBits(ssh_key key) {
    switch (ssh_key_type(key)) {
    case SSH_KEYTYPE_ED25519:
    case SSH_KEYTYPE_ED25519_CERT01:
    case SSH_KEYTYPE_SK_ED25519:
    case SSH_KEYTYPE_SK_ED25519_CERT01:
    case SSH_KEYTYPE_ECDSA_P256:
    case SSH_KEYTYPE_ECDSA_P256_CERT01:
    case SSH_KEYTYPE_SK_ECDSA:
    case SSH_KEYTYPE_SK_ECDSA_CERT01:
        return 256;
    case SSH_KEYTYPE_ECDSA_P384:
    case SSH_KEYTYPE_ECDSA_P384_CERT01:
        return 384;
    case SSH_KEYTYPE_ECDSA_P521:
    case SSH_KEYTYPE_ECDSA_P521_CERT01:
        return 521;
    case SSH_KEYTYPE_RSA:
    case SSH_KEYTYPE_DSS:
        break;
    default:
        return 0;
    }
    char *base64 = nullptr;
    if (ssh_pki_export_pubkey_base64(key, &base64) != SSH_OK)
        return 0;
    const QByteArray blob = QByteArray::fromBase64(base64);
    ssh_string_free_char(base64);
    // RSA: name, exponent, modulus; DSA: name, p, q, g, y.
    qsizetype pos = 0;
    WireString(blob, pos);
    if (ssh_key_type(key) == SSH_KEYTYPE_RSA)
        WireString(blob, pos);
    return NumberBits(WireString(blob, pos));
}

//! "SHA256:" and the key's digest in base64, as OpenSSH shows it.
QString Fingerprint(ssh_key key) {
    unsigned char *hash = nullptr;
    size_t length = 0;
    if (ssh_get_publickey_hash(key, SSH_PUBLICKEY_HASH_SHA256, &hash, &length) != SSH_OK)
        return QString();
    char *text = ssh_get_fingerprint_hash(SSH_PUBLICKEY_HASH_SHA256, hash, length);
    ssh_clean_pubkey_hash(&hash);
    const QString fingerprint = QString::fromUtf8(text);
    ssh_string_free_char(text);
    return fingerprint;
}

//! Accepts a key the store knows; asks about one it does not and stores it when the answer is
//! yes; refuses a key that differs from the stored one.
void CheckHostKey(ssh_session session, const QString &server) {
    ssh_key key = nullptr;
    if (ssh_get_server_publickey(session, &key) != SSH_OK)
        throw Exception(
            QStringLiteral("The SSH server %1 sent no host key: %2").arg(server, SessionError(session)));
    const QString fingerprint = Fingerprint(key);
    const int bits = KeyBits(key);
    ssh_key_free(key);
    const QString store = TSSHConnection::KnownHostsFileName();

    switch (ssh_session_is_known_server(session)) {
    case SSH_KNOWN_HOSTS_OK:
        return;
    case SSH_KNOWN_HOSTS_CHANGED:
    case SSH_KNOWN_HOSTS_OTHER:
        // Never accepted silently: a key that changed may be someone in between.
        throw Exception(
            QStringLiteral("The host key of the SSH server %1 (%2) differs from the key stored for it in %3. "
                           "Someone may be intercepting the connection, so it was refused. If the server's "
                           "key was really replaced, remove the old key of %1 from that file.")
                .arg(server, fingerprint, store));
    case SSH_KNOWN_HOSTS_UNKNOWN:
    case SSH_KNOWN_HOSTS_NOT_FOUND:
        break;
    default:
        throw Exception(QStringLiteral("Can not check the host key of the SSH server %1 against %2: %3")
                            .arg(server, store, SessionError(session)));
    }

    if (!Interaction().ConfirmHostKey(server, fingerprint, bits)) {
        if (IsGUIMode())
            throw Exception(QStringLiteral("The host key of the SSH server %1 (%2) was not accepted.")
                                .arg(server, fingerprint));
        throw Exception(
            QStringLiteral("The host key of the SSH server %1 (%2) is not known, and a run without a "
                           "window cannot ask whether to trust it. Log on through the tunnel once "
                           "from the program's window and accept the key, or add the server's "
                           "key to %3.")
                .arg(server, fingerprint, store));
    }
    if (ssh_session_update_known_hosts(session) != SSH_OK)
        throw Exception(QStringLiteral("Can not store the host key of the SSH server %1 in %2: %3")
                            .arg(server, store, SessionError(session)));
    TLog::Global().Info(
        QStringLiteral("TSSHConnection: host key %1 of %2 stored in %3").arg(fingerprint, server, store));
}

//! Authenticates with the private key of the file, unlocked by the passphrase when it is encrypted.
int AuthenticateByKeyFile(ssh_session session, const QString &fileName, const QString &passphrase) {
    const QByteArray path = QFile::encodeName(fileName);
    const QByteArray secret = passphrase.toUtf8();
    ssh_key key = nullptr;
    if (ssh_pki_import_privkey_file(path.constData(), passphrase.isEmpty() ? nullptr : secret.constData(),
                                    nullptr, nullptr, &key) != SSH_OK)
        throw Exception(QStringLiteral("Can not read the SSH private key file %1: it is missing, is no key, "
                                       "or its passphrase is wrong.")
                            .arg(fileName));
    const int authenticated = ssh_userauth_publickey(session, nullptr, key);
    ssh_key_free(key);
    return authenticated;
}

} // namespace

//! An open tunnel: the session, the listener and, once forwarding, the thread that owns both.
struct TSSHConnection::TTunnel {
    //! One forwarded local connection and its channel. Each direction has its own bounded buffer, so
    //! a side that does not take its bytes holds back only its own connection.
    struct TForward {
        TForward(int socket, ssh_channel forwardChannel)
            : fd(socket), channel(forwardChannel), since(std::chrono::steady_clock::now()) {}

        int fd = -1;
        ssh_channel channel = nullptr;
        std::chrono::steady_clock::time_point since; // when the channel was asked for
        TRelayBuffer toChannel;
        TRelayBuffer toLocal;
        bool open = false;        // the server opened the channel
        bool localEof = false;    // the local side sent its last byte
        bool eofSent = false;     // the channel was told so
        bool remoteEof = false;   // the destination sent its last byte
        bool shutDown = false;    // the local side was told so
        bool channelGone = false; // the channel takes no more bytes
        bool failed = false;

        //! What to wait for on the local socket: nothing while the channel opens or both buffers wait
        //! for the other side.
        short LocalEvents() const {
            if (!open || failed)
                return 0;
            short events = 0;
            if (!localEof && !toChannel.IsFull())
                events |= POLLIN;
            if (!toLocal.IsEmpty())
                events |= POLLOUT;
            return events;
        }
    };

    ssh_session session = nullptr;
    ssh_event event = nullptr;
    int listener = -1;
    int wake[2] = {-1, -1};
    QByteArray destinationHost;
    int destinationPort = 0;
    int localPort = 0;
    std::atomic<bool> alive{false};
    std::atomic<bool> stopping{false};
    std::thread thread;
    std::vector<TForward> forwards;
    // Bytes the session has read from its socket, to tell when channel calls took in packets that
    // poll will not report again.
    ssh_counter_struct received{};
    // What went wrong while forwarding: the loggers belong to the main thread, which writes these
    // out once the forwarding thread has ended.
    QStringList problems;

    TTunnel() = default;
    TTunnel(const TTunnel &) = delete;
    TTunnel &operator=(const TTunnel &) = delete;

    ~TTunnel() {
        stopping = true;
        if (thread.joinable()) {
            const char byte = 0;
            [[maybe_unused]] const ssize_t written = write(wake[1], &byte, 1);
            thread.join();
        }
        CloseForwards();
        for (const QString &problem : problems)
            TLog::Global().Error(QStringLiteral("TSSHConnection: ") + problem);
        for (int fd : {listener, wake[0], wake[1]})
            if (fd >= 0)
                close(fd);
        if (event) {
            ssh_event_remove_session(event, session);
            ssh_event_free(event);
        }
        if (session) {
            ssh_set_counters(session, nullptr, nullptr);
            if (ssh_is_connected(session))
                ssh_disconnect(session);
            ssh_free(session);
        }
    }

    //! Asks for the channel to the destination: SSH_OK, SSH_AGAIN while a session that does not
    //! block waits for the answer, SSH_ERROR with the session's message when the server refuses.
    int OpenForward(ssh_channel channel) const {
        return ssh_channel_open_forward(channel, destinationHost.constData(), destinationPort, "127.0.0.1",
                                        localPort);
    }

    //! A channel to the destination, opened in a blocking session; nullptr with the session's message
    //! when the server refuses.
    ssh_channel OpenChannel(QString &error) {
        ssh_channel channel = ssh_channel_new(session);
        if (channel && OpenForward(channel) == SSH_OK)
            return channel;
        error = SessionError(session);
        if (channel)
            ssh_channel_free(channel);
        return nullptr;
    }

    //! From here on only the forwarding thread touches the session, and no call of it blocks: the
    //! thread waits in poll alone, so that every connection moves on its own and a stop is seen at once.
    bool StartForwarding() {
        event = ssh_event_new();
        if (!event || ssh_event_add_session(event, session) != SSH_OK)
            return false;
        ssh_set_counters(session, &received, nullptr);
        ssh_set_blocking(session, 0);
        alive = true;
        thread = std::thread(&TTunnel::Run, this);
        return true;
    }

    void Run() {
        std::vector<pollfd> fds;
        const int sshFd = ssh_get_fd(session);
        bool again = false;
        while (!stopping) {
            fds.clear();
            fds.push_back({wake[0], POLLIN, 0});
            fds.push_back({listener, POLLIN, 0});
            const bool sending = (ssh_get_poll_flags(session) & SSH_WRITE_PENDING) != 0;
            fds.push_back({sshFd, short(POLLIN | (sending ? POLLOUT : 0)), 0});
            for (const TForward &forward : forwards) {
                // A socket not waited on is left out, so that its hang-up does not wake poll in vain.
                const short events = forward.LocalEvents();
                fds.push_back({events != 0 ? forward.fd : -1, events, 0});
            }
            if (poll(fds.data(), fds.size(), again ? 0 : IdlePollMs) < 0 && errno != EINTR)
                break;
            if (stopping)
                break;
            if (fds[2].revents != 0)
                ReadSession();
            const uint64_t before = received.in_bytes;
            for (size_t i = 0; i < forwards.size(); ++i)
                Move(forwards[i], fds[3 + i].revents);
            if (fds[1].revents & POLLIN)
                Accept();
            CloseFinished();
            if (!ssh_is_connected(session)) {
                Problem(QStringLiteral("the SSH session ended: ") + SessionError(session));
                break;
            }
            // Packets taken in while moving data may be meant for a connection already served in this
            // round; poll does not report them again.
            again = received.in_bytes != before;
        }
        alive = false;
        CloseForwards();
        // Connections to a tunnel that no longer forwards are refused at once instead of waiting.
        close(listener);
        listener = -1;
    }

    //! Takes in what the server sent and sends what waits, a bounded number of reads at a time.
    void ReadSession() {
        for (int read = 0; read < SessionReadsPerRound; ++read) {
            const uint64_t before = received.in_bytes;
            ssh_event_dopoll(event, 0);
            if (received.in_bytes == before)
                break;
        }
    }

    void Problem(const QString &text) { problems.append(text); }

    void Accept() {
        for (;;) {
            const int fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (fd < 0 && (errno == EINTR || errno == ECONNABORTED))
                continue;
            if (fd < 0)
                return;
            ssh_channel channel = ssh_channel_new(session);
            if (!channel) {
                RefusedProblem(SessionError(session));
                close(fd);
                continue;
            }
            forwards.emplace_back(fd, channel);
            Open(forwards.back());
        }
    }

    void RefusedProblem(const QString &reason) {
        Problem(QStringLiteral("the SSH server did not open a channel to %1: %2")
                    .arg(ServerText(QString::fromUtf8(destinationHost), destinationPort), reason));
    }

    //! True once the channel is open; a refusal or a server that does not answer in time fails it.
    bool Open(TForward &forward) {
        if (forward.open)
            return true;
        const int result = OpenForward(forward.channel);
        if (result == SSH_OK) {
            forward.open = true;
        } else if (result != SSH_AGAIN) {
            RefusedProblem(SessionError(session));
            forward.failed = true;
        } else if (std::chrono::steady_clock::now() - forward.since > std::chrono::seconds(TimeoutSeconds)) {
            RefusedProblem(QStringLiteral("no answer in %1 seconds").arg(TimeoutSeconds));
            forward.failed = true;
        }
        return forward.open;
    }

    void Move(TForward &forward, short revents) {
        if (forward.failed || !Open(forward))
            return;
        if (revents != 0)
            ReadLocal(forward);
        if (forward.failed)
            return;
        WriteChannel(forward);
        // Whatever the local side took makes room for what the channel holds, which no poll reports.
        while (WriteLocal(forward) && ReadChannel(forward)) {
        }
    }

    void ReadLocal(TForward &forward) {
        const size_t room = forward.toChannel.MakeRoom();
        if (forward.localEof || room == 0)
            return;
        const ssize_t received = recv(forward.fd, forward.toChannel.End(), room, 0);
        if (received > 0)
            forward.toChannel.Filled(size_t(received));
        else if (received == 0)
            forward.localEof = true;
        else if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)
            forward.failed = true;
    }

    //! As much as the server's window takes; the rest waits for the window to grow.
    void WriteChannel(TForward &forward) {
        if (forward.channelGone)
            return;
        if (!forward.toChannel.IsEmpty()) {
            const int written = ssh_channel_write(forward.channel, forward.toChannel.Data(),
                                                  uint32_t(forward.toChannel.Size()));
            if (written == SSH_ERROR) {
                // Only a channel the destination closed refuses bytes; what it sent still goes out.
                forward.channelGone = true;
                forward.toChannel.Clear();
                return;
            }
            forward.toChannel.Consumed(size_t(written));
        }
        if (forward.localEof && forward.toChannel.IsEmpty() && !forward.eofSent) {
            ssh_channel_send_eof(forward.channel);
            forward.eofSent = true;
        }
    }

    //! True when the buffer toward the local side is empty again, so that more may be read.
    bool WriteLocal(TForward &forward) {
        if (!forward.toLocal.IsEmpty()) {
            const ssize_t sent =
                send(forward.fd, forward.toLocal.Data(), forward.toLocal.Size(), MSG_NOSIGNAL);
            if (sent > 0) {
                forward.toLocal.Consumed(size_t(sent));
            } else if (sent < 0 && errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) {
                forward.failed = true;
                return false;
            }
        }
        if (!forward.toLocal.IsEmpty())
            return false;
        if (forward.remoteEof && !forward.shutDown) {
            shutdown(forward.fd, SHUT_WR);
            forward.shutDown = true;
        }
        return true;
    }

    //! True when bytes came from the channel.
    bool ReadChannel(TForward &forward) {
        const size_t room = forward.toLocal.MakeRoom();
        if (forward.remoteEof || room == 0)
            return false;
        const int read =
            ssh_channel_read_nonblocking(forward.channel, forward.toLocal.End(), uint32_t(room), 0);
        if (read > 0) {
            forward.toLocal.Filled(size_t(read));
            return true;
        }
        if (read == SSH_ERROR)
            forward.failed = true;
        else if (read == SSH_EOF || ssh_channel_is_eof(forward.channel))
            forward.remoteEof = true;
        // The end of the destination's bytes is passed on by the next write.
        return forward.remoteEof && !forward.shutDown;
    }

    //! Done when it failed, or when everything the destination sent has reached the local side and
    //! the channel is closed or both sides have ended.
    static bool Finished(const TForward &forward) {
        if (forward.failed)
            return true;
        if (!forward.remoteEof || !forward.toLocal.IsEmpty())
            return false;
        return forward.channelGone || ssh_channel_is_closed(forward.channel) || forward.eofSent;
    }

    void CloseFinished() {
        for (size_t i = forwards.size(); i-- > 0;) {
            if (Finished(forwards[i])) {
                CloseForward(forwards[i]);
                forwards.erase(forwards.begin() + qsizetype(i));
            }
        }
    }

    static void CloseForward(TForward &forward) {
        // A channel the server never opened has no number on the server's side to close.
        if (forward.open)
            ssh_channel_close(forward.channel);
        ssh_channel_free(forward.channel);
        close(forward.fd);
    }

    void CloseForwards() {
        for (TForward &forward : forwards)
            CloseForward(forward);
        forwards.clear();
    }
};

TSSHConnection::TSSHConnection() = default;

TSSHConnection::~TSSHConnection() {
    Disconnect();
}

QString TSSHConnection::KnownHostsFileName() {
    return QFileInfo(GetConfigIniFileName()).absolutePath() + QStringLiteral("/ssh_known_hosts");
}

void TSSHConnection::Connect() {
    Disconnect();
    if (m_host.isEmpty())
        throw Exception(QStringLiteral("No SSH host is set."));
    if (m_destinationPort <= 0 || m_destinationPort > 65535)
        throw Exception(QStringLiteral("TSSHConnection.Connect: no database port to forward to."));
    const QString server = ServerText(m_host, m_port);
    TLog::Global().Debug(QStringLiteral("TSSHConnection.Connect %1@%2").arg(m_user, server));

    auto tunnel = std::make_unique<TTunnel>();
    tunnel->session = ssh_new();
    if (!tunnel->session)
        throw Exception(QStringLiteral("Can not create an SSH session."));
    ssh_session session = tunnel->session;
    const QByteArray host = m_host.toUtf8();
    const QByteArray user = m_user.toUtf8();
    const QByteArray store = KnownHostsFileName().toUtf8();
    const unsigned int port = static_cast<unsigned int>(m_port);
    const long timeout = TimeoutSeconds;
    // The user's own ssh configuration must not change where and how the tunnel connects.
    const bool processConfig = false;
    ssh_options_set(session, SSH_OPTIONS_PROCESS_CONFIG, &processConfig);
    if (ssh_options_set(session, SSH_OPTIONS_HOST, host.constData()) != SSH_OK)
        throw Exception(QStringLiteral("Invalid SSH host %1: %2").arg(m_host, SessionError(session)));
    ssh_options_set(session, SSH_OPTIONS_PORT, &port);
    if (!m_user.isEmpty())
        ssh_options_set(session, SSH_OPTIONS_USER, user.constData());
    ssh_options_set(session, SSH_OPTIONS_TIMEOUT, &timeout);
    // Our store is the only one consulted, so that a key is trusted only once accepted here.
    ssh_options_set(session, SSH_OPTIONS_KNOWNHOSTS, store.constData());
    ssh_options_set(session, SSH_OPTIONS_GLOBAL_KNOWNHOSTS, store.constData());

    if (ssh_connect(session) != SSH_OK)
        throw Exception(
            QStringLiteral("Can not connect to the SSH server %1: %2").arg(server, SessionError(session)));
    // The key is checked before any password goes to the server.
    CheckHostKey(session, server);

    int authenticated = SSH_AUTH_DENIED;
    const QByteArray secret = m_password.toUtf8();
    if (m_authenticationKind == u"Password")
        authenticated = ssh_userauth_password(session, nullptr, secret.constData());
    else if (!m_keyFile.isEmpty())
        authenticated = AuthenticateByKeyFile(session, m_keyFile, m_password);
    else
        authenticated = ssh_userauth_publickey_auto(session, nullptr,
                                                    m_password.isEmpty() ? nullptr : secret.constData());
    if (authenticated != SSH_AUTH_SUCCESS)
        throw Exception(QStringLiteral("The SSH server %1 did not let user \"%2\" in: %3")
                            .arg(server, m_user, SessionError(session)));

    for (int i = 0; i < LocalPortTries && tunnel->listener < 0; ++i) {
        const int candidate = m_localPort + i;
        if (candidate <= 0 || candidate > 65535)
            break;
        tunnel->listener = ListenLocal(candidate);
        if (tunnel->listener >= 0)
            tunnel->localPort = candidate;
    }
    if (tunnel->listener < 0)
        throw Exception(PortError);
    m_localPort = tunnel->localPort;

    tunnel->destinationHost = host;
    tunnel->destinationPort = m_destinationPort;
    // One channel opened and closed at once: a server that will not forward says so here rather
    // than as a connection that the database driver sees closing.
    QString error;
    ssh_channel probe = tunnel->OpenChannel(error);
    if (!probe)
        throw Exception(QStringLiteral("The SSH server %1 does not forward to %2: %3")
                            .arg(server, ServerText(m_host, m_destinationPort), error));
    ssh_channel_close(probe);
    ssh_channel_free(probe);

    if (pipe2(tunnel->wake, O_CLOEXEC | O_NONBLOCK) != 0)
        throw Exception(QStringLiteral("TSSHConnection.Connect: can not create the wake-up pipe."));
    if (!tunnel->StartForwarding())
        throw Exception(QStringLiteral("TSSHConnection.Connect: can not watch the SSH session."));
    m_tunnel = std::move(tunnel);
    TLog::Global().Debug(QStringLiteral("TSSHConnection.Connect 127.0.0.1:%1 forwards to %2")
                             .arg(QString::number(m_localPort), ServerText(m_host, m_destinationPort)));
}

void TSSHConnection::Disconnect() {
    m_tunnel.reset();
}

bool TSSHConnection::IsConnected() const {
    return m_tunnel && m_tunnel->alive;
}

} // namespace tessaline
