// Database writers on the throw-away PostgreSQL server.

#include "DBWriterScenarios.h"
#include "db/access/UUniProvider.h"
#include "fixtures/UPostgresTestServer.h"

#include <gtest/gtest.h>

using namespace tessaline;
using namespace tessaline::test;

INSTANTIATE_TEST_SUITE_P(Postgres, DBWriterOnKind, ::testing::Values(QStringLiteral("Postgres")));

// The writer guards no row with a savepoint here: the driver undoes a failed statement itself, which
// the scenario of failing rows proves on this server.
TEST(UDBWriterPostgres, TheDriverUndoesFailedStatementsItself) {
    EXPECT_TRUE(CreateUniProvider(QStringLiteral("PostgreSQL"))->UndoesFailedStatements());
}
