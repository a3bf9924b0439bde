#include "db/UDBObjectFactory.h"

#include "app/UDBClassInit.h"
#include "db/UDBDictionary.h"
#include "db/UDBHelper.h"
#include "db/UDBLogon.h"
#include "db/USqlExecutor.h"
#include "db/access/UUniConnection.h"

#include <gtest/gtest.h>

using namespace tessaline;

TEST(DBObjectFactory, CreatorsFollowKindOrProviderName) {
    InitDBClasses();
    const struct {
        const char *kind;
        const char *provider;
        const char *helperClass;
    } cases[] = {
        {"MsSql", "SQL Server", "TMsSqlDBHelper"},         {"SQL Server", "SQL Server", "TMsSqlDBHelper"},
        {"Oracle", "Oracle", "TOracleDBHelper"},           {"SQLite", "SQLite", "TSqliteDBHelper"},
        {"PostgreSQL", "PostgreSQL", "TPostgresDBHelper"},
    };
    for (const auto &c : cases) {
        const QString kind = QString::fromUtf8(c.kind);
        const auto connection = TDBObjectFactory::CreateConnection(kind);
        EXPECT_EQ(connection->ProviderName(), QString::fromUtf8(c.provider)) << c.kind;
        EXPECT_FALSE(connection->LoginPrompt());
        EXPECT_FALSE(connection->Connected());
        EXPECT_EQ(TDBObjectFactory::CreateDBHelper(kind)->ClassName(), QString::fromUtf8(c.helperClass));
    }
}

TEST(DBObjectFactory, SideWithoutConnectedServerHasNoVersion) {
    InitDBClasses();
    const TDBObjectFactory factory(QStringLiteral("Oracle"));
    EXPECT_EQ(factory.GetDBType(), QStringLiteral("Oracle"));
    ASSERT_NE(factory.GetLogon(), nullptr);
    EXPECT_EQ(factory.GetConnection(), factory.GetLogon()->GetConnection());
    EXPECT_EQ(factory.GetSqlExecutor()->Connection(), factory.GetConnection());
    ASSERT_NE(factory.GetDictionary(), nullptr);
    EXPECT_EQ(factory.GetDictionary()->ClassName(), QStringLiteral("TOracleDBDictionary"));
    EXPECT_TRUE(ConnectedServerVersion(&factory).isEmpty());
    EXPECT_TRUE(ConnectedServerVersion(nullptr).isEmpty());
}
