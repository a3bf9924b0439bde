/*
 * Checks that the SQLite logon consists of the database file alone: surrounding quotes are removed
 * from the value, a password is ignored, and the short key database is accepted. The file also
 * round-trips through a TUniConnection.
 */
#include "kinds/sqlite/USqliteDBLogonOption.h"

#include "LogonTestSupport.h"
#include "db/access/UUniConnection.h"

#include <gtest/gtest.h>

using namespace tessaline;
using namespace tessaline::test;

TEST(SqliteDBLogonOption, TheDatabaseFileIsTheWholeLogon) {
    TSqliteDBLogonOption option;
    // The quotes around a path with a blank are removed, and the password is dropped.
    option.LoadFromCmdParams(CmdParams({"sqlite_database=\"/data/my shop.db\"", "password=unused"}));
    EXPECT_EQ(option.Database(), QStringLiteral("/data/my shop.db"));
    EXPECT_EQ(option.Password(), QString());
    // The path is written back quoted, under the sqlite_ key, with no password.
    EXPECT_EQ(option.GetCmdLineText(), QStringLiteral(" sqlite_database=\"/data/my shop.db\""));
    option.LoadFromCmdParams(CmdParams({"database=b.db"}));
    EXPECT_EQ(option.Database(), QStringLiteral("b.db"));
    EXPECT_TRUE(option.Validate());
}

TEST(SqliteDBLogonOption, ConnectionSettingsAndBack) {
    TSqliteDBLogonOption option;
    option.SetDatabase(QStringLiteral("/data/a.db"));
    TUniConnection connection;
    option.ApplyToConnection(connection);
    EXPECT_EQ(connection.Database(), QStringLiteral("/data/a.db"));
    // The connection name is the file path itself.
    EXPECT_EQ(option.GetConnectionName(connection), QStringLiteral("/data/a.db"));
    TSqliteDBLogonOption loaded;
    loaded.LoadFromConnection(connection);
    EXPECT_EQ(loaded.Database(), QStringLiteral("/data/a.db"));
}
