/*
 * Checks the class registry that InitDBClasses fills for the whole suite: every name of a kind
 * creates that kind's class for every role, each kind's provider, helper and logon option answer
 * with their own settings, and a missing class or a wrong base type fails with a message naming
 * it. Class names are T plus kind prefix plus role, registered under the unit U plus prefix plus
 * role, e.g. "UOracleDBHelper.TOracleDBHelper".
 */
#include "app/UDBClassInit.h"

#include "KindTestCases.h"
#include "TestSupport.h"
#include "db/UDBHelper.h"
#include "db/UDBKindNames.h"
#include "db/UDBLogonOption.h"
#include "db/access/UUniProvider.h"

#include <gtest/gtest.h>

using namespace tessaline;
using namespace tessaline::test;

namespace {

// A role base that no dialect class derives from.
class TDBDictionaryStandIn : public TObject {};

class DBClassInit : public ::testing::Test {
protected:
    // Runs InitDBClasses once before the suite's first test, so every test finds the classes
    // registered.
    static void SetUpTestSuite() { InitDBClasses(); }
};

} // namespace

// Every name of a kind creates that kind's own class of every role.
TEST_F(DBClassInit, EveryNameOfAKindCreatesItsOwnClassOfEveryRole) {
    for (const TKindCase &kind : KindCases()) {
        for (const char *name : kind.names) {
            for (const char *role : KindRoles()) {
                // Creating as TObject lets one call serve every role; the class name then shows
                // which class the kind and role chose, e.g. "Postgres" with "Writer" gives
                // TPostgresWriter.
                const std::unique_ptr<TObject> object =
                    CreateKindObject<TObject>(QString::fromUtf8(name), QString::fromUtf8(role));
                ASSERT_NE(object, nullptr);
                EXPECT_EQ(object->ClassName(), QStringLiteral("T%1%2").arg(QString::fromUtf8(kind.prefix),
                                                                           QString::fromUtf8(role)))
                    << name << " " << role;
            }
        }
    }
}

// What generic code asks a kind instead of naming it: its provider under each of its names, its
// dialect and its logon option.
TEST_F(DBClassInit, EachKindAnswersForItself) {
    const struct {
        const char *kind;
        const char *providerNames; // separated by ","
        const char *providerName;
        int defaultPort;
        bool emptyLongTextAsLongText;
        bool multiRowValues;
        bool booleanWords;
        bool schemas;
        const char *registryName; // Software\Corvane\<name>List
    } cases[] = {
        {"MsSql", "SQL Server,sqlserver, MSSQL ", "SQL Server", 1433, true, true, false, true, "SqlServer"},
        {"Oracle", "Oracle,ORACLE", "Oracle", 1521, false, false, false, true, "Oracle"},
        {"Sqlite", "SQLite,sqlite", "SQLite", 0, false, true, false, false, "SQLite"},
        {"Postgres", "PostgreSQL,postgres", "PostgreSQL", 5432, false, true, true, true, "Postgres"},
    };
    for (const auto &c : cases) {
        const QString kind = QString::fromUtf8(c.kind);
        // The names are split on commas without trimming, so " MSSQL " with its spaces and the
        // lower-case spellings must still select their provider.
        for (const QString &name : QString::fromUtf8(c.providerNames).split(u','))
            EXPECT_EQ(CreateUniProvider(name)->GetProviderName(), QString::fromUtf8(c.providerName))
                << c.kind;
        // The kind's own name also selects its provider; SQLite expects a default port of 0.
        const std::unique_ptr<TUniProvider> provider = CreateUniProvider(kind);
        EXPECT_EQ(provider->DefaultPort(), c.defaultPort) << c.kind;
        EXPECT_EQ(provider->EmptyLongTextAsLongText(), c.emptyLongTextAsLongText) << c.kind;
        EXPECT_EQ(provider->HasSchemas(), c.schemas) << c.kind;
        const auto helper = CreateKindObject<TDBHelper>(kind, QStringLiteral("DBHelper"));
        EXPECT_EQ(helper->HasMultiRowValues(), c.multiRowValues) << c.kind;
        EXPECT_EQ(helper->HasBooleanWords(), c.booleanWords) << c.kind;
        const auto option = CreateKindObject<TDBLogonOption>(kind, QStringLiteral("DBLogonOption"));
        // The key ends in the kind's list name plus "List", the same list names LogonTest clears.
        EXPECT_EQ(option->GetRegistryKey(), QStringLiteral("Software\\Corvane\\") +
                                                QString::fromUtf8(c.registryName) + QStringLiteral("List"))
            << c.kind;
    }
    // A name no kind claims throws with that name quoted in the message.
    EXPECT_EQ(MessageOf([] { CreateUniProvider(QStringLiteral("DB2")); }),
              QStringLiteral("Unknown database provider \"DB2\"."));
}

TEST_F(DBClassInit, ShortCodesNameTheirKindOnceExpanded) {
    for (const char *code : {"Sql", "Ora", "PG"}) {
        // ExpandKindCode turns a short code into a kind name; the helper created from it must have
        // the class name KindClassName derives for that kind and role.
        const QString kind = ExpandKindCode(QString::fromUtf8(code));
        EXPECT_EQ(CreateKindObject<TDBHelper>(kind, QStringLiteral("DBHelper"))->ClassName(),
                  KindClassName(kind, QStringLiteral("DBHelper")));
    }
}

TEST_F(DBClassInit, RegistersEachClassUnderItsUnitAndRunsOnce) {
    // A second call after the suite setup must not fail, and every class is still listed under its
    // unit-qualified name.
    InitDBClasses();
    const QStringList names = TRttiUtil::RegisteredNames();
    for (const TKindCase &kind : KindCases()) {
        for (const char *role : KindRoles()) {
            const QString unit = QString::fromUtf8(kind.prefix) + QString::fromUtf8(role);
            EXPECT_TRUE(names.contains(u'U' + unit + QStringLiteral(".T") + unit)) << qPrintable(unit);
        }
    }
}

TEST_F(DBClassInit, MissingRoleAndWrongBaseAreReportedByName) {
    // An unknown kind gives the unit and class it looked for, e.g. "UDB2Reader.TDB2Reader".
    EXPECT_EQ(MessageOf([] { CreateKindObject<TDBHelper>(QStringLiteral("DB2"), QStringLiteral("Reader")); }),
              QStringLiteral("Can not find class type: UDB2Reader.TDB2Reader"));
    // The Oracle helper exists but does not derive from the requested type, so the cast fails
    // naming both types and the real class.
    EXPECT_EQ(MessageOf([] {
                  CreateKindObject<TDBDictionaryStandIn>(QStringLiteral("Oracle"),
                                                         QStringLiteral("DBHelper"));
              }),
              QStringLiteral("Cast Error: TObject to TDBDictionaryStandIn, Real type: TOracleDBHelper"));
}
