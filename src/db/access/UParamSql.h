#pragma once

#include "db/access/USqlLexer.h"

#include <vector>

#include <QString>
#include <QStringList>

namespace tessaline {

//! A statement with named parameters (":name") rewritten for ODBC.
struct TParamSql {
    //! The statement with "?" in place of every parameter.
    QString Sql;
    //! Distinct parameter names, in order of first appearance (compared without regard to case).
    QStringList Names;
    //! For every "?", in order, its index in Names.
    std::vector<int> Positions;
    //! Statements in the text, counted at ";" outside literals, quoted names and comments.
    int StatementCount = 0;
    //! The first word outside comments, lower-cased ("select", "with", "insert", ...).
    QString FirstWord;
};

//! Finds the parameters of a statement: ":" followed by a letter or "_" and then letters, digits,
//! "_", "$" or "#". Nothing inside literals, quoted names or comments (as the server's rules know
//! them) counts, nor "::" (a cast) and ":=" (an assignment). With replace false, the text stays as it
//! is and no names are collected.
TParamSql ParseParamSql(const QString &sql, const TSqlLexerRules &rules, bool replace = true);

//! The parts of a rewritten INSERT ("?" for its parameters) that ends in one VALUES row holding every
//! "?": head is the text up to and including "values", row the parenthesised row, so that head + row
//! + ("," + row)... inserts several rows at once. False for any other statement (a query, a VALUES
//! list of several rows, ON CONFLICT or RETURNING after the row, DEFAULT VALUES, a subquery) and for texts
//! with comments, backslashes or quoting other than '...', E'...' and "...", which are left to run as they
//! are.
bool SplitInsertValues(const QString &sql, const TSqlLexerRules &rules, QString &head, QString &row);

} // namespace tessaline
