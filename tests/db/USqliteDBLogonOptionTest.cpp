/*
 * Checks that a SQLite logon is only its database file: the quoted value loses its quotes, a given
 * password is dropped, only sqlite_database is written back, and a plain database key also works.
 */
#include "db/sqlite/USqliteDBLogonOption.h"

#include "LogonTestSupport.h"

#include <gtest/gtest.h>

using namespace tessaline;
using namespace tessaline::test;

TEST(SqliteDBLogonOption, TheDatabaseFileIsTheWholeLogon) {
    TSqliteDBLogonOption option;
    option.LoadFromCmdParams(CmdParams({"sqlite_database=\"/data/my shop.db\"", "password=unused"}));
    EXPECT_EQ(option.Database(), QStringLiteral("/data/my shop.db"));
    EXPECT_EQ(option.Password(), QString());
    EXPECT_EQ(option.GetCmdLineText(), QStringLiteral(" sqlite_database=\"/data/my shop.db\""));
    // Loading again replaces the earlier file.
    option.LoadFromCmdParams(CmdParams({"database=b.db"}));
    EXPECT_EQ(option.Database(), QStringLiteral("b.db"));
    EXPECT_TRUE(option.Validate());
}
