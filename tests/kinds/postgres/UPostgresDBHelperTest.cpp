/*
 * Checks the SQL text the Postgres helper builds: upserts as a single MERGE, row limits, the
 * functions that turn date text into column values, formatted select expressions and a few fixed
 * answers. One shared helper serves every test, so each call checked works on a const object and
 * needs no set-up. The inputs and the comparison loops come from the shared helper test cases.
 */
#include "kinds/postgres/UPostgresDBHelper.h"

#include "DBHelperTestCases.h"

#include <gtest/gtest.h>

using namespace tessaline;
using namespace tessaline::test;

namespace {

// Default-constructed and const, so the tests depend on no state left by earlier calls.
const TPostgresDBHelper Helper;

} // namespace

TEST(PostgresDBHelper, UpsertIsAMergeOverAOneRowSourceThatUpdatesTheNonKeyColumns) {
    TUpsertCase c;
    c.schema = QStringLiteral("public");
    // The default case is table T, key ID and one other field NAME. Parameters are named
    // p_<field>_0, the key becomes the ON condition, and only the non-key column goes into UPDATE
    // SET.
    EXPECT_EQ(Helper.GetUpsertSQL(c.schema, c.table, c.values, c.fieldNames, c.keyField),
              QStringLiteral("MERGE INTO \"public\".\"T\" AS t USING (SELECT 1) AS s ON (\"ID\"=:p_ID_0)\r\n"
                             "WHEN MATCHED THEN UPDATE SET \"NAME\"=:p_NAME_0\r\n"
                             "WHEN NOT MATCHED THEN INSERT (\"ID\",\"NAME\")\r\n"
                             "VALUES (:p_ID_0,:p_NAME_0)"));
    // With only the key column there is nothing to update, so the WHEN MATCHED branch is left out
    // entirely. An empty schema leaves the table name unqualified.
    const TUpsertCase keyOnly = KeyOnlyUpsertCase();
    EXPECT_EQ(Helper.GetUpsertSQL({}, keyOnly.table, keyOnly.values, keyOnly.fieldNames, keyOnly.keyField),
              QStringLiteral("MERGE INTO \"T\" AS t USING (SELECT 1) AS s ON (\"ID\"=:p_ID_0)\r\n"
                             "WHEN NOT MATCHED THEN INSERT (\"ID\")\r\n"
                             "VALUES (:p_ID_0)"));
}

TEST(PostgresDBHelper, LimitRowsAppendsLimitUnlessTheStatementHasARowWindow) {
    // Plain statements get "limit N" appended, and a trailing ";\n" is stripped first. A statement
    // that already limits its rows (limit, offset, fetch first, for update) is wrapped as a
    // subquery named limited, so its own window still applies. A union is limited as a whole.
    // LIMITS shows that only the whole word counts.
    ExpectLimits(
        Helper,
        {
            {"select * from \"public\".\"T\"", 100, "select * from \"public\".\"T\" limit 100"},
            {"select * from T where A = 1 order by B;\n", 10,
             "select * from T where A = 1 order by B limit 10"},
            {"select A from T union select A from U", 5, "select A from T union select A from U limit 5"},
            {"select * from T limit 50", 10, "select * from (select * from T limit 50) as limited limit 10"},
            {"select * from T order by A offset 5", 10,
             "select * from (select * from T order by A offset 5) as limited limit 10"},
            {"select * from T fetch first 3 rows only", 10,
             "select * from (select * from T fetch first 3 rows only) as limited limit 10"},
            {"select * from T for update", 10,
             "select * from (select * from T for update) as limited limit 10"},
            {"select LIMITS from T", 10, "select LIMITS from T limit 10"},
        });
}

TEST(PostgresDBHelper, DateTextsReachTheirColumnThroughToDateOrToTimestamp) {
    EXPECT_TRUE(Helper.NeedsStringToDateFunction());
    // ftDate maps to to_date and every time-bearing type to to_timestamp. Non-date types answer an
    // empty name, meaning no function.
    ExpectDateFunctions(Helper, {
                                    {ftDate, "to_date"},
                                    {ftTime, "to_timestamp"},
                                    {ftDateTime, "to_timestamp"},
                                    {ftTimeStamp, "to_timestamp"},
                                    {ftTimeStampOffset, "to_timestamp"},
                                    {ftString, ""},
                                    {ftFloat, ""},
                                });
    // The keyword is used inside statements, and the SQL form is the complete query.
    EXPECT_EQ(Helper.GetCurrentDateKeyword(), QStringLiteral("current_timestamp"));
    EXPECT_EQ(Helper.GetCurrentDateSQL(), QStringLiteral("select current_timestamp"));
}

TEST(PostgresDBHelper, SelectExpressionsUseToCharUnderTheColumnsOwnName) {
    // The flag picks date (true) or number (false) formatting. "default" or an empty format leaves
    // the bare quoted column. A quote inside the format is doubled within the SQL literal, and
    // number output is wrapped in ltrim. Each expression keeps the column's own name as its alias.
    ExpectSelectExprs(Helper, {
                                  {true, "hired", "YYYY-MM-DD HH24:MI",
                                   "to_char(\"hired\",'YYYY-MM-DD HH24:MI') \"hired\""},
                                  {true, "hired", "default", "\"hired\""},
                                  {false, "sal", "FM999'0", "ltrim(to_char(\"sal\",'FM999''0')) \"sal\""},
                                  {false, "sal", "", "\"sal\""},
                              });
}

TEST(PostgresDBHelper, OtherAnswers) {
    // The type name does not change the parameter text.
    EXPECT_EQ(Helper.GetParamExpr(QStringLiteral("p_ID_0"), QStringLiteral("integer")),
              QStringLiteral(":p_ID_0"));
    EXPECT_EQ(Helper.GetBlobTypeNames(), QStringLiteral("BYTEA"));
    EXPECT_EQ(Helper.GetClobTypeNames(), QStringLiteral("TEXT"));
    EXPECT_TRUE(Helper.SupportsTransactions());
    // A null connection is accepted here.
    EXPECT_TRUE(Helper.CanUseRecordCount(nullptr, QStringLiteral("select * from T")));
}
