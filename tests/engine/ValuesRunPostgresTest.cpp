// Values that must arrive as they stand, from SQLite into the throw-away PostgreSQL server and back.

#include "ValuesRunScenarios.h"

using namespace tessaline;
using namespace tessaline::test;

INSTANTIATE_TEST_SUITE_P(Postgres, ValuesRun,
                         ::testing::Values(TKinds{"Sqlite", "Postgres"}, TKinds{"Postgres", "Sqlite"}),
                         KindsName);
