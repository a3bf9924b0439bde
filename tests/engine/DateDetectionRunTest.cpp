// Detected date layouts from SQLite tables into SQLite tables.

#include "DateDetectionRunScenarios.h"

using namespace tessaline;
using namespace tessaline::test;

INSTANTIATE_TEST_SUITE_P(Sqlite, DateDetectionRun, ::testing::Values(TKinds{"Sqlite", "Sqlite"}), KindsName);
