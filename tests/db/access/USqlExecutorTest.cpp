/*
 * Runs TUniSqlExecutor against the test database. It checks that a script runs statement by
 * statement, and that a failing statement throws with the missing table named in the message and
 * leaves Success false. It also checks that statements before the failure stay applied while later
 * ones never run.
 */
#include "db/USqlExecutor.h"

#include "AccessTestSupport.h"
#include "base/UException.h"
#include "db/access/UUniQuery.h"

#include <gtest/gtest.h>

using namespace tessaline;
using namespace tessaline::test;

namespace {

// Gives the suite the database in its name, so the SQLite and PostgreSQL runs appear as separate
// suites.
#define SqlExecutor ACCESS_TEST_SUITE(SqlExecutor)

TEST(SqlExecutor, RunsAScriptAndStopsAtTheFirstFailingStatement) {
    auto connection = NewTestConnection();
    // Dropping the table first lets the test start clean on a database file that already holds it.
    connection->ExecSQL(QStringLiteral("drop table if exists executor_t"));
    TUniSqlExecutor executor;
    executor.SetConnection(connection.get());
    EXPECT_TRUE(executor.Execute(QStringLiteral("create table executor_t (id integer);\n"
                                                "insert into executor_t values (1);")));
    EXPECT_TRUE(executor.Success());
    try {
        executor.Execute(QStringLiteral("insert into executor_t values (2);\n"
                                        "insert into executor_missing values (3);\n"
                                        "insert into executor_t values (4);"));
        FAIL() << "no error";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("executor_missing"))) << e.what();
    }
    EXPECT_FALSE(executor.Success());
    // The statements before the failing one stay; none after it ran.
    TUniQuery query(connection.get());
    query.SetSQL(QStringLiteral("select id from executor_t order by id"));
    query.Open();
    QStringList ids;
    for (; !query.Eof(); query.Next())
        ids.append(query.Fields(0).AsString());
    EXPECT_EQ(ids, QStringList({QStringLiteral("1"), QStringLiteral("2")}));
}

} // namespace
