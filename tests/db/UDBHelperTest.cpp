/*
 * Tests the SQL dialect helpers. It checks the defaults of the TDBHelper base seen through a
 * minimal subclass, and the error raised when a dialect says it needs a string-to-date function
 * without naming one. It also checks the rules the kinds share for escaping string literals,
 * quoting and qualifying names, and checking upsert arguments. The four kind helpers are built
 * once as file-level constants and shared by every test, which calls only const methods on them.
 */
#include "db/UDBHelper.h"

#include "TestSupport.h"
#include "kinds/mssql/UMsSqlDBHelper.h"
#include "kinds/oracle/UOracleDBHelper.h"
#include "kinds/postgres/UPostgresDBHelper.h"
#include "kinds/sqlite/USqliteDBHelper.h"

#include <gtest/gtest.h>

using namespace tessaline;
using tessaline::test::MessageOf;

namespace {

// The base answers, seen through the smallest dialect that can exist.
class TPlainDBHelper : public TDBHelper {
public:
    // Returns a fixed marker, so the test can see that the base GetUpsertStatements wraps the
    // single statement in a list.
    QString GetUpsertSQL(const QString &, const QString &, const QStringList &, const QStringList &,
                         const QString &) const override {
        return QStringLiteral("upsert");
    }
    bool NeedsStringToDateFunction() const override { return false; }
};

// A dialect that needs a conversion function but forgot to name it.
class TForgetfulDBHelper : public TPlainDBHelper {
public:
    bool NeedsStringToDateFunction() const override { return true; }
};

const TMsSqlDBHelper MsSql;
const TOracleDBHelper Oracle;
const TSqliteDBHelper Sqlite;
const TPostgresDBHelper Postgres;

} // namespace

// The base quotes nothing, commits every 1000 rows, and writes any parameter as a colon before its
// name whatever the type. It leaves limits and select expressions unchanged and gives empty text
// for current-date requests. CanUseLoader and CanUseRecordCount are given a null connection, so
// the base answers without touching one; it allows a record count even for a pivot query.
TEST(DBHelper, BaseAnswers) {
    const TPlainDBHelper helper;
    EXPECT_EQ(helper.QuoteName(QStringLiteral("Order Date")), QStringLiteral("Order Date"));
    EXPECT_TRUE(helper.SupportsTransactions());
    EXPECT_EQ(helper.GetCommitInterval(), 1000);
    EXPECT_EQ(helper.GetParamExpr(QStringLiteral("p_ID_0"), QStringLiteral("int")),
              QStringLiteral(":p_ID_0"));
    EXPECT_EQ(helper.GetLobParamExpr(QStringLiteral("p_B_0"), QStringLiteral("image")),
              QStringLiteral(":p_B_0"));
    EXPECT_EQ(helper.GetCurrentDateKeyword(), QString());
    EXPECT_EQ(helper.GetStringToDateFunction(ftDateTime), QString());
    EXPECT_EQ(helper.GetCurrentDateSQL(), QString());
    EXPECT_EQ(helper.LimitRows(QStringLiteral("select * from T"), 10), QStringLiteral("select * from T"));
    EXPECT_EQ(helper.GetDateSelectExpr(QStringLiteral("D"), QStringLiteral("yyyy")), QStringLiteral("D"));
    EXPECT_EQ(helper.GetNumberSelectExpr(QStringLiteral("N"), QStringLiteral("999")), QStringLiteral("N"));
    EXPECT_EQ(helper.GetBlobTypeNames(), QStringLiteral("BLOB"));
    EXPECT_EQ(helper.GetClobTypeNames(), QStringLiteral("CLOB"));
    EXPECT_FALSE(helper.CanUseLoader(nullptr));
    EXPECT_TRUE(helper.CanUseRecordCount(nullptr, QStringLiteral("select * from T pivot (x)")));
    EXPECT_EQ(helper.GetUpsertStatements({}, QStringLiteral("T"), {}, {}, {}),
              QStringList{QStringLiteral("upsert")});
}

// When NeedsStringToDateFunction is true, the base throws with the runtime class name in the
// message instead of returning empty text.
TEST(DBHelper, ADialectThatNeedsADateFunctionMustNameOne) {
    const TForgetfulDBHelper helper;
    EXPECT_EQ(MessageOf([&] { helper.GetStringToDateFunction(ftDate); }),
              QStringLiteral("Class: TForgetfulDBHelper Should implement GetStringToDateFunction"));
}

// Only apostrophes change: each one is doubled, so two become four. No surrounding quotes are
// added; the caller supplies them.
TEST(DBHelper, EscapeStringDoublesEveryApostropheAndAddsNoQuotes) {
    EXPECT_EQ(Oracle.EscapeString(QStringLiteral("O'Neil's")), QStringLiteral("O''Neil''s"));
    EXPECT_EQ(MsSql.EscapeString(QStringLiteral("''")), QStringLiteral("''''"));
    EXPECT_EQ(Sqlite.EscapeString(QStringLiteral("plain")), QStringLiteral("plain"));
}

// Every kind quotes with its own characters, doubles the closing one inside, and leaves alone only
// names that already are quoted identifiers or dot-separated chains of them.
TEST(DBHelper, QuoteNameLetsNoNameChangeTheStatement) {
    // Each row gives a name, its bracket form and its double-quote form. A name is left as it
    // stands only if it is already wholly quoted in that kind's style. Otherwise it is wrapped and
    // its closing character doubled, so x]; drop table T; -- becomes [x]]; drop table T; --], a
    // single identifier. A chain broken by text outside the quotes, such as [a].b or [a] or [b],
    // is quoted again as one name.
    const struct {
        const char *name;
        const char *msSql;
        const char *doubleQuoted; // Oracle, PostgreSQL, SQLite
    } cases[] = {
        {"ORDERS", "[ORDERS]", "\"ORDERS\""},
        {"Order Date", "[Order Date]", "\"Order Date\""},
        {"dbo.T", "[dbo.T]", "\"dbo.T\""},
        {"[dbo].[T]", "[dbo].[T]", "\"[dbo].[T]\""},
        {"\"S\".\"ORDERS\"", "[\"S\".\"ORDERS\"]", "\"S\".\"ORDERS\""},
        {"[a]]b]", "[a]]b]", "\"[a]]b]\""},
        {"\"a\"\"b\"", "[\"a\"\"b\"]", "\"a\"\"b\""},
        {"x]; drop table T; --", "[x]]; drop table T; --]", "\"x]; drop table T; --\""},
        {"x\"; drop table T; --", "[x\"; drop table T; --]", "\"x\"\"; drop table T; --\""},
        {"[T", "[[T]", "\"[T\""},
        {"\"T", "[\"T]", "\"\"\"T\""},
        {"[a] or [b]", "[[a]] or [b]]]", "\"[a] or [b]\""},
        {"\"a\" or \"b\"", "[\"a\" or \"b\"]", "\"\"\"a\"\" or \"\"b\"\"\""},
        {"[a].b", "[[a]].b]", "\"[a].b\""},
        {"[a].", "[[a]].]", "\"[a].\""},
        {"[]", "[]", "\"[]\""},
        {"\"\"", "[\"\"]", "\"\""},
        {"", "[]", "\"\""},
    };
    for (const auto &c : cases) {
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(MsSql.QuoteName(name), QString::fromUtf8(c.msSql)) << c.name;
        // Oracle, PostgreSQL and SQLite share the double-quote expectation; the helper's class
        // name labels a failure.
        for (const TDBHelper *helper : std::initializer_list<const TDBHelper *>{&Oracle, &Postgres, &Sqlite})
            EXPECT_EQ(helper->QuoteName(name), QString::fromUtf8(c.doubleQuoted))
                << c.name << " " << helper->ClassName().toStdString();
    }
}

// For each name tried here, QuoteName leaves its own output unchanged. That includes a qualified
// name, which is a dot-separated chain of quoted parts.
TEST(DBHelper, QuotingTwiceChangesNothing) {
    for (const char *name : {"T", "Order Date", "x]\"; --", "[a].b", ""}) {
        for (const TDBHelper *helper : std::initializer_list<const TDBHelper *>{&MsSql, &Oracle}) {
            const QString once = helper->QuoteName(QString::fromUtf8(name));
            EXPECT_EQ(helper->QuoteName(once), once) << name;
            EXPECT_EQ(helper->QuoteName(helper->QualifiedName(QStringLiteral("S"), QString::fromUtf8(name))),
                      helper->QualifiedName(QStringLiteral("S"), QString::fromUtf8(name)));
        }
    }
}

// A name's own blanks are part of it; a blank schema stands for none.
TEST(DBHelper, QualifiedNameKeepsBlanksOfNamesAndDropsABlankSchema) {
    EXPECT_EQ(MsSql.QualifiedName(QStringLiteral(" dbo "), QStringLiteral(" T ")),
              QStringLiteral("[ dbo ].[ T ]"));
    EXPECT_EQ(MsSql.QualifiedName(QString(), QStringLiteral("T")), QStringLiteral("[T]"));
    // A schema of blanks only is dropped, and an already quoted table name is kept rather than
    // quoted twice, so S with "ORDERS" gives "S"."ORDERS".
    EXPECT_EQ(Oracle.QualifiedName(QStringLiteral("   "), QStringLiteral("ORDERS")),
              QStringLiteral("\"ORDERS\""));
    EXPECT_EQ(Oracle.QualifiedName(QStringLiteral("S"), QStringLiteral("\"ORDERS\"")),
              QStringLiteral("\"S\".\"ORDERS\""));
}

// Quoted items are joined with commas and no spaces; an empty list gives empty text.
TEST(DBHelper, QuoteNameListQuotesEachItemAndJoinsWithCommas) {
    EXPECT_EQ(MsSql.QuoteNameList({QStringLiteral("ID"), QStringLiteral("Order Date")}),
              QStringLiteral("[ID],[Order Date]"));
    EXPECT_EQ(Postgres.QuoteNameList({QStringLiteral("a")}), QStringLiteral("\"a\""));
    EXPECT_EQ(Oracle.QuoteNameList({}), QString());
}

// Each kind checks its arguments before building SQL and reports under its own class name. The
// cases are a key column missing from the names, and fewer value texts than names (2 columns, 1
// value). Empty lists fail the key check, since no key can be among no columns.
TEST(DBHelper, UpsertNeedsTheKeyAmongTheColumnsAndAValueForEachColumn) {
    const QStringList names = {QStringLiteral("ID"), QStringLiteral("NAME")};
    const QStringList values = {QStringLiteral(":p_ID_0"), QStringLiteral(":p_NAME_0")};
    for (const TDBHelper *helper :
         std::initializer_list<const TDBHelper *>{&MsSql, &Oracle, &Sqlite, &Postgres}) {
        const QString where = helper->ClassName() + QStringLiteral(".GetUpsertSQL: ");
        EXPECT_EQ(MessageOf([&] {
                      helper->GetUpsertSQL({}, QStringLiteral("T"), values, names, QStringLiteral("CODE"));
                  }),
                  where + QStringLiteral("the key column \"CODE\" is not among the columns"));
        EXPECT_EQ(MessageOf([&] {
                      helper->GetUpsertSQL({}, QStringLiteral("T"), values.mid(0, 1), names,
                                           QStringLiteral("ID"));
                  }),
                  where + QStringLiteral("2 columns but only 1 value texts"));
        EXPECT_EQ(
            MessageOf([&] { helper->GetUpsertSQL({}, QStringLiteral("T"), {}, {}, QStringLiteral("ID")); }),
            where + QStringLiteral("the key column \"ID\" is not among the columns"));
    }
}
