/*
 * Points this program's access tests at SQLite, using a database file named access-tests.db in the
 * test home.
 */
#include "AccessTestSupport.h"
#include "TestSupport.h"

namespace tessaline::test {

QString TestProviderName() {
    return QStringLiteral("SQLite");
}

void SetUpTestConnection(TUniConnection &connection) {
    connection.SetProviderName(TestProviderName());
    connection.SetDatabase(TestHome() + QStringLiteral("/access-tests.db"));
}

} // namespace tessaline::test
