/*
 * Points the access tests at PostgreSQL, filling the connection from the running test server
 * fixture.
 */
#include "AccessTestSupport.h"
#include "base/UException.h"
#include "fixtures/UPostgresTestServer.h"

namespace tessaline::test {

QString TestProviderName() {
    return QStringLiteral("PostgreSQL");
}

void SetUpTestConnection(TUniConnection &connection) {
    const TPostgresTestServer server;
    // Throws rather than return an unconfigured connection when the fixture server is down.
    if (!server.Available())
        throw Exception(QStringLiteral("The PostgreSQL test server is not running (fixture \"postgres\")"));
    // Host, port, database and credentials all come from the fixture.
    connection.SetProviderName(TestProviderName());
    connection.SetServer(server.Host());
    connection.SetPort(server.Port());
    connection.SetDatabase(server.Database());
    connection.SetUsername(server.User());
    connection.SetPassword(server.Password());
}

} // namespace tessaline::test
