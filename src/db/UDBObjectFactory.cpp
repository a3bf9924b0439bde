/*
 * Builds one database side's objects and gives out per-kind objects. The constructor creates the
 * logon for the kind first, then the dictionary and SQL executor, which are both bound to that
 * logon's connection, so the order of the members matters. The dictionary and executor getters
 * prefer the logon's offline target when it has one. The static creators work from a kind name or
 * from a connection's provider name, and ConnectedServerVersion reads a version only from a
 * connected connection.
 */
#include "db/UDBObjectFactory.h"

#include "db/UDBDictionary.h"
#include "db/UDBHelper.h"
#include "db/UDBKindNames.h"
#include "db/UDBLogon.h"
#include "db/UOfflineTarget.h"
#include "db/USqlExecutor.h"
#include "db/access/UUniConnection.h"

namespace tessaline {

// Members are initialized in declaration order, so m_logon is set before m_dictionary and
// m_sqlExecutor read m_logon->GetConnection(); moving m_logon below them would dereference an
// empty pointer.
TDBObjectFactory::TDBObjectFactory(const QString &kind)
    : m_kind(kind), m_logon(CreateLogon(kind)), m_dictionary(CreateDictionary(m_logon->GetConnection())),
      m_sqlExecutor(CreateSqlExecutor(m_logon->GetConnection())) {}

TDBObjectFactory::~TDBObjectFactory() {
    // The executor and the dictionary use the logon's connection: they go first.
    m_sqlExecutor.reset();
    m_dictionary.reset();
    m_logon.reset();
}

// While the logon has an offline target, that target's dictionary is used and the owned
// m_dictionary stays bound to the connection unused; once there is no target, the owned one
// answers again.
TDBDictionary *TDBObjectFactory::GetDictionary() const {
    if (TOfflineTarget *offline = m_logon->Offline())
        return &offline->Dictionary();
    return m_dictionary.get();
}

TUniSqlExecutor *TDBObjectFactory::GetSqlExecutor() const {
    if (TOfflineTarget *offline = m_logon->Offline())
        return &offline->SqlExecutor();
    return m_sqlExecutor.get();
}

TUniConnection *TDBObjectFactory::GetConnection() const {
    return m_logon->GetConnection();
}

std::unique_ptr<TUniConnection> TDBObjectFactory::CreateConnection(const QString &kind) {
    auto connection = std::make_unique<TUniConnection>();
    connection->SetLoginPrompt(false);
    // The provider name is derived from the kind's class prefix; CreateDictionary later picks the
    // dictionary by connection->ProviderName(), so the two must agree.
    connection->SetProviderName(GetProviderName(GetClassPrefix(kind)));
    return connection;
}

std::unique_ptr<TDBHelper> TDBObjectFactory::CreateDBHelper(const QString &kind) {
    return CreateKindObject<TDBHelper>(kind, QStringLiteral("DBHelper"));
}

std::unique_ptr<TDBDictionary> TDBObjectFactory::CreateDictionary(TUniConnection *connection) {
    // Looked up by the connection's provider name rather than by a kind name; the connection must
    // not be null, since it is dereferenced before the dictionary is made.
    auto dictionary =
        CreateKindObject<TDBDictionary>(connection->ProviderName(), QStringLiteral("DBDictionary"));
    dictionary->SetConnection(connection);
    return dictionary;
}

std::unique_ptr<TUniSqlExecutor> TDBObjectFactory::CreateSqlExecutor(TUniConnection *connection) {
    auto executor = std::make_unique<TUniSqlExecutor>();
    executor->SetConnection(connection);
    return executor;
}

std::unique_ptr<TDBLogon> TDBObjectFactory::CreateLogon(const QString &kind) {
    return std::make_unique<TDBLogon>(kind);
}

QString ConnectedServerVersion(const TDBObjectFactory *factory) {
    // A null factory, a missing connection or one not connected all give an empty text.
    TUniConnection *connection = factory ? factory->GetConnection() : nullptr;
    return connection && connection->Connected() ? connection->ServerVersionFull() : QString();
}

} // namespace tessaline
