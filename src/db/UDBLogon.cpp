#include "db/UDBLogon.h"

#include "app/UException.h"
#include "app/UInteraction.h"
#include "db/UDBHelper.h"
#include "db/UDBKindNames.h"
#include "db/UDBLogonOption.h"
#include "db/UDBObjectFactory.h"
#include "db/access/UUniConnection.h"
#include "db/access/UUniQuery.h"

namespace tessaline {

namespace {

const QString IniFailure = QStringLiteral("Can not via ini login database ");
const QString CmdFailure = QStringLiteral("Can not via cmd login database ");

} // namespace

TDBLogon::TDBLogon(const QString &kind)
    : m_kind(kind), m_connection(TDBObjectFactory::CreateConnection(kind)),
      m_option(CreateKindObject<TDBLogonOption>(kind, QStringLiteral("DBLogonOption"))) {
    // A kind without provider fails here rather than at the first logon.
    m_connection->Provider();
    m_option->InitConnection(*m_connection);
}

TDBLogon::~TDBLogon() {
    Disconnect();
}

bool TDBLogon::LogonFromIni(const QString &fileName, const QString &section) {
    m_option->LoadFromIni(fileName, section);
    Connect(IniFailure, true);
    m_option->AfterLogon(*m_connection);
    return m_connection->Connected();
}

bool TDBLogon::LogonFromCmd(const TNameValueList &params) {
    m_option->LoadFromCmdParams(params);
    Connect(CmdFailure, false);
    m_option->AfterLogon(*m_connection);
    return m_connection->Connected();
}

bool TDBLogon::CheckConnection() {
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
    try {
        // A dropped connection still counts as connected until it is closed.
        m_connection->Disconnect();
        m_connection->Connect();
    } catch (const Exception &e) {
        Interaction().ShowMessage(e.Message());
    }
    return m_connection->Connected();
}

void TDBLogon::Disconnect() {
    m_connection->Disconnect();
}

bool TDBLogon::IsConnected() const {
    return m_connection->Connected();
}

void TDBLogon::SetDatabase(const QString &name) {
    if (m_connection->ProviderName() == u"MySQL")
        m_connection->SetDatabase(name);
}

QString TDBLogon::GetConnectionName() const {
    return m_option->GetConnectionName(*m_connection);
}

void TDBLogon::Connect(const QString &failurePrefix, bool throughTunnel) {
    // Settings put into an open connection would only count from its next session.
    m_connection->Disconnect();
    try {
        m_option->ApplyToConnection(*m_connection);
        if (throughTunnel && m_option->UseSSH())
            throw Exception(
                QStringLiteral("At SSH connect: SSH tunnels are not supported yet; log on without one."));
        m_connection->Connect();
    } catch (const Exception &e) {
        throw Exception(failurePrefix + DatabaseText() + QStringLiteral(". ") + e.Message());
    }
}

QString TDBLogon::DatabaseText() const {
    return m_connection->Database().isEmpty() ? m_connection->Server() : m_connection->Database();
}

} // namespace tessaline
