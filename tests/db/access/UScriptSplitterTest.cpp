/*
 * Checks TScriptSplitter::Split on scripts in the PostgreSQL, SQLite, SQL Server and Oracle
 * dialects. The provider's script rules choose the separators: semicolons, SQL Server GO lines
 * with an optional repeat count, or Oracle slash lines. The parameterized test turns actual and
 * expected statements into "line xN: text" strings, so one comparison shows every statement side
 * by side. It also checks that each statement's offset and line lead back into the script. A
 * separate test expects GO counts of zero, or counts too large for an int, to throw an error
 * naming the line and the GO text.
 */
#include "db/access/UScriptSplitter.h"

#include "AccessTestSupport.h"
#include "base/UException.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

using namespace tessaline;

namespace {

// The line on which the statement's text starts, counted from 1. Text is the statement without the
// separator that ended it. RepeatCount is how many times it runs, which only a GO count raises
// above 1.
struct TExpected {
    int Line;
    const char *Text;
    int RepeatCount = 1;
};

// Name becomes the test instance's name, so it must stay a valid test name made of letters and
// digits only.
struct TSplitCase {
    const char *Name;
    const char *Provider;
    const char *Script;
    std::vector<TExpected> Statements;
};

// The test framework prints a parameter through PrintTo; printing only the name keeps failure
// output readable.
void PrintTo(const TSplitCase &c, std::ostream *os) {
    *os << c.Name;
}

// "line xN: text", so that a failing case prints every statement side by side.
std::string Describe(int line, int repeatCount, const QString &text) {
    return QStringLiteral("%1 x%2: %3").arg(line).arg(repeatCount).arg(text).toStdString();
}

const TSplitCase Cases[] = {
    {"PostgresSemicolonsBlanksAndCommentsAround",
     "PostgreSQL",
     "\n  select 1;\n-- note; no split\nselect 2 ; ;\n/* c; */ select 3 -- tail\n;\n  \n-- only a comment\n",
     {{2, "select 1"}, {4, "select 2"}, {5, "select 3"}}},
    {"PostgresEmptyScript", "PostgreSQL", " \n;\n/* x */ ; -- y", {}},
    {"PostgresLiteralsAndQuotedNames",
     "PostgreSQL",
     "insert into t values ('a;b', 'it''s;', \"c;\"\"d\");\nselect 'x\\'; select N'2;';",
     {{1, "insert into t values ('a;b', 'it''s;', \"c;\"\"d\")"}, {2, "select 'x\\'"}, {2, "select N'2;'"}}},
    {"PostgresEscapeStringLiterals",
     "PostgreSQL",
     "select E'a\\';b', e'\\\\'; select 3;",
     {{1, "select E'a\\';b', e'\\\\'"}, {1, "select 3"}}},
    {"PostgresDollarQuoting",
     "PostgreSQL",
     "create function f() returns int as $$\nbegin\n  return 1;\nend;\n$$ language plpgsql;\n"
     "do $body$ begin raise notice $$a;b$$; end $body$;\n"
     "select $1, a$b$c from t; select 2;",
     {{1, "create function f() returns int as $$\nbegin\n  return 1;\nend;\n$$ language plpgsql"},
      {6, "do $body$ begin raise notice $$a;b$$; end $body$"},
      {7, "select $1, a$b$c from t"},
      {7, "select 2"}}},
    {"PostgresNestedBlockComments",
     "PostgreSQL",
     "/* outer /* inner; */ still comment; */ select 1;\n/* a /* b */ select 2;",
     {{1, "select 1"}}},
    {"PostgresParenthesesHoldSemicolons",
     "PostgreSQL",
     "create rule r as on insert to t do also (insert into a values (1); insert into b values (2));\n"
     "select array['x]y;'] ;select 2",
     {{1, "create rule r as on insert to t do also (insert into a values (1); insert into b values (2))"},
      {2, "select array['x]y;']"},
      {2, "select 2"}}},
    {"PostgresBeginAtomicBody",
     "PostgreSQL",
     "create or replace function f(x int) returns int language sql\nbegin atomic\n"
     "  select case when x > 0 then 1 else 0 end;\n  select 2;\nend;\n"
     "begin;\ninsert into t values (1);\ncommit;",
     {{1, "create or replace function f(x int) returns int language sql\nbegin atomic\n"
          "  select case when x > 0 then 1 else 0 end;\n  select 2;\nend"},
      {6, "begin"},
      {7, "insert into t values (1)"},
      {8, "commit"}}},
    {"PostgresUnclosedLiteralRunsToTheEnd",
     "PostgreSQL",
     "select 1;\nselect 'abc;\nselect 2;\n",
     {{1, "select 1"}, {2, "select 'abc;\nselect 2;\n"}}},

    {"SqliteTriggerBody",
     "SQLite",
     "create temp trigger tr after insert on t begin\n  insert into log values (new.id, 'a;b');\n"
     "  update t set n = case when new.n > 0 then 1 end;\nend;\nselect 1;",
     {{1, "create temp trigger tr after insert on t begin\n  insert into log values (new.id, 'a;b');\n"
          "  update t set n = case when new.n > 0 then 1 end;\nend"},
      {5, "select 1"}}},
    {"SqliteQuotedNamesAndFlatComments",
     "SQLite",
     "select [a;b], `c;d` from t; /* a /* b */ select 2;",
     {{1, "select [a;b], `c;d` from t"}, {1, "select 2"}}},

    {"SqlServerGoLines",
     "SQL Server",
     "create table t (a int);\ninsert into t values (1); insert into t values (2)\nGO\n  go  \n"
     "select * from t\nGo -- done\n",
     {{1, "create table t (a int);\ninsert into t values (1); insert into t values (2)"},
      {5, "select * from t"}}},
    {"SqlServerGoCountRepeatsTheBatch",
     "SQL Server",
     "insert into t default values\nGO 3\nselect 1\nGO\t12 -- twelve\nGO 5\n",
     {{1, "insert into t default values", 3}, {3, "select 1", 12}}},
    {"SqlServerGoInsideLiteralsNamesCommentsOrWords",
     "SQL Server",
     "select 'a\nGO\nb' as [x\nGO], /* c /* nested */\nGO\n*/ 1 as gone\nGOTO done\nprint 'GO'; GO\nGO2",
     {{1,
       "select 'a\nGO\nb' as [x\nGO], /* c /* nested */\nGO\n*/ 1 as gone\nGOTO done\nprint 'GO'; GO\nGO2"}}},
    {"SqlServerCrLfLines",
     "SQL Server",
     "select 1\r\nGO\r\nselect 2\r\n",
     {{1, "select 1"}, {3, "select 2"}}},

    {"OracleStatementsEndAtSemicolonOrSlashLine",
     "Oracle",
     "create or replace view v as select 1 a from dual;\ninsert into t values (1)\n/\n"
     "select * from t;\n/\nselect 10\n/2 from dual;",
     {{1, "create or replace view v as select 1 a from dual"},
      {2, "insert into t values (1)"},
      {4, "select * from t"},
      {6, "select 10\n/2 from dual"}}},
    {"OraclePlsqlUnitsRunToSlashLine",
     "Oracle",
     "create or replace procedure p as\nbegin\n  insert into t values (1);\nend;\n/\n"
     "declare\n  x varchar2(10) := 'a;/';\nbegin\n  null;\nend;\n/\n"
     "create or replace editionable package body pk is\n  procedure q is begin null; end;\nend pk;\n/\n"
     "create type tt as object (a number);\n/\n"
     "create trigger tr before insert on t for each row begin :new.a := 1; end;\n/\n"
     "select 1 from dual;",
     {{1, "create or replace procedure p as\nbegin\n  insert into t values (1);\nend;"},
      {6, "declare\n  x varchar2(10) := 'a;/';\nbegin\n  null;\nend;"},
      {12, "create or replace editionable package body pk is\n  procedure q is begin null; end;\nend pk;"},
      {16, "create type tt as object (a number);"},
      {18, "create trigger tr before insert on t for each row begin :new.a := 1; end;"},
      {20, "select 1 from dual"}}},
    {"OracleSlashInsideLiteralOrCommentAndIndented",
     "Oracle",
     "begin\n  x := '\n/\n';\n  /*\n/\n  */\nend;\n   /   \nselect 1 from dual",
     {{1, "begin\n  x := '\n/\n';\n  /*\n/\n  */\nend;"}, {10, "select 1 from dual"}}},
    {"OracleAlternativeQuoting",
     "Oracle",
     "select q'[it's; /]', nq'{a;}', Q'!b;!' from dual; select 2 from dual;",
     {{1, "select q'[it's; /]', nq'{a;}', Q'!b;!' from dual"}, {1, "select 2 from dual"}}},
    {"OracleBlockWithoutSlashAtTheEnd",
     "Oracle",
     "select 1 from dual;\r\nbegin\r\n  null;\r\nend;\r\n",
     {{1, "select 1 from dual"}, {2, "begin\r\n  null;\r\nend;"}}},
};

class ScriptSplitterCases : public ::testing::TestWithParam<TSplitCase> {};

TEST_P(ScriptSplitterCases, SplitsAsTheServersToolsDo) {
    const TSplitCase &c = GetParam();
    const QString script = QString::fromUtf8(c.Script);
    const QList<TScriptStatement> statements =
        TScriptSplitter::Split(script, test::ScriptRulesOf(c.Provider));

    std::vector<std::string> actual;
    for (const TScriptStatement &s : statements) {
        actual.push_back(Describe(s.Line, s.RepeatCount, s.Text));
        // The position must lead back to the text, so that an error can point at it.
        EXPECT_EQ(script.mid(s.Offset, s.Text.size()), s.Text);
        EXPECT_EQ(s.Line, script.left(s.Offset).count(u'\n') + 1);
    }
    std::vector<std::string> expected;
    for (const TExpected &e : c.Statements)
        expected.push_back(Describe(e.Line, e.RepeatCount, QString::fromUtf8(e.Text)));
    EXPECT_EQ(actual, expected);
}

// The lambda names each instance after its case, for example
// Scripts/ScriptSplitterCases.SqlServerGoLines.SplitsAsTheServersToolsDo.
INSTANTIATE_TEST_SUITE_P(Scripts, ScriptSplitterCases, ::testing::ValuesIn(Cases),
                         [](const auto &info) { return std::string(info.param.Name); });

TEST(ScriptSplitter, GoCountMustBeAPositiveNumber) {
    for (const char *count : {"0", "2147483648", "99999999999999999999"}) {
        const QString script = QStringLiteral("select 1\n\nGO %1\n").arg(QLatin1String(count));
        try {
            TScriptSplitter::Split(script, test::ScriptRulesOf("SQL Server"));
            // Reached only if Split returned normally. ADD_FAILURE, unlike FAIL, lets the loop go
            // on to the next count.
            ADD_FAILURE() << "no error for GO " << count;
        } catch (const Exception &e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("line 3"))) << e.what();
            EXPECT_TRUE(e.Message().contains(QStringLiteral("GO ") + QLatin1String(count))) << e.what();
        }
    }
}

} // namespace
