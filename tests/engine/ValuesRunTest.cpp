// Values that must arrive as they stand, from SQLite tables into SQLite tables.

#include "ValuesRunScenarios.h"

using namespace tessaline;
using namespace tessaline::test;

INSTANTIATE_TEST_SUITE_P(Sqlite, ValuesRun, ::testing::Values(TKinds{"Sqlite", "Sqlite"}), KindsName);
