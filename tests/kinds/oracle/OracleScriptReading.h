#pragma once

#include "db/access/USqlLexer.h"
#include "kinds/oracle/UOracleUniProvider.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace tessaline::test {

// Reads the value expressions of Oracle scripts back the way Oracle evaluates them, so that a test
// compares what the database would store with what the source held.

//! The tokens of an expression without blanks and comments.
inline QList<QStringView> ExpressionTokens(QStringView text) {
    TSqlLexer lexer(text, TOracleUniProvider().ScriptRules().Lexer);
    QList<QStringView> tokens;
    for (TSqlToken token = lexer.Next(); token.Kind != TSqlTokenKind::End; token = lexer.Next()) {
        if (token.Kind != TSqlTokenKind::Blank && token.Kind != TSqlTokenKind::LineComment &&
            token.Kind != TSqlTokenKind::BlockComment)
            tokens.append(text.mid(token.Start, token.Size()));
    }
    return tokens;
}

//! The text a concatenation of '...' / N'...' literals, CHR(n) / NCHR(n), TO_CLOB / TO_NCLOB and
//! hextoraw('..'||'..') stands for (hextoraw gives one character per byte); a null QString for null.
//! A number stands for itself. Anything else is returned as written, marked with a leading "?".
inline QString EvaluateExpression(QStringView expression) {
    static const QRegularExpression Number(QStringLiteral(R"(^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$)"));
    if (Number.match(expression.trimmed().toString()).hasMatch())
        return expression.trimmed().toString();
    const QList<QStringView> tokens = ExpressionTokens(expression);
    if (tokens.size() == 1 && tokens.first().compare(QLatin1String("null"), Qt::CaseInsensitive) == 0)
        return QString();
    QString value(0, QChar());
    bool hex = false;
    QString hexDigits;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const QStringView token = tokens.at(i);
        // The national prefix reads as a word of its own.
        if (token == u"N" && tokens.value(i + 1).startsWith(u'\''))
            continue;
        if (token.endsWith(u'\'') && (token.startsWith(u'\'') || token.startsWith(QLatin1String("N'")))) {
            QString literal = token.mid(token.indexOf(u'\'') + 1).chopped(1).toString();
            literal.replace(QStringLiteral("''"), QStringLiteral("'"));
            (hex ? hexDigits : value) += literal;
        } else if (token.compare(QLatin1String("CHR"), Qt::CaseInsensitive) == 0 ||
                   token.compare(QLatin1String("NCHR"), Qt::CaseInsensitive) == 0) {
            value += QChar(tokens.value(i + 2).toInt());
            i += 3;
        } else if (token.compare(QLatin1String("hextoraw"), Qt::CaseInsensitive) == 0) {
            hex = true;
        } else if (token == u"||" || token == u"|" || token == u"(" || token == u")" ||
                   token.compare(QLatin1String("TO_CLOB"), Qt::CaseInsensitive) == 0 ||
                   token.compare(QLatin1String("TO_NCLOB"), Qt::CaseInsensitive) == 0) {
            continue;
        } else {
            return u'?' + expression.toString();
        }
    }
    if (hex) {
        for (qsizetype at = 0; at + 1 < hexDigits.size(); at += 2)
            value += QChar(hexDigits.mid(at, 2).toUShort(nullptr, 16));
    }
    return value;
}

//! The value expressions of "insert into T (...) values (...)": the texts between the commas at the
//! top level of the values list.
inline QStringList InsertValues(const QString &statement) {
    const qsizetype values = statement.indexOf(QLatin1String("\nvalues ("));
    if (values < 0)
        return {};
    const QStringView text = QStringView(statement).mid(values + 9);
    TSqlLexer lexer(text, TOracleUniProvider().ScriptRules().Lexer);
    QStringList result;
    int depth = 0;
    qsizetype start = 0;
    for (TSqlToken token = lexer.Next(); token.Kind != TSqlTokenKind::End; token = lexer.Next()) {
        if (token.Kind != TSqlTokenKind::Symbol)
            continue;
        const QChar c = text.at(token.Start);
        if (c == u'(') {
            ++depth;
        } else if (c == u')' && depth-- == 0) {
            result.append(text.mid(start, token.Start - start).trimmed().toString());
            break;
        } else if (c == u',' && depth == 0) {
            result.append(text.mid(start, token.Start - start).trimmed().toString());
            start = token.End;
        }
    }
    return result;
}

} // namespace tessaline::test
