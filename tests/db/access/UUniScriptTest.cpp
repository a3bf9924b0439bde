/*
 * Tests TUniScript against a fresh test connection: script text is split into statements, each
 * statement runs in order through that connection, and callbacks observe or steer the run. SetUp
 * gives each test a connection without script_t. Each test builds its own script and, where
 * needed, a TUniQuery that receives the last result set. The tests cover splitting around literals
 * and comments, error handling chosen by the error callback, stopping early, macro substitution,
 * and splitting by the provider's dialect.
 */
#include "db/access/UUniScript.h"

#include "AccessTestSupport.h"
#include "base/UException.h"
#include "db/access/UUniQuery.h"

#include <gtest/gtest.h>

using namespace tessaline;
using namespace tessaline::test;

namespace {

// From here on, the preprocessor replaces every use of the name UniScript, including the fixture
// class and the suite names of the TEST_F macros, with what ACCESS_TEST_SUITE gives for it.
#define UniScript ACCESS_TEST_SUITE(UniScript)

class UniScript : public ::testing::Test {
protected:
    void SetUp() override {
        m_connection = NewTestConnection();
        // Several tests create script_t, so it is dropped first; otherwise their create statement
        // would fail on a table left by an earlier test.
        m_connection->ExecSQL(QStringLiteral("drop table if exists script_t"));
    }

    std::unique_ptr<TUniConnection> m_connection;
};

TEST_F(UniScript, RunsStatementsInOrderAndKeepsTheLastResult) {
    TUniQuery result(m_connection.get());
    TUniScript script(m_connection.get());
    script.SetDataSet(&result);
    QStringList ran;
    // Records the first six characters of each statement and its row count, so "create table ... "
    // reporting 0 rows becomes "create 0".
    script.SetAfterExecute([&](TUniScript &, const QString &statement, qint64 rows) {
        ran.append(statement.left(6) + u' ' + QString::number(rows));
    });
    // The semicolons inside 'a;b' and in the comment line, the doubled quote in 'it''s' and the
    // block comment must not split statements. The expected list below has six entries, so the
    // comment line yields no statement and the final statement runs without a trailing semicolon.
    script.SetSQL(QStringLiteral("create table script_t (id integer, v varchar(20));\n"
                                 "-- a comment; not a statement\n"
                                 "insert into script_t values (1, 'a;b'), (2, 'it''s');\n"
                                 "select v from script_t order by id;\n"
                                 "update script_t /* a note */ set id = id + 10;\n"
                                 "select id, v from script_t order by id;\n"
                                 "delete from script_t where id = 11"));
    script.Execute();
    EXPECT_EQ(ran, QStringList({QStringLiteral("create 0"), QStringLiteral("insert 2"),
                                QStringLiteral("select 0"), QStringLiteral("update 2"),
                                QStringLiteral("select 0"), QStringLiteral("delete 1")}));
    // The last statement returned no rows; the result of the one before stays readable.
    ASSERT_TRUE(result.Active());
    // The statement text is kept without its trailing semicolon. Because the delete returned no
    // rows, the second select's result is the one left in result.
    EXPECT_EQ(script.ResultStatement(), QStringLiteral("select id, v from script_t order by id"));
    EXPECT_EQ(result.FieldNames(), QStringList({QStringLiteral("id"), QStringLiteral("v")}));
    // First row: id 1 became 11 after the update, and the semicolon inside the literal survived.
    // Second row: id 2 + 10 = 12.
    EXPECT_EQ(result.Fields(1).AsString(), QStringLiteral("a;b"));
    result.Next();
    EXPECT_EQ(result.Fields(0).AsInteger(), 12);
    EXPECT_EQ(result.Fields(1).AsString(), QStringLiteral("it's"));
}

TEST_F(UniScript, ErrorEventSeesTheStatementAndDecidesWhatFollows) {
    const QString sql = QStringLiteral("create table script_t (id integer);\n"
                                       "insert into script_t values (1);\n"
                                       "insert into no_such_table values (2);\n"
                                       "insert into script_t values (3);");
    // action is what the error callback chooses, throws is whether Execute then throws, and rows
    // is the count left in script_t. Fail rethrows after one insert; Abort stops quietly, also
    // with one row; Continue runs the fourth statement, so the table holds 2 rows.
    struct TCase {
        TErrorAction action;
        bool throws;
        int rows;
    };
    for (const TCase c : {TCase{TErrorAction::Fail, true, 1}, TCase{TErrorAction::Abort, false, 1},
                          TCase{TErrorAction::Continue, false, 2}}) {
        SCOPED_TRACE(int(c.action));
        // Each case runs the script's create table again, so the previous case's table must be
        // dropped.
        m_connection->ExecSQL(QStringLiteral("drop table if exists script_t"));
        TUniScript script(m_connection.get());
        script.SetSQL(sql);
        QString failed;
        QString message;
        int line = 0;
        script.SetOnError(
            [&](TUniScript &s, const Exception &error, const QString &statement, TErrorAction &action) {
                failed = statement;
                line = s.CurrentStatement()->Line;
                message = error.Message();
                action = c.action;
            });
        if (c.throws)
            EXPECT_THROW(script.Execute(), Exception);
        else
            EXPECT_NO_THROW(script.Execute());
        EXPECT_EQ(failed, QStringLiteral("insert into no_such_table values (2)"));
        EXPECT_EQ(line, 3);
        EXPECT_EQ(script.CurrentStatement(), nullptr);
        EXPECT_TRUE(message.contains(QStringLiteral("no_such_table"))) << message.toStdString();
        TUniQuery count(m_connection.get());
        count.SetSQL(QStringLiteral("select count(*) from script_t"));
        count.Open();
        EXPECT_EQ(count.Fields(0).AsInteger(), c.rows);
    }
}

TEST_F(UniScript, BreakStopsAfterTheRunningStatement) {
    TUniScript script(m_connection.get());
    script.SetSQL(QStringLiteral("create table script_t (id integer); insert into script_t values (1); "
                                 "insert into script_t values (2)"));
    int runs = 0;
    script.SetAfterExecute([&](TUniScript &s, const QString &, qint64) {
        // Breaking during the second statement's after-execute callback keeps the third insert
        // from running, so runs stays at 2.
        if (++runs == 2)
            s.BreakExec();
    });
    script.Execute();
    EXPECT_EQ(runs, 2);
}

TEST_F(UniScript, MacrosAreFoundAndReplacedOutsideLiterals) {
    TUniScript script(m_connection.get());
    script.SetSQL(QStringLiteral("select &col, '&notMacro', &&Tab from t -- &comment\nwhere a = &Col"));
    // &col and &Col give one name, kept in the first spelling. The ampersand inside the quoted
    // literal and the one in the line comment are not macros. &&Tab is listed as Tab.
    EXPECT_EQ(script.MacroNames(), QStringList({QStringLiteral("col"), QStringLiteral("Tab")}));
    // Setting COL replaces both &col and &Col, so names match regardless of case. &&Tab has no
    // value and stays as written.
    script.SetMacroValue(QStringLiteral("COL"), QStringLiteral("x"));
    EXPECT_EQ(script.ExpandMacros(script.SQL()),
              QStringLiteral("select x, '&notMacro', &&Tab from t -- &comment\nwhere a = x"));

    script.SetSQL(QStringLiteral("create table script_t (id integer); insert into script_t values (&v); "
                                 "select id from script_t"));
    script.SetMacroValue(QStringLiteral("v"), QStringLiteral("42"));
    // Execute substitutes &v before running the insert. No dataset was set, yet DataSet() returns
    // the result of the final select.
    script.Execute();
    EXPECT_EQ(script.DataSet()->Fields(0).AsInteger(), 42);
}

TEST_F(UniScript, SplitsTheWayEachServersToolsDo) {
    // The connection is not opened: only its provider's dialect counts.
    TUniConnection sqlServer;
    // Only the provider name is set, which is enough to choose how the script is split.
    sqlServer.SetProviderName(QStringLiteral("SQL Server"));
    TUniScript script(&sqlServer);
    // GO lines end batches, in either letter case, and the GO inside a literal does not. The two
    // inserts between the GO lines form one statement, and "go 3" gives that statement a
    // RepeatCount of 3.
    script.SetSQL(QStringLiteral("create table t (a varchar(10))\nGO\ninsert into t values ('GO;')\n"
                                 "insert into t values ('x')\ngo 3\n"));
    QStringList texts;
    for (const TScriptStatement &s : script.Statements())
        texts.append(s.Text + QStringLiteral(" x") + QString::number(s.RepeatCount));
    EXPECT_EQ(texts,
              QStringList({QStringLiteral("create table t (a varchar(10)) x1"),
                           QStringLiteral("insert into t values ('GO;')\ninsert into t values ('x') x3")}));

    TUniConnection oracle;
    oracle.SetProviderName(QStringLiteral("Oracle"));
    script.SetConnection(&oracle);
    // A line holding only "/" ends the PL/SQL block, which keeps its inner semicolons and the
    // comment. The plain select loses its trailing semicolon.
    script.SetSQL(QStringLiteral("begin\n  null; -- ;\nend;\n/\nselect ';' from dual;\n"));
    texts.clear();
    for (const TScriptStatement &s : script.Statements())
        texts.append(s.Text);
    EXPECT_EQ(texts, QStringList({QStringLiteral("begin\n  null; -- ;\nend;"),
                                  QStringLiteral("select ';' from dual")}));
}

} // namespace
