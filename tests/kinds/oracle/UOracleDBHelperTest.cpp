/*
 * Checks the Oracle database helper against fixed SQL texts. It covers upserts written as a MERGE
 * over dual, row limits through ROWNUM, and the date function chosen for each field type. It also
 * covers select expressions that format a column with to_char, refusing the record count for PIVOT
 * queries, the parameter and large-object answers, and when the bulk loader may be used. One const
 * helper is shared by every test. Most checks hand a table of cases to the shared routines
 * ExpectLimits, ExpectDateFunctions and ExpectSelectExprs.
 */
#include "kinds/oracle/UOracleDBHelper.h"

#include "DBHelperTestCases.h"
#include "TestSupport.h"
#include "db/access/UUniConnection.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace tessaline;
using namespace tessaline::test;

namespace {

// Being const, this one object serves every test, so only its const methods can be called and no
// test can leave state behind for another.
const TOracleDBHelper Helper;

} // namespace

TEST(OracleDBHelper, UpsertIsAMergeOverDualThatUpdatesTheNonKeyColumns) {
    // Only schema and values are set here; table, field names and key field keep the case's
    // defaults, which the expected text shows as T, ID and NAME with ID the key.
    TUpsertCase c;
    c.schema = QStringLiteral("SCOTT");
    c.values = {QStringLiteral(":p_ID_0"), QStringLiteral("to_date(:p_NAME_0,'yyyy-mm-dd')")};
    // Each value is placed verbatim: the key's value appears in ON and again in VALUES, while the
    // non-key value appears in UPDATE SET and VALUES; the lines are joined with CRLF.
    EXPECT_EQ(Helper.GetUpsertSQL(c.schema, c.table, c.values, c.fieldNames, c.keyField),
              QStringLiteral("MERGE INTO \"SCOTT\".\"T\" USING dual ON (\"ID\"=:p_ID_0)\r\n"
                             "WHEN MATCHED THEN UPDATE SET \"NAME\"=to_date(:p_NAME_0,'yyyy-mm-dd')\r\n"
                             "WHEN NOT MATCHED THEN INSERT (\"ID\",\"NAME\")\r\n"
                             "VALUES (:p_ID_0,to_date(:p_NAME_0,'yyyy-mm-dd'))"));
}

// With only the key column there is nothing to update, so the WHEN MATCHED branch is left out
// entirely; this case's schema is dbo.
TEST(OracleDBHelper, UpsertOfTheKeyColumnAloneOnlyInserts) {
    const TUpsertCase c = KeyOnlyUpsertCase();
    EXPECT_EQ(Helper.GetUpsertSQL(c.schema, c.table, c.values, c.fieldNames, c.keyField),
              QStringLiteral("MERGE INTO \"dbo\".\"T\" USING dual ON (\"ID\"=:p_ID_0)\r\n"
                             "WHEN NOT MATCHED THEN INSERT (\"ID\")\r\n"
                             "VALUES (:p_ID_0)"));
}

TEST(OracleDBHelper, LimitRowsAppendsRownumOrLimitsFromOutside) {
    // A plain select from one table gets " where ROWNUM <= n" appended, after trailing semicolons
    // and spaces are dropped. Anything with WHERE, ORDER BY, GROUP BY or UNION is wrapped as a
    // subquery, so ROWNUM counts the finished rows. The last two rows show how keywords are
    // spotted: a table named SOMEWHERE is still wrapped, which only costs a subquery, while
    // ORDER_ID and GROUPING do not count as ORDER BY or GROUP BY.
    ExpectLimits(
        Helper,
        {
            {"select * from \"S\".\"T\"", 100, "select * from \"S\".\"T\" where ROWNUM <= 100"},
            {"select * from T;  ", 10, "select * from T where ROWNUM <= 10"},
            {"select * from T where A = 1 or B = 2", 10,
             "select * from (select * from T where A = 1 or B = 2) where ROWNUM <= 10"},
            {"SELECT * FROM T WHERE A = 1", 10,
             "select * from (SELECT * FROM T WHERE A = 1) where ROWNUM <= 10"},
            {"select * from T order by A", 5, "select * from (select * from T order by A) where ROWNUM <= 5"},
            {"select A, count(*) from T group by A", 5,
             "select * from (select A, count(*) from T group by A) where ROWNUM <= 5"},
            {"select A from T union select A from U", 5,
             "select * from (select A from T union select A from U) where ROWNUM <= 5"},
            {"select * from SOMEWHERE", 5, "select * from (select * from SOMEWHERE) where ROWNUM <= 5"},
            {"select ORDER_ID, GROUPING from ORDERS", 5,
             "select ORDER_ID, GROUPING from ORDERS where ROWNUM <= 5"},
        });
}

TEST(OracleDBHelper, DateTextsReachTheirColumnThroughTheFunctionOfTheFieldType) {
    EXPECT_TRUE(Helper.NeedsStringToDateFunction());
    // DATE-like types share to_date, a plain timestamp uses to_timestamp and one with an offset
    // uses to_timestamp_tz; an empty name for non-date types means the value is bound without a
    // wrapping function.
    ExpectDateFunctions(Helper, {
                                    {ftDate, "to_date"},
                                    {ftTime, "to_date"},
                                    {ftDateTime, "to_date"},
                                    {ftTimeStamp, "to_timestamp"},
                                    {ftTimeStampOffset, "to_timestamp_tz"},
                                    {ftString, ""},
                                    {ftInteger, ""},
                                    {ftUnknown, ""},
                                });
    // The keyword stands alone inside other SQL, while the query form selects it from dual to run
    // on its own.
    EXPECT_EQ(Helper.GetCurrentDateKeyword(), QStringLiteral("sysdate"));
    EXPECT_EQ(Helper.GetCurrentDateSQL(), QStringLiteral("select sysdate from dual"));
}

TEST(OracleDBHelper, SelectExpressionsRenderTheColumnAsTextUnderItsOwnName) {
    // Each row is: is-date flag, column, format, expected text. For a date, "Default" in any case
    // or an empty format leaves the bare quoted column. For a number only the empty format does
    // this, so "Default" becomes a to_char format. Single quotes inside the format are doubled, so
    // a format holding a quote and a comment marker stays inside one string literal. Formatted
    // columns are aliased back to their own name.
    ExpectSelectExprs(
        Helper, {
                    {true, "HIRED", "yyyy-mm-dd", "to_char(\"HIRED\",'yyyy-mm-dd') \"HIRED\""},
                    {true, "HIRED", "Default", "\"HIRED\""},
                    {true, "HIRED", "DEFAULT", "\"HIRED\""},
                    {true, "HIRED", "", "\"HIRED\""},
                    {true, "HIRED", "dd\"'\"mm", "to_char(\"HIRED\",'dd\"''\"mm') \"HIRED\""},
                    {false, "SAL", "999G990D00", "ltrim(to_char(\"SAL\",'999G990D00')) \"SAL\""},
                    {false, "SAL", "Default", "ltrim(to_char(\"SAL\",'Default')) \"SAL\""},
                    {false, "SAL", "", "\"SAL\""},
                    {false, "SAL", "9') from dual --", "ltrim(to_char(\"SAL\",'9'') from dual --')) \"SAL\""},
                });
}

TEST(OracleDBHelper, RecordCountIsDistrustedForPivotQueries) {
    const struct {
        const char *sql;
        bool canUse;
    } cases[] = {
        {"select * from T", true},
        {"select * from T PIVOT (sum(x) for y in (1))", false},
        {"select * from T unpivot (x for y in (a, b))", false},
    };
    // No connection is passed, so these answers come from the SQL text alone; PIVOT and UNPIVOT
    // are spotted in either case.
    for (const auto &c : cases)
        EXPECT_EQ(Helper.CanUseRecordCount(nullptr, QString::fromUtf8(c.sql)), c.canUse) << c.sql;
}

TEST(OracleDBHelper, KeepsTheBaseAnswersForParametersAndLargeObjects) {
    // Both parameter forms put a colon before the name whatever type name is given.
    EXPECT_EQ(Helper.GetParamExpr(QStringLiteral("p_ID_0"), QStringLiteral("NUMBER")),
              QStringLiteral(":p_ID_0"));
    EXPECT_EQ(Helper.GetLobParamExpr(QStringLiteral("p_DOC_0"), QStringLiteral("CLOB")),
              QStringLiteral(":p_DOC_0"));
    EXPECT_EQ(Helper.GetBlobTypeNames(), QStringLiteral("BLOB"));
    EXPECT_EQ(Helper.GetClobTypeNames(), QStringLiteral("CLOB"));
}

TEST(OracleDBHelper, LoaderNeedsTheInstalledLoaderAndAConnectionThatIsNotDirect) {
    // The test points ORACLE_HOME at an empty temporary folder, so the first check runs with no
    // loader installed.
    const QString home = NewTempFolder(QStringLiteral("oracle-home"));
    const QByteArray oldHome = qgetenv("ORACLE_HOME");
    qputenv("ORACLE_HOME", home.toLocal8Bit());
    TUniConnection connection;
    connection.SetSpecificOption(QStringLiteral("Direct"), QStringLiteral("False"));
    const bool withoutLoader = Helper.CanUseLoader(&connection);

    // An empty file at bin/sqlldr under ORACLE_HOME is enough for the loader to count as
    // installed.
    QDir(home).mkpath(QStringLiteral("bin"));
    QFile loader(home + QStringLiteral("/bin/sqlldr"));
    ASSERT_TRUE(loader.open(QIODevice::WriteOnly));
    loader.close();
    const bool notDirect = Helper.CanUseLoader(&connection);
    connection.SetSpecificOption(QStringLiteral("Direct"), QStringLiteral("True"));
    const bool direct = Helper.CanUseLoader(&connection);
    // An empty Direct option is refused just like "True"; only "False" lets the loader run, and a
    // null connection is refused too.
    connection.SetSpecificOption(QStringLiteral("Direct"), QString());
    const bool unset = Helper.CanUseLoader(&connection);
    const bool noConnection = Helper.CanUseLoader(nullptr);
    // The old value is put back before checking. When there was none, the variable is removed,
    // because qputenv with a null array would leave ORACLE_HOME defined but empty.
    qputenv("ORACLE_HOME", oldHome);
    if (oldHome.isNull())
        qunsetenv("ORACLE_HOME");

    EXPECT_FALSE(withoutLoader);
    EXPECT_TRUE(notDirect);
    EXPECT_FALSE(direct);
    EXPECT_FALSE(unset);
    EXPECT_FALSE(noConnection);
}
