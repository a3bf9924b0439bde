// Detected date layouts from SQLite tables into the throw-away PostgreSQL server.

#include "DateDetectionRunScenarios.h"

using namespace tessaline;
using namespace tessaline::test;

INSTANTIATE_TEST_SUITE_P(Postgres, DateDetectionRun, ::testing::Values(TKinds{"Sqlite", "Postgres"}),
                         KindsName);
