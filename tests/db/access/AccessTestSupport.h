#pragma once

#include "TestSupport.h"
#include "db/access/UUniConnection.h"
#include "db/access/UUniProvider.h"

#include <memory>
#include <ostream>

#include <QString>
#include <QStringList>

// Both test programs build the same test files: their suites get the database in their names, so
// that CTest tells them apart ("UniQueryOnSQLite.x", "UniQueryOnPostgreSQL.x").
#ifdef TESSALINE_ACCESS_TESTS_ON_POSTGRES
#define ACCESS_TEST_SUITE(name) name##OnPostgreSQL
#else
#define ACCESS_TEST_SUITE(name) name##OnSQLite
#endif

namespace tessaline::test {

//! The database that the access layer's tests of this program run against: a SQLite file in the
//! test home, or the PostgreSQL server of the "postgres" fixture. Tests create the tables they use.

//! "SQLite" or "PostgreSQL".
QString TestProviderName();
inline bool TestingPostgres() {
    return TestProviderName() == QStringLiteral("PostgreSQL");
}
//! Sets the connection up for the test database without connecting.
void SetUpTestConnection(TUniConnection &connection);
//! A new connection to the test database, connected.
inline std::unique_ptr<TUniConnection> NewTestConnection() {
    auto connection = std::make_unique<TUniConnection>();
    SetUpTestConnection(*connection);
    connection->Connect();
    return connection;
}

//! The script rules of a provider name ("SQL Server", "Oracle", "PostgreSQL", "SQLite").
inline TScriptRules ScriptRulesOf(const char *providerName) {
    return CreateUniProvider(QString::fromLatin1(providerName))->ScriptRules();
}

} // namespace tessaline::test
