#include "db/UDBObjectFactory.h"

#include "db/UDBHelper.h"
#include "db/UDBKindNames.h"
#include "db/access/UUniConnection.h"

namespace tessaline {

TDBObjectFactory::TDBObjectFactory(const QString &kind) : m_kind(kind) {}

TDBObjectFactory::~TDBObjectFactory() = default;

std::unique_ptr<TUniConnection> TDBObjectFactory::CreateConnection(const QString &kind) {
    auto connection = std::make_unique<TUniConnection>();
    connection->SetLoginPrompt(false);
    connection->SetProviderName(GetProviderName(GetClassPrefix(kind)));
    return connection;
}

std::unique_ptr<TDBHelper> TDBObjectFactory::CreateDBHelper(const QString &kind) {
    return CreateKindObject<TDBHelper>(kind, QStringLiteral("DBHelper"));
}

QString ConnectedServerVersion(const TDBObjectFactory *factory) {
    TUniConnection *connection = factory ? factory->GetConnection() : nullptr;
    return connection && connection->Connected() ? connection->ServerVersionFull() : QString();
}

} // namespace tessaline
