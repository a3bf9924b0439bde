/*
 * Tests command-line loading of PostgreSQL logon options: short keys such as password and server
 * are read like their pg_ forms, GetCmdLineText writes back only pg_ keys with quoted values, and
 * Validate asks for Server before Database.
 */
#include "db/postgres/UPostgresDBLogonOption.h"

#include "LogonTestSupport.h"

#include <gtest/gtest.h>

using namespace tessaline;
using namespace tessaline::test;

TEST(PostgresDBLogonOption, CommandLineKeysWithShortFormsAndValidation) {
    TPostgresDBLogonOption option;
    option.LoadFromCmdParams(CmdParams(
        {"pg_username=app", "password=s3cret", "server=127.0.0.1", "pg_port=5433", "pg_database=shop"}));
    EXPECT_EQ(option.GetCmdLineText(), QStringLiteral(" pg_username=\"app\" pg_password=\"s3cret\" "
                                                      "pg_server=\"127.0.0.1\" pg_port=\"5433\" "
                                                      "pg_database=\"shop\""));
    EXPECT_TRUE(option.Validate());

    // Each load takes only the keys given, so after loading just pg_database no server is left.
    option.LoadFromCmdParams(CmdParams({"pg_database=shop"}));
    EXPECT_FALSE(option.Validate());
    EXPECT_EQ(option.ErrorMessage(), QStringLiteral("Please choose Server."));
    option.LoadFromCmdParams(CmdParams({"pg_server=db"}));
    EXPECT_FALSE(option.Validate());
    EXPECT_EQ(option.ErrorMessage(), QStringLiteral("Please choose Database."));
}
