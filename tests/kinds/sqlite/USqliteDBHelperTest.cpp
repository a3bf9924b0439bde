/*
 * Checks the SQLite helper: an upsert as two statements, an update and then an insert guarded by
 * NOT EXISTS, row limits, the absence of a date conversion function, strftime and printf select
 * expressions, and a few fixed answers. A single shared const helper serves every test.
 */
#include "kinds/sqlite/USqliteDBHelper.h"

#include "DBHelperTestCases.h"

#include <gtest/gtest.h>

using namespace tessaline;
using namespace tessaline::test;

namespace {

const TSqliteDBHelper Helper;

} // namespace

TEST(SqliteDBHelper, UpsertIsAnUpdateThenAnInsertGuardedByNotExists) {
    TUpsertCase c;
    c.schema = QStringLiteral("main");
    // The update runs first, so an existing row gets the new values and the insert that follows
    // then finds it and adds nothing. :p_ID_0 appears twice in the insert.
    const QStringList expected = {
        QStringLiteral("update \"main\".\"T\" set \"NAME\"=:p_NAME_0 where \"ID\"=:p_ID_0"),
        QStringLiteral("insert into \"main\".\"T\" (\"ID\",\"NAME\") select :p_ID_0,:p_NAME_0 "
                       "where not exists (select 1 from \"main\".\"T\" where \"ID\"=:p_ID_0)"),
    };
    EXPECT_EQ(Helper.GetUpsertStatements(c.schema, c.table, c.values, c.fieldNames, c.keyField), expected);
    // The single-text form joins the same statements with ";\r\n".
    EXPECT_EQ(Helper.GetUpsertSQL(c.schema, c.table, c.values, c.fieldNames, c.keyField),
              expected.join(QStringLiteral(";\r\n")));
}

TEST(SqliteDBHelper, UpsertOfTheKeyColumnAloneOnlyInserts) {
    const TUpsertCase c = KeyOnlyUpsertCase();
    // With nothing but the key to set, no update statement is produced.
    EXPECT_EQ(Helper.GetUpsertStatements({}, c.table, c.values, c.fieldNames, c.keyField),
              QStringList{QStringLiteral("insert into \"T\" (\"ID\") select :p_ID_0 "
                                         "where not exists (select 1 from \"T\" where \"ID\"=:p_ID_0)")});
}

TEST(SqliteDBHelper, LimitRowsAppendsLimitUnlessTheStatementHasOne) {
    // A trailing " ;" is stripped before appending. A statement that already limits its rows is
    // wrapped as a subquery named limited.
    ExpectLimits(Helper,
                 {
                     {"select * from \"T\"", 100, "select * from \"T\" limit 100"},
                     {"select a, a from T order by a ;", 10, "select a, a from T order by a limit 10"},
                     {"select * from T limit 5 offset 2", 10,
                      "select * from (select * from T limit 5 offset 2) as limited limit 10"},
                 });
}

TEST(SqliteDBHelper, DatesAreIsoTextWithoutConversionFunction) {
    // Dates go in as ISO text, so no conversion function is named.
    EXPECT_FALSE(Helper.NeedsStringToDateFunction());
    EXPECT_EQ(Helper.GetStringToDateFunction(ftDateTime), QString());
    EXPECT_EQ(Helper.GetCurrentDateKeyword(), QStringLiteral("current_timestamp"));
    // The keyword is current_timestamp, but the standalone query uses datetime('now').
    EXPECT_EQ(Helper.GetCurrentDateSQL(), QStringLiteral("select datetime('now')"));
}

TEST(SqliteDBHelper, SelectExpressionsUseStrftimeAndPrintfUnderTheColumnsOwnName) {
    // The format is passed straight to strftime for dates and printf for numbers. "Default" or an
    // empty format leaves the bare quoted column.
    ExpectSelectExprs(Helper, {
                                  {true, "hired", "%d.%m.%Y", "strftime('%d.%m.%Y',\"hired\") \"hired\""},
                                  {true, "hired", "Default", "\"hired\""},
                                  {false, "sal", "%.2f", "printf('%.2f',\"sal\") \"sal\""},
                                  {false, "sal", "", "\"sal\""},
                              });
}

TEST(SqliteDBHelper, OtherAnswers) {
    // The type name is ignored.
    EXPECT_EQ(Helper.GetParamExpr(QStringLiteral("p_ID_0"), QStringLiteral("INTEGER")),
              QStringLiteral(":p_ID_0"));
    EXPECT_EQ(Helper.GetBlobTypeNames(), QStringLiteral("BLOB"));
    EXPECT_EQ(Helper.GetClobTypeNames(), QStringLiteral("TEXT"));
    EXPECT_EQ(Helper.GetCommitInterval(), 1000);
}
