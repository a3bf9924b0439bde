/*
 * Checks the SQL text that the SQL Server helper builds: the upsert statement, the row limit added
 * to a select, the conversion of bound parameters to a column type, and its fixed answers about
 * dates, large-object types and loaders. Each case compares the output with an exact string, so
 * any change to spacing, CRLF line endings or bracket quoting in the helper shows up here. The
 * shared cases come from the common helper test cases, and a test changes a copy where it needs
 * to.
 */
#include "kinds/mssql/UMsSqlDBHelper.h"

#include "DBHelperTestCases.h"

#include <gtest/gtest.h>

using namespace tessaline;
using namespace tessaline::test;

namespace {

// One helper object serves every test, and the tests call only its const methods, so no test can
// leave state behind for another.
const TMsSqlDBHelper Helper;

} // namespace

TEST(MsSqlDBHelper, UpsertIsIfNotExistsInsertElseUpdateWithTheKeyInTheSetList) {
    // As the expected text shows, the default case has schema dbo, table T, key ID and fields ID
    // and NAME. The key column is assigned in the update's set list too, and the statement-list
    // form holds exactly one element equal to the single text.
    const TUpsertCase c;
    EXPECT_EQ(Helper.GetUpsertSQL(c.schema, c.table, c.values, c.fieldNames, c.keyField),
              QStringLiteral("if not exists (select 1 from [dbo].[T] where [ID]=:p_ID_0)\r\n"
                             "\tinsert into [dbo].[T] ([ID],[NAME]) values (:p_ID_0,:p_NAME_0)\r\n"
                             "else\r\n"
                             "\tupdate [dbo].[T] set [ID]=:p_ID_0,[NAME]=:p_NAME_0 where [ID]=:p_ID_0"));
    EXPECT_EQ(Helper.GetUpsertStatements(c.schema, c.table, c.values, c.fieldNames, c.keyField),
              QStringList{Helper.GetUpsertSQL(c.schema, c.table, c.values, c.fieldNames, c.keyField)});
}

TEST(MsSqlDBHelper, UpsertFindsTheKeyInAnyLetterCaseAndUsesTheColumnsValue) {
    // Fields are listed NAME then Id while the key is given as ID. The key is matched regardless
    // of case, and the column's own spelling [Id] and its value expression convert(int,:p_Id_0)
    // are what appear in both where clauses. With the schema cleared, no schema prefix is written.
    TUpsertCase c;
    c.fieldNames = {QStringLiteral("NAME"), QStringLiteral("Id")};
    c.values = {QStringLiteral(":p_NAME_0"), QStringLiteral("convert(int,:p_Id_0)")};
    c.schema.clear();
    EXPECT_EQ(Helper.GetUpsertSQL(c.schema, c.table, c.values, c.fieldNames, QStringLiteral("ID")),
              QStringLiteral("if not exists (select 1 from [T] where [Id]=convert(int,:p_Id_0))\r\n"
                             "\tinsert into [T] ([NAME],[Id]) values (:p_NAME_0,convert(int,:p_Id_0))\r\n"
                             "else\r\n"
                             "\tupdate [T] set [NAME]=:p_NAME_0,[Id]=convert(int,:p_Id_0) where "
                             "[Id]=convert(int,:p_Id_0)"));
}

TEST(MsSqlDBHelper, LimitRowsPutsTopAfterTheFirstSelect) {
    // Each row is input, limit and expected text. "top n" goes after the first select and after a
    // following distinct or all, but not after a word that only starts with distinct. The select
    // keyword is written in lowercase, the rest keeps its case, and leading blanks are dropped. A
    // select that already has top is wrapped in a derived table named limited. A statement that is
    // not a select comes back unchanged.
    ExpectLimits(Helper, {
                             {"select * from [dbo].[T]", 100, "select top 100 * from [dbo].[T]"},
                             {"select [A],[B] from [T] where [A]>1 order by [B]", 10,
                              "select top 10 [A],[B] from [T] where [A]>1 order by [B]"},
                             {"  select * from T", 5, "select top 5 * from T"},
                             {"SELECT * FROM T", 7, "select top 7 * FROM T"},
                             {"Select x from selections", 3, "select top 3 x from selections"},
                             {"select distinct [A] from [T]", 10, "select distinct top 10 [A] from [T]"},
                             {"select ALL [A] from [T]", 10, "select ALL top 10 [A] from [T]"},
                             {"select distinctive from [T]", 10, "select top 10 distinctive from [T]"},
                             {"select top 5 * from [T] order by [A]", 10,
                              "select top 10 * from (select top 5 * from [T] order by [A]) as limited"},
                             {"select distinct top 5 [A] from [T]", 10,
                              "select top 10 * from (select distinct top 5 [A] from [T]) as limited"},
                             {"exec dbo.ListOrders", 10, "exec dbo.ListOrders"},
                         });
}

TEST(MsSqlDBHelper, ParametersAreConvertedToTheColumnType) {
    EXPECT_EQ(Helper.GetParamExpr(QStringLiteral("p_ID_0"), QStringLiteral("int")),
              QStringLiteral("convert(int,:p_ID_0)"));
    EXPECT_EQ(Helper.GetLobParamExpr(QStringLiteral("p_DOC_0"), QStringLiteral("varbinary(max)")),
              QStringLiteral("convert(varbinary(max),:p_DOC_0)"));
}

TEST(MsSqlDBHelper, DatesNeedNoFunctionAndOtherAnswers) {
    // No field type needs a string-to-date function, and there is no current-date keyword, only a
    // select statement. Date and number select expressions just bracket the column and ignore the
    // format. Record count is allowed even for a pivot query while the loader is not, and neither
    // check is given a connection here.
    EXPECT_FALSE(Helper.NeedsStringToDateFunction());
    for (TFieldType type : {ftDate, ftDateTime, ftTimeStamp, ftTimeStampOffset, ftString})
        EXPECT_EQ(Helper.GetStringToDateFunction(type), QString());
    EXPECT_EQ(Helper.GetCurrentDateKeyword(), QString());
    EXPECT_EQ(Helper.GetCurrentDateSQL(), QStringLiteral("select getdate()"));
    EXPECT_EQ(Helper.GetBlobTypeNames(), QStringLiteral("IMAGE, VARBINARY(MAX)"));
    EXPECT_EQ(Helper.GetClobTypeNames(), QStringLiteral("[N]TEXT, [N]VARCHAR(MAX)"));
    EXPECT_EQ(Helper.GetDateSelectExpr(QStringLiteral("D"), QStringLiteral("yyyy")), QStringLiteral("[D]"));
    EXPECT_EQ(Helper.GetNumberSelectExpr(QStringLiteral("N"), QStringLiteral("0.00")), QStringLiteral("[N]"));
    EXPECT_TRUE(
        Helper.CanUseRecordCount(nullptr, QStringLiteral("select * from T pivot (sum(x) for y in (1))")));
    EXPECT_FALSE(Helper.CanUseLoader(nullptr));
}
