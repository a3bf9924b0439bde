/*
 * Checks that Postgres logon options are read from command-line parameters, written back as
 * pg_-prefixed quoted keys, validated for server and database, and carried to and from a
 * TUniConnection.
 */
#include "kinds/postgres/UPostgresDBLogonOption.h"

#include "LogonTestSupport.h"
#include "db/access/UUniConnection.h"

#include <gtest/gtest.h>

using namespace tessaline;
using namespace tessaline::test;

TEST(PostgresDBLogonOption, CommandLineKeysWithShortFormsAndValidation) {
    TPostgresDBLogonOption option;
    // The short keys password and server are accepted next to the pg_ ones. The written text uses
    // the pg_ form for every key, in a fixed order.
    option.LoadFromCmdParams(CmdParams(
        {"pg_username=app", "password=s3cret", "server=127.0.0.1", "pg_port=5433", "pg_database=shop"}));
    EXPECT_EQ(option.GetCmdLineText(), QStringLiteral(" pg_username=\"app\" pg_password=\"s3cret\" "
                                                      "pg_server=\"127.0.0.1\" pg_port=\"5433\" "
                                                      "pg_database=\"shop\""));
    EXPECT_TRUE(option.Validate());

    // A new load replaces the earlier values, so the server from the first load is gone and
    // validation fails.
    option.LoadFromCmdParams(CmdParams({"pg_database=shop"}));
    EXPECT_FALSE(option.Validate());
    EXPECT_EQ(option.ErrorMessage(), QStringLiteral("Please choose Server."));
    // Server is checked before database: only once a server is present does the missing database
    // become the error.
    option.LoadFromCmdParams(CmdParams({"pg_server=db"}));
    EXPECT_FALSE(option.Validate());
    EXPECT_EQ(option.ErrorMessage(), QStringLiteral("Please choose Database."));
}

TEST(PostgresDBLogonOption, ConnectionSettingsAndBack) {
    TPostgresDBLogonOption option;
    option.LoadFromCmdParams(CmdParams(
        {"pg_username=app", "pg_password=s3cret", "pg_server=db", "pg_port=x", "pg_database=shop"}));
    TUniConnection connection;
    option.ApplyToConnection(connection);
    // A port that is not a number falls back to 5432.
    EXPECT_EQ(connection.Port(), 5432) << "a port that is no number";
    // The name takes the form user@server:port:database.
    EXPECT_EQ(option.GetConnectionName(connection), QStringLiteral("app@db:5432:shop"));
    // A zero port on the connection also reads back as 5432.
    connection.SetPort(0);
    TPostgresDBLogonOption loaded;
    loaded.LoadFromConnection(connection);
    EXPECT_EQ(loaded.GetCmdLineText(),
              QStringLiteral(" pg_username=\"app\" pg_password=\"s3cret\" "
                             "pg_server=\"db\" pg_port=\"5432\" pg_database=\"shop\""));
}
