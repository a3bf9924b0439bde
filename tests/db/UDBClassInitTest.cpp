#include "app/UDBClassInit.h"

#include "KindTestCases.h"
#include "TestSupport.h"
#include "db/UDBHelper.h"
#include "db/UDBKindNames.h"

#include <gtest/gtest.h>

using namespace tessaline;
using namespace tessaline::test;

namespace {

// A role base that no dialect class derives from.
class TDBDictionaryStandIn : public TObject {};

class DBClassInit : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InitDBClasses(); }
};

} // namespace

// Every name of a kind creates that kind's own class of every role.
TEST_F(DBClassInit, EveryNameOfAKindCreatesItsOwnClassOfEveryRole) {
    for (const TKindCase &kind : KindCases()) {
        for (const char *name : kind.names) {
            for (const char *role : KindRoles()) {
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

TEST_F(DBClassInit, ShortCodesNameTheirKindOnceExpanded) {
    for (const char *code : {"Sql", "Ora", "PG"}) {
        const QString kind = ExpandKindCode(QString::fromUtf8(code));
        EXPECT_EQ(CreateKindObject<TDBHelper>(kind, QStringLiteral("DBHelper"))->ClassName(),
                  KindClassName(kind, QStringLiteral("DBHelper")));
    }
}

TEST_F(DBClassInit, RegistersEachClassUnderItsUnitAndRunsOnce) {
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
    EXPECT_EQ(MessageOf([] { CreateKindObject<TDBHelper>(QStringLiteral("DB2"), QStringLiteral("Reader")); }),
              QStringLiteral("Can not find class type: UDB2Reader.TDB2Reader"));
    EXPECT_EQ(MessageOf([] {
                  CreateKindObject<TDBDictionaryStandIn>(QStringLiteral("Oracle"),
                                                         QStringLiteral("DBHelper"));
              }),
              QStringLiteral("Cast Error: TObject to TDBDictionaryStandIn, Real type: TOracleDBHelper"));
}
