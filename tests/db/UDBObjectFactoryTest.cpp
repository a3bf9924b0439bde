/*
 * Checks that TDBObjectFactory builds a connection and a helper that match each kind name in the
 * shared kind cases, and that a factory made for one side wires its logon, connection, SQL
 * executor and dictionary to each other. Each connection comes back not yet connected and without
 * a login prompt.
 */
#include "db/UDBObjectFactory.h"

#include "KindTestCases.h"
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
    // Each case lists several names for one kind; every name must give the same provider and the
    // same helper class prefix.
    for (const test::TKindCase &c : test::KindCases()) {
        for (const char *name : c.names) {
            const QString kind = QString::fromUtf8(name);
            const auto connection = TDBObjectFactory::CreateConnection(kind);
            // The provider as the connection names it, in the letter case the kind was named in.
            EXPECT_EQ(connection->ProviderName().toLower(), QString::fromUtf8(c.provider).toLower()) << name;
            EXPECT_FALSE(connection->LoginPrompt());
            EXPECT_FALSE(connection->Connected());
            // The helper class name has the form T<prefix>DBHelper.
            EXPECT_EQ(TDBObjectFactory::CreateDBHelper(kind)->ClassName(),
                      QStringLiteral("T%1DBHelper").arg(QString::fromUtf8(c.prefix)));
        }
    }
}

TEST(DBObjectFactory, SideWithoutConnectedServerHasNoVersion) {
    InitDBClasses();
    const TDBObjectFactory factory(QStringLiteral("Oracle"));
    EXPECT_EQ(factory.GetDBType(), QStringLiteral("Oracle"));
    ASSERT_NE(factory.GetLogon(), nullptr);
    // The factory's connection is the one its logon owns, and the executor works on that same
    // object.
    EXPECT_EQ(factory.GetConnection(), factory.GetLogon()->GetConnection());
    EXPECT_EQ(factory.GetSqlExecutor()->Connection(), factory.GetConnection());
    ASSERT_NE(factory.GetDictionary(), nullptr);
    EXPECT_EQ(factory.GetDictionary()->ClassName(), QStringLiteral("TOracleDBDictionary"));
    // There is no version without a live connection, and a null factory gives an empty text rather
    // than failing.
    EXPECT_TRUE(ConnectedServerVersion(&factory).isEmpty());
    EXPECT_TRUE(ConnectedServerVersion(nullptr).isEmpty());
}
