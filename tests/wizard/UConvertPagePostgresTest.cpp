/*
 * Runs the shared convert-page scenarios twice, with SQLite and then PostgreSQL as the source, and
 * PostgreSQL as the target both times.
 */
#include "ConvertPageScenarios.h"

namespace tessaline::test {
namespace {

INSTANTIATE_TEST_SUITE_P(Postgres, ConvertPageOn,
                         ::testing::Values(TPageKinds{"Sqlite", "Postgres"},
                                           TPageKinds{"Postgres", "Postgres"}),
                         PageKindsName);

} // namespace
} // namespace tessaline::test
