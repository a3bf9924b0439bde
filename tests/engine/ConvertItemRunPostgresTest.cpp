// Whole conversion items into the throw-away PostgreSQL server, from SQLite and from PostgreSQL.

#include "ConvertItemRunScenarios.h"

using namespace tessaline;
using namespace tessaline::test;

INSTANTIATE_TEST_SUITE_P(Postgres, ConvertItemRun,
                         ::testing::Values(TKinds{"Sqlite", "Postgres"}, TKinds{"Postgres", "Postgres"}),
                         KindsName);
