#include "app/UDBClassInit.h"

#include "TestSupport.h"
#include "db/UDBHelper.h"
#include "db/UDBKindNames.h"

#include <gtest/gtest.h>

using namespace tessaline;
using tessaline::test::MessageOf;

namespace {

// A role base that no dialect class derives from.
class TDBDictionaryStandIn : public TObject {};

class DBClassInit : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InitDBClasses(); }
};

} // namespace

TEST_F(DBClassInit, EveryKindAndProviderNameCreatesItsOwnDialect) {
    const struct {
        const char *kind;
        const char *className;
    } cases[] = {
        {"MsSql", "TMsSqlDBHelper"},       {"SQL Server", "TMsSqlDBHelper"},    {"Oracle", "TOracleDBHelper"},
        {"oracle", "TOracleDBHelper"},     {"Sqlite", "TSqliteDBHelper"},       {"SQLite", "TSqliteDBHelper"},
        {"Postgres", "TPostgresDBHelper"}, {"PostgreSQL", "TPostgresDBHelper"},
    };
    for (const auto &c : cases) {
        const std::unique_ptr<TDBHelper> helper =
            CreateKindObject<TDBHelper>(QString::fromUtf8(c.kind), QStringLiteral("DBHelper"));
        ASSERT_NE(helper, nullptr);
        EXPECT_EQ(helper->ClassName(), QString::fromUtf8(c.className)) << c.kind;
    }
}

TEST_F(DBClassInit, ShortCodesNameTheirKindOnceExpanded) {
    for (const char *code : {"Sql", "Ora", "PG"}) {
        const QString kind = ExpandKindCode(QString::fromUtf8(code));
        EXPECT_EQ(CreateKindObject<TDBHelper>(kind, QStringLiteral("DBHelper"))->ClassName(),
                  KindClassName(kind, QStringLiteral("DBHelper")));
    }
}

TEST_F(DBClassInit, RegistersEachDialectUnderItsUnitAndRunsOnce) {
    InitDBClasses();
    const QStringList names = TRttiUtil::RegisteredNames();
    for (const char *key : {"UMsSqlDBHelper.TMsSqlDBHelper", "UOracleDBHelper.TOracleDBHelper",
                            "USqliteDBHelper.TSqliteDBHelper", "UPostgresDBHelper.TPostgresDBHelper"})
        EXPECT_TRUE(names.contains(QString::fromUtf8(key))) << key;
}

TEST_F(DBClassInit, MissingRoleAndWrongBaseAreReportedByName) {
    EXPECT_EQ(MessageOf([] { CreateKindObject<TDBHelper>(QStringLiteral("DB2"), QStringLiteral("Reader")); }),
              QStringLiteral("Can not find class type: UDB2Reader.TDB2Reader"));
    EXPECT_EQ(MessageOf([] {
                  CreateKindObject<TDBDictionaryStandIn>(QStringLiteral("Oracle"),
                                                         QStringLiteral("DBHelper"));
              }),
              QStringLiteral("Cast Error: TObject to TDBDictionaryStandIn, Real type: TOracleDBHelper"));
}
