/*
 * Checks ParseParamSql and SplitInsertValues under the lexer rules of several providers. In the
 * first test, each table case sends a SQL text through the parser and compares three results: the
 * rewritten text, the distinct parameter names, and the name index of each placeholder. The second
 * test covers statement counting, the first word, and the switch that leaves parameters untouched.
 * The third test feeds INSERT texts to the splitter and compares the head and row it returns.
 */
#include "db/access/UParamSql.h"

#include "AccessTestSupport.h"

#include <gtest/gtest.h>

using namespace tessaline;

namespace {

// PostgreSQL's lexer rules, for the tests that do not vary the provider.
TSqlLexerRules Postgres() {
    return test::ScriptRulesOf("PostgreSQL").Lexer;
}

// names lists each distinct name once, in order of first appearance and spelled as first seen.
// positions gives, for each "?" in the expected text, an index into names. Example: ":Id … :id …
// :x … :ID" gives names {Id, x} and positions {0, 0, 1, 0}, so names are matched without regard to
// case.
struct TParamCase {
    const char *name;
    const char *provider;
    const char *sql;
    const char *expected;
    QStringList names;
    std::vector<int> positions;
};

// Each case pins a context where a colon must not start a parameter: literals, comments, quoted
// names, "::" casts, slices, "$1", dollar quotes, Oracle ":=" and q-quotes, and SQL Server
// brackets. An unclosed literal hides every colon up to the end of the text.
const TParamCase ParamCases[] = {
    {"plain",
     "PostgreSQL",
     "insert into t values (:a, :b)",
     "insert into t values (?, ?)",
     {"a", "b"},
     {0, 1}},
    {"repeated names, any case",
     "PostgreSQL",
     "select :Id where :id > 0 and :x = :ID",
     "select ? where ? > 0 and ? = ?",
     {"Id", "x"},
     {0, 0, 1, 0}},
    {"literal", "PostgreSQL", "select ':x', 'it'':s :y', :z", "select ':x', 'it'':s :y', ?", {"z"}, {0}},
    {"comments",
     "PostgreSQL",
     "select :a -- :b\n, /* :c\n */ :d",
     "select ? -- :b\n, /* :c\n */ ?",
     {"a", "d"},
     {0, 1}},
    {"quoted name",
     "PostgreSQL",
     "select \"a:b\" from t where x = :p",
     "select \"a:b\" from t where x = ?",
     {"p"},
     {0}},
    {"casts and slices", "PostgreSQL", "select :v::int, a[1:2], $1", "select ?::int, a[1:2], $1", {"v"}, {0}},
    {"dollar quotes",
     "PostgreSQL",
     "select $f$ :x $f$, $$:y$$, :z",
     "select $f$ :x $f$, $$:y$$, ?",
     {"z"},
     {0}},
    {"escape string", "PostgreSQL", "select E'\\' :x', :y", "select E'\\' :x', ?", {"y"}, {0}},
    {"assignment", "Oracle", "begin x := :v; end;", "begin x := ?; end;", {"v"}, {0}},
    {"oracle q literal",
     "Oracle",
     "select q'[it's :x]', :y from dual",
     "select q'[it's :x]', ? from dual",
     {"y"},
     {0}},
    {"oracle names with $ and #",
     "Oracle",
     "select :a$b, :c#d from v$version",
     "select ?, ? from v$version",
     {"a$b", "c#d"},
     {0, 1}},
    {"sql server brackets",
     "SQL Server",
     "select [a:b] from t where c = convert(int,:p_C_0)",
     "select [a:b] from t where c = convert(int,?)",
     {"p_C_0"},
     {0}},
    {"brackets elsewhere", "PostgreSQL", "select a[:i]", "select a[?]", {"i"}, {0}},
    {"unclosed literal", "PostgreSQL", "select :a, 'x :b", "select ?, 'x :b", {"a"}, {0}},
};

TEST(ParamSql, RewritesNamedParametersOutsideLiteralsAndComments) {
    for (const TParamCase &c : ParamCases) {
        // One TEST runs every case, so the trace puts the case name on each failure inside the
        // loop.
        SCOPED_TRACE(c.name);
        const TParamSql parsed =
            ParseParamSql(QString::fromUtf8(c.sql), test::ScriptRulesOf(c.provider).Lexer);
        EXPECT_EQ(parsed.Sql, QString::fromUtf8(c.expected));
        EXPECT_EQ(parsed.Names, c.names);
        EXPECT_EQ(parsed.Positions, c.positions);
    }
}

TEST(ParamSql, CountsStatementsAndFindsTheFirstWord) {
    // FirstWord skips the leading block and line comments and comes out in lower case. The ';'
    // inside the literal, the empty statement in "; ;" and the ';' inside the trailing comment add
    // nothing, which leaves 2 statements.
    const TParamSql several = ParseParamSql(
        QStringLiteral("/* lead */ -- x\n  WITH a as (select ';') select 1; ; select 2; -- end;"),
        Postgres());
    EXPECT_EQ(several.FirstWord, QStringLiteral("with"));
    EXPECT_EQ(several.StatementCount, 2);
    // A single trailing semicolon still counts as one statement, not as one plus an empty one.
    EXPECT_EQ(ParseParamSql(QStringLiteral("update t set a = 1;"), Postgres()).StatementCount, 1);
    // Without parameter check the text stays whole.
    const TParamSql kept = ParseParamSql(QStringLiteral("select :a"), Postgres(), false);
    EXPECT_EQ(kept.Sql, QStringLiteral("select :a"));
    EXPECT_TRUE(kept.Names.isEmpty());
}

// An INSERT of one VALUES row splits into the head and the row that a multi-row statement repeats;
// anything else stays as it is (empty head: not split).
struct TInsertValuesCase {
    const char *sql;
    const char *head;
    const char *row;
};

// Only cases 1 to 3 split. Each is an INSERT … VALUES with exactly one parenthesized row that
// holds at least one "?" and ends the statement, apart from blanks or a ';'. The head keeps the
// source text up to VALUES and then a single space, so "VALUES(" gives "VALUES ". A subquery, a
// second row, ON CONFLICT, RETURNING, DEFAULT VALUES, SELECT sources, a row without "?", a table
// placeholder, UPDATE, a trailing comment, E-strings, dollar quotes or an unclosed literal all
// leave the text unsplit.
const TInsertValuesCase InsertValuesCases[] = {
    {"insert into t (a,b) \r\n  values (?,?) ", "insert into t (a,b) \r\n  values ", "(?,?)"},
    {"INSERT INTO \"values\" (\"a(\") VALUES(?, to_date(?, 'yyyy)-mm'));",
     "INSERT INTO \"values\" (\"a(\") VALUES ", "(?, to_date(?, 'yyyy)-mm'))"},
    {"insert into t values (?, 'it''s', \"select\")", "insert into t values ", "(?, 'it''s', \"select\")"},
    {"insert into t values ((select max(x) from u where y = ?), ?)", "", ""},
    {"insert into t values (?), (?)", "", ""},
    {"insert into t values (?) on conflict (a) do nothing", "", ""},
    {"insert into t values (?) returning id", "", ""},
    {"insert into t default values", "", ""},
    {"insert into t select ? from u", "", ""},
    {"insert into t (a) select * from (values (?)) v", "", ""},
    {"insert into t values (1)", "", ""},
    {"insert into ? values (?)", "", ""},
    {"update t set a = ? where b in (values (?))", "", ""},
    {"insert into t values (?) -- note", "", ""},
    {"insert into t values (?, E'\\x')", "", ""},
    {"insert into t values (?, $$x$$)", "", ""},
    {"insert into t values (?, 'open)", "", ""},
};

TEST(ParamSql, SplitsAnInsertOfOneValuesRowOnly) {
    for (const TInsertValuesCase &c : InsertValuesCases) {
        const QString sql = QString::fromUtf8(c.sql);
        SCOPED_TRACE(c.sql);
        QString head;
        QString row;
        const bool split = SplitInsertValues(sql, Postgres(), head, row);
        // An empty expected head marks a case that must not split. Head and row are compared only
        // when the split happened.
        EXPECT_EQ(split, *c.head != 0);
        if (split) {
            EXPECT_EQ(head, QString::fromUtf8(c.head));
            EXPECT_EQ(row, QString::fromUtf8(c.row));
        }
    }
}

} // namespace
