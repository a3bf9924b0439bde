/*
 * Reads sample texts under each provider's rules in three ways and checks that they agree:
 * TSqlLexer's tokens, ParseParamSql's parameter names and TScriptSplitter's statements. A literal,
 * quoted name or comment that the lexer returns whole must also hide its colons from the parameter
 * scanner and its separators from the splitter. The tables show which forms each provider
 * recognizes. PostgreSQL has escape strings and dollar quotes, Oracle has q-quotes, and SQL Server
 * and SQLite have brackets, with backticks in SQLite. Block comments nest only under PostgreSQL
 * and SQL Server.
 */
#include "db/access/USqlLexer.h"

#include "AccessTestSupport.h"
#include "db/access/UParamSql.h"
#include "db/access/UScriptSplitter.h"

#include <gtest/gtest.h>
#include <vector>

using namespace tessaline;

namespace {

// One text read under a server's rules: what the lexer takes whole, and what its two readers, the
// parameter scanner and the script splitter, make of it.
struct TLexCase {
    const char *Text;
    //! The literals, quoted names and comments, in order.
    std::vector<const char *> Whole;
    QStringList Params;
    std::vector<const char *> Statements;
};

void CheckCases(const char *provider, const std::vector<TLexCase> &cases) {
    const TScriptRules rules = test::ScriptRulesOf(provider);
    for (const TLexCase &c : cases) {
        const QString text = QString::fromUtf8(c.Text);
        SCOPED_TRACE(c.Text);

        QStringList whole;
        TSqlLexer lexer(text, rules.Lexer);
        // The loop stops at the End token. Words, symbols and blanks are skipped, so only
        // literals, quoted names and comments are collected.
        for (TSqlToken token = lexer.Next(); token.Kind != TSqlTokenKind::End; token = lexer.Next()) {
            if (token.Kind != TSqlTokenKind::Word && token.Kind != TSqlTokenKind::Symbol &&
                token.Kind != TSqlTokenKind::Blank)
                whole.append(text.mid(token.Start, token.Size()));
        }
        QStringList expectedWhole;
        for (const char *w : c.Whole)
            expectedWhole.append(QString::fromUtf8(w));
        EXPECT_EQ(whole, expectedWhole);

        // The same text goes through the parameter scanner with the same lexer rules, so the names
        // must come from outside the whole tokens.
        EXPECT_EQ(ParseParamSql(text, rules.Lexer).Names, c.Params);

        QStringList statements;
        // The splitter gets the full script rules, which add each provider's separators to the
        // lexer rules.
        for (const TScriptStatement &s : TScriptSplitter::Split(text, rules))
            statements.append(s.Text);
        QStringList expectedStatements;
        for (const char *s : c.Statements)
            expectedStatements.append(QString::fromUtf8(s));
        EXPECT_EQ(statements, expectedStatements);
    }
}

TEST(SqlLexer, PostgreSQL) {
    // In the last case an unclosed comment runs to the end and holds no statement, so only the
    // text before ';' remains. "::" is a cast, not a parameter. In PostgreSQL, brackets and
    // backticks do not hide ":i" or ":d".
    CheckCases("PostgreSQL", {
                                 {"select /* a /* :x; */ b */ :y; select 2",
                                  {"/* a /* :x; */ b */"},
                                  {"y"},
                                  {"select /* a /* :x; */ b */ :y", "select 2"}},
                                 // Escape strings take backslashes, standard strings do not.
                                 {"select E'\\'', :a; select 'a\\', :b",
                                  {"E'\\''", "'a\\'"},
                                  {"a", "b"},
                                  {"select E'\\'', :a", "select 'a\\', :b"}},
                                 {"do $f$ begin perform 1; :x; end $f$; select $$;$$, $1, a$b$c",
                                  {"$f$ begin perform 1; :x; end $f$", "$$;$$"},
                                  {},
                                  {"do $f$ begin perform 1; :x; end $f$", "select $$;$$, $1, a$b$c"}},
                                 {"select \"a:b;\", arr[:i], `c:d` -- :e;\n",
                                  {"\"a:b;\"", "-- :e;"},
                                  {"i", "d"},
                                  {"select \"a:b;\", arr[:i], `c:d`"}},
                                 {"select :v::int; /* :w; ", {"/* :w; "}, {"v"}, {"select :v::int"}},
                             });
}

// For Oracle, "e'…'" is the word e followed by a standard string in which a backslash is plain.
// "$$" is no quote, so :b and :c are parameters. A "/" line ends the block, and ":=" does not hide
// the ":x" before it.
TEST(SqlLexer, Oracle) {
    CheckCases(
        "Oracle",
        {
            {"select /* /* */ :x from dual", {"/* /* */"}, {"x"}, {"select /* /* */ :x from dual"}},
            {"select q'[it's]', nq'{a;:x}', Q'<b>', q'(c)', q'!d;!' from dual; select 2 from dual",
             {"q'[it's]'", "nq'{a;:x}'", "Q'<b>'", "q'(c)'", "q'!d;!'"},
             {},
             {"select q'[it's]', nq'{a;:x}', Q'<b>', q'(c)', q'!d;!' from dual", "select 2 from dual"}},
            {"select e'a\\', :b, $$ :c $$ from dual",
             {"'a\\'"},
             {"b", "c"},
             {"select e'a\\', :b, $$ :c $$ from dual"}},
            {"begin :x := 1; end;\n/\nselect :y from dual",
             {},
             {"x", "y"},
             {"begin :x := 1; end;", "select :y from dual"}},
        });
}

// Inside SQL Server brackets, "]]" stands for one "]". A GO line inside a nested comment does not
// split. "$$" is no quote, so :z is found.
TEST(SqlLexer, SqlServer) {
    CheckCases("SQL Server", {
                                 {"select [a:b], [c]]d;], \"e:f\" from t where x = :p",
                                  {"[a:b]", "[c]]d;]", "\"e:f\""},
                                  {"p"},
                                  {"select [a:b], [c]]d;], \"e:f\" from t where x = :p"}},
                                 {"select 1 /* a /* b */ :x\nGO\n*/, :y\nGO\nselect 'c\\', $$ :z $$",
                                  {"/* a /* b */ :x\nGO\n*/", "'c\\'"},
                                  {"y", "z"},
                                  {"select 1 /* a /* b */ :x\nGO\n*/, :y", "select 'c\\', $$ :z $$"}},
                             });
}

TEST(SqlLexer, SQLite) {
    CheckCases("SQLite",
               {
                   {"select [a:b], `c;:d`, \"e\" from t where x = :p; select 2",
                    {"[a:b]", "`c;:d`", "\"e\""},
                    {"p"},
                    {"select [a:b], `c;:d`, \"e\" from t where x = :p", "select 2"}},
                   {"select 1 /* /* */ :x; select 2 */",
                    {"/* /* */"},
                    {"x"},
                    {"select 1 /* /* */ :x", "select 2 */"}},
                   {"select E'\\', :a, q'[b]'", {"'\\'", "'[b]'"}, {"a"}, {"select E'\\', :a, q'[b]'"}},
               });
}

} // namespace
