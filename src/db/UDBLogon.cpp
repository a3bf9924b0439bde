/*
 * Logs one database side on and keeps it alive, using the side's connection, SSH tunnel and logon
 * option. Each logon loads the option first, from an ini section, from command-line pairs or from
 * a window. The ini and command-line logons then let the option make an offline scripts target;
 * when it makes none, they connect. Connect always closes the old session and clears m_offline and
 * m_throughTunnel first. Only a tunnel that opens sets m_throughTunnel again, and CheckConnection
 * relies on that flag to reopen the tunnel when it reconnects.
 */
#include "db/UDBLogon.h"

#include "base/UAppGlobals.h"
#include "base/UException.h"
#include "db/UDBDictionary.h"
#include "db/UDBHelper.h"
#include "db/UDBKindNames.h"
#include "db/UDBLogonOption.h"
#include "db/UDBObjectFactory.h"
#include "db/UOfflineTarget.h"
#include "db/USSHConnection.h"
#include "db/UUniDBDictionary.h"
#include "db/access/UUniConnection.h"
#include "db/access/UUniProvider.h"
#include "db/access/UUniQuery.h"
#include "log/UInteraction.h"
#include "log/ULog.h"

namespace tessaline {

namespace {

// Both prefixes end in a space because Connect appends the database text after them; TakeOffline
// trims the space and adds ": " instead.
const QString IniFailure = QStringLiteral("Can not via ini login database ");
const QString CmdFailure = QStringLiteral("Can not via cmd login database ");

} // namespace

TDBLogon::TDBLogon(const QString &kind)
    : m_kind(kind), m_connection(TDBObjectFactory::CreateConnection(kind)),
      m_sshConnection(std::make_unique<TSSHConnection>()),
      m_option(CreateKindObject<TDBLogonOption>(kind, LogonOptionRole)) {
    // A kind without provider fails here rather than at the first logon.
    m_connection->Provider();
    // Lets the kind's option preset the connection before any settings are loaded; the base option
    // does nothing here.
    m_option->InitConnection(*m_connection);
}

TDBLogon::~TDBLogon() {
    Disconnect();
}

// An option that asks for a scripts side returns true here without connecting; otherwise Connect
// throws on failure, so AfterLogon only ever sees an open connection.
bool TDBLogon::LogonFromIni(const QString &fileName, const QString &section) {
    m_option->LoadFromIni(fileName, section);
    if (TakeOffline(IniFailure))
        return true;
    Connect(IniFailure, true);
    m_option->AfterLogon(*m_connection);
    return m_connection->Connected();
}

bool TDBLogon::LogonFromCmd(const TNameValueList &params) {
    m_option->LoadFromCmdParams(params);
    if (TakeOffline(CmdFailure))
        return true;
    // throughTunnel is false, so the option's SSH settings are ignored on this path.
    Connect(CmdFailure, false);
    m_option->AfterLogon(*m_connection);
    return m_connection->Connected();
}

bool TDBLogon::CheckConnection() {
    // A scripts side has no connection to probe and always counts as alive.
    if (m_offline)
        return true;
    // A kind whose helper has no current-date statement is judged by the Connected flag alone.
    const QString probe = TDBObjectFactory::CreateDBHelper(m_kind)->GetCurrentDateSQL();
    bool alive = false;
    if (probe.isEmpty()) {
        alive = m_connection->Connected();
    } else if (m_connection->Connected()) {
        try {
            TUniQuery query(m_connection.get());
            query.SetSQL(probe);
            query.Open();
            alive = true;
        } catch (const std::exception &) {
            // A connection the server has dropped answers with an error: it is opened again below.
        }
    }
    if (alive)
        return true;
    // A failed reconnect is shown, not thrown; the result then comes from the Connected flag.
    try {
        // A dropped connection still counts as connected until it is closed.
        m_connection->Disconnect();
        // The connection points at the tunnel's local end, which is gone with the tunnel.
        if (m_throughTunnel && !m_sshConnection->IsConnected()) {
            // The new tunnel can have another local port, so the connection is aimed at it again
            // before it connects.
            m_sshConnection->Connect();
            PointAtTunnel();
        }
        m_connection->Connect();
    } catch (const Exception &e) {
        Interaction().ShowMessage(e.Message());
    }
    return m_connection->Connected();
}

void TDBLogon::Disconnect() {
    // The connection is closed before the tunnel it may run through.
    m_connection->Disconnect();
    m_sshConnection->Disconnect();
}

bool TDBLogon::IsConnected() const {
    return m_offline || m_connection->Connected();
}

bool TDBLogon::TakeOffline(const QString &failurePrefix) {
    // Closes any session and drops an earlier scripts side first, so neither survives whichever
    // way the option decides.
    Disconnect();
    m_offline.reset();
    try {
        // A null target means the option asks for a real connection, and the caller goes on to
        // Connect.
        m_offline = m_option->CreateOfflineTarget(*m_connection);
    } catch (const Exception &e) {
        // No database is named: the settings of the scripts are what failed.
        throw Exception(failurePrefix.trimmed() + QStringLiteral(": ") + e.Message());
    }
    if (!m_offline)
        return false;
    TLog::Global().Info(m_option->GetDBType() + QStringLiteral(" target: ") + m_offline->Describe());
    return true;
}

// The name is ignored on purpose.
void TDBLogon::SetDatabase(const QString &) {}

QString TDBLogon::GetConnectionName() const {
    // On a scripts side, the target's description takes the place of the connection's name.
    if (m_offline)
        return m_offline->Describe();
    return m_option->GetConnectionName(*m_connection);
}

QString TDBLogon::Connect(const QString &failurePrefix, bool throughTunnel) {
    // Settings put into an open connection would only count from its next session; a new logon
    // opens a new tunnel.
    Disconnect();
    m_offline.reset();
    m_throughTunnel = false;
    // Example: with IniFailure, database "sales" and stage "At SSH connect: ", the message is "Can
    // not via ini login database sales. At SSH connect: " + the reason; with an empty prefix it is
    // the stage and the reason alone.
    const auto failure = [&](const QString &stage, const Exception &e) {
        if (failurePrefix.isEmpty())
            return Exception(stage + e.Message());
        return Exception(failurePrefix + DatabaseText() + QStringLiteral(". ") + stage + e.Message());
    };
    try {
        m_option->ApplyTo(*m_connection, *m_sshConnection);
    } catch (const Exception &e) {
        throw failure(QString(), e);
    }
    // Read before OpenTunnel rewrites the server and port, so the name is the database's own
    // address.
    const QString name = GetConnectionName();
    if (throughTunnel && m_option->UseSSH()) {
        try {
            OpenTunnel();
        } catch (const Exception &e) {
            throw failure(QStringLiteral("At SSH connect: "), e);
        }
    }
    try {
        m_connection->Connect();
    } catch (const Exception &e) {
        // A tunnel is of no use without its database connection.
        m_sshConnection->Disconnect();
        throw failure(QString(), e);
    }
    return name;
}

void TDBLogon::Logon() {
    const QString name = Connect(QString(), true);
    m_option->SaveToRegistry(name);
    m_option->SetLastServer(name, LogonRole());
    TLog::Global().Debug(m_option->GetLogText());
}

QStringList TDBLogon::ListDatabases() {
    // Connect throws before the try, leaving nothing to close; after it, every path disconnects
    // again.
    Connect(QString(), true);
    QStringList names;
    try {
        const std::unique_ptr<TDBDictionary> dictionary =
            TDBObjectFactory::CreateDictionary(m_connection.get());
        // Only a dictionary of this type can list databases; any other leaves the list empty.
        if (auto *uniDictionary = dynamic_cast<TUniDBDictionary *>(dictionary.get()))
            names = uniDictionary->GetDatabases();
    } catch (const Exception &) {
        Disconnect();
        throw;
    }
    // The side logs on afresh with the database chosen from the list.
    Disconnect();
    return names;
}

QString TDBLogon::LogonRole() const {
    const TDBObjectFactory *source = AppGlobals().SourceDBObjectFactory;
    const TDBObjectFactory *dest = AppGlobals().DestDBObjectFactory;
    // A missing factory, or one factory shared by both sides, means there are not two separate
    // sides, so there is no role.
    if (!source || !dest || source == dest)
        return QString();
    if (source->GetLogon() == this)
        return QStringLiteral("Source");
    if (dest->GetLogon() == this)
        return QStringLiteral("Dest");
    return QString();
}

void TDBLogon::OpenTunnel() {
    int port = m_connection->Port();
    // The port is taken from the first source that has one: the connection, then a "host:port:..."
    // server text, then the provider's default. Example: a zero port with server "db:1521:ORCL"
    // gives 1521.
    if (port <= 0)
        port = TDBLogonOption::PortOfServerText(m_connection->Server());
    if (port <= 0)
        port = m_connection->Provider().DefaultPort();
    if (port <= 0)
        throw Exception(QStringLiteral("A ") + m_connection->ProviderName() +
                        QStringLiteral(" database has no server port to reach through an SSH tunnel."));
    m_sshConnection->SetDestinationPort(port);
    m_sshConnection->Connect();
    PointAtTunnel();
    // Set only after the tunnel has opened and the connection points at it, so a failure leaves it
    // false.
    m_throughTunnel = true;
}

void TDBLogon::PointAtTunnel() {
    const int local = m_sshConnection->LocalPort();
    m_connection->SetServer(
        TDBLogonOption::ServerAt(m_connection->Server(), QStringLiteral("127.0.0.1"), local));
    m_connection->SetPort(local);
}

QString TDBLogon::DatabaseText() const {
    return m_connection->Database().isEmpty() ? m_connection->Server() : m_connection->Database();
}

} // namespace tessaline
