/*
 * Tests the mapping between the names a database kind goes by: short kind codes, provider names
 * shown to users, class prefixes, kind class names and registry keys, and the list of registered
 * kinds. ExpectMapping runs one string-to-string function over a table of inputs and expected
 * outputs, and prints the input of a failing row.
 */
#include "db/UDBKindNames.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace tessaline;

namespace {

struct TNameCase {
    const char *input;
    const char *expected;
};

// Takes a plain function pointer, so only free functions with exactly this signature fit.
void ExpectMapping(QString (*rule)(const QString &), std::initializer_list<TNameCase> cases) {
    for (const TNameCase &c : cases)
        EXPECT_EQ(rule(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected)) << "input: " << c.input;
}

} // namespace

// Codes match case-sensitively and in full. ora and SQL pass through unchanged, as do a full name
// such as Oracle and empty text.
TEST(DBKindNames, ExpandKindCodeMatchesExactCodesOnly) {
    ExpectMapping(ExpandKindCode, {{"My", "Mysql"},
                                   {"Ora", "Oracle"},
                                   {"PG", "Postgres"},
                                   {"Sql", "MsSql"},
                                   {"Mdb", "Access"},
                                   {"ora", "ora"},
                                   {"SQL", "SQL"},
                                   {"Oracle", "Oracle"},
                                   {"", ""}});
}

// GetClassPrefix looks for a known name inside the text, ignoring case, and tries the names in a
// fixed order. So Postgres on SQL Server maps to Postgres although it also contains SQL Server.
// Unknown text, including the short code Ora, comes back as given.
TEST(DBKindNames, GetClassPrefixTestsContainedNamesInOrderWithoutRegardToCase) {
    ExpectMapping(GetClassPrefix, {{"SQL Server", "MsSql"},
                                   {"Microsoft sql server 2019", "MsSql"},
                                   {"MsSql", "MsSql"},
                                   {"Oracle", "Oracle"},
                                   {"PostgreSQL", "Postgres"},
                                   {"postgres", "Postgres"},
                                   {"Postgres on SQL Server", "Postgres"},
                                   {"MySQL", "Mysql"},
                                   {"SQLite", "Sqlite"},
                                   {"Sqlite", "Sqlite"},
                                   {"DBF", "DBF"},
                                   {"DB2", "DB2"},
                                   {"Ora", "Ora"},
                                   {"", ""}});
}

// Prefixes must match exactly, case included, so mssql comes back unchanged.
TEST(DBKindNames, GetProviderNameMatchesExactPrefixesOnly) {
    ExpectMapping(GetProviderName, {{"MsSql", "SQL Server"},
                                    {"Mysql", "MySQL"},
                                    {"Postgres", "PostgreSQL"},
                                    {"Sqlite", "SQLite"},
                                    {"Oracle", "Oracle"},
                                    {"mssql", "mssql"},
                                    {"DB2", "DB2"}});
}

// Each prefix's provider name maps back to the same prefix, so a kind added to only one of the two
// mappings fails here.
TEST(DBKindNames, ProviderNameAndPrefixRoundTripForEveryKind) {
    for (const char *prefix : {"MsSql", "Oracle", "Sqlite", "Postgres", "Mysql"})
        EXPECT_EQ(GetClassPrefix(GetProviderName(QString::fromUtf8(prefix))), QString::fromUtf8(prefix));
}

// The kind may be a provider name or a prefix; both resolve to the prefix, so SQL Server and MsSql
// give the same class. The key is U, the prefix and the role, then a dot and the class name. An
// unknown kind such as DB2 is used as it stands.
TEST(DBKindNames, ClassNameAndRegistryKeyPutThePrefixBetweenTAndTheRole) {
    const struct {
        const char *kind;
        const char *role;
        const char *className;
        const char *key;
    } cases[] = {
        {"SQL Server", "DBHelper", "TMsSqlDBHelper", "UMsSqlDBHelper.TMsSqlDBHelper"},
        {"MsSql", "DBDictionary", "TMsSqlDBDictionary", "UMsSqlDBDictionary.TMsSqlDBDictionary"},
        {"Oracle", "DBLogonOption", "TOracleDBLogonOption", "UOracleDBLogonOption.TOracleDBLogonOption"},
        {"PostgreSQL", "Writer", "TPostgresWriter", "UPostgresWriter.TPostgresWriter"},
        {"SQLite", "TableCreator", "TSqliteTableCreator", "USqliteTableCreator.TSqliteTableCreator"},
        {"DB2", "Reader", "TDB2Reader", "UDB2Reader.TDB2Reader"},
    };
    for (const auto &c : cases) {
        const QString kind = QString::fromUtf8(c.kind);
        const QString role = QString::fromUtf8(c.role);
        EXPECT_EQ(KindClassName(kind, role), QString::fromUtf8(c.className));
        EXPECT_EQ(KindRegistryKey(kind, role), QString::fromUtf8(c.key));
    }
}

// IsRegisteredKind ignores case, so sqlite matches Sqlite; empty text is not a kind.
TEST(DBKindNames, RegisteredKindsAreTheKindsWithALogonOption) {
    // Other roles of a kind ("UMsSqlDBHelper.TMsSqlDBHelper") name no new kind.
    EXPECT_EQ(RegisteredKinds(), (QStringList{"MsSql", "Oracle", "Postgres", "Sqlite"}));
    EXPECT_TRUE(IsRegisteredKind(QStringLiteral("sqlite")));
    EXPECT_FALSE(IsRegisteredKind(QStringLiteral("pgsql")));
    EXPECT_FALSE(IsRegisteredKind(QString()));
}
