// Whole conversion items from SQLite tables into SQLite tables.

#include "ConvertItemRunScenarios.h"

using namespace tessaline;
using namespace tessaline::test;

INSTANTIATE_TEST_SUITE_P(Sqlite, ConvertItemRun, ::testing::Values(TKinds{"Sqlite", "Sqlite"}), KindsName);
