// Named parameters of a statement, under any combination of lexical rules. The rewritten statement
// holds no parameter any more and reads as the same statements; scanning without replacing sees the
// same statements; an INSERT split into head and row gives back parts of the statement itself.
#include "FuzzSupport.h"
#include "SqlRules.h"
#include "db/access/UParamSql.h"

#include <fuzzer/FuzzedDataProvider.h>

using namespace tessaline;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzedDataProvider input(data, size);
    // One byte picks the combination of lexer rules that every scan below uses.
    const TSqlLexerRules rules = fuzz::LexerRulesOf(input.ConsumeIntegral<uint8_t>());
    const QString sql = QString::fromStdString(input.ConsumeRemainingBytesAsString());

    const TParamSql parsed = ParseParamSql(sql, rules);
    qsizetype removed = 0;
    // Each mark holds an index into Names and costs that name's length, since ":name" becomes the
    // one-character "?": "select :a, :bb" (14 characters) becomes "select ?, ?" (11), and 14 - (1
    // + 2) = 11.
    for (const int position : parsed.Positions) {
        if (position < 0 || position >= parsed.Names.size())
            fuzz::Fail("a parameter mark points at no name", sql, QString::number(position));
        removed += parsed.Names.at(position).size();
    }
    for (const QString &name : parsed.Names) {
        // This is only a substring test: it shows the name follows some colon in the source, not
        // that it sits at the marked place.
        if (!sql.contains(u':' + name))
            fuzz::Fail("a parameter name that the statement does not hold", sql, name);
    }
    // Each ":name" became one "?".
    if (parsed.Sql.size() != sql.size() - removed)
        fuzz::Fail("the rewritten statement lost or gained text", sql, parsed.Sql);
    if (parsed.FirstWord != parsed.FirstWord.toLower())
        fuzz::Fail("the first word is not lower case", parsed.FirstWord);

    // The rewritten text is scanned again under the same rules: a "?" names nothing, and the
    // statement count and first word must survive the rewriting.
    const TParamSql again = ParseParamSql(parsed.Sql, rules);
    if (!again.Names.isEmpty())
        fuzz::Fail("the rewritten statement still holds a parameter", parsed.Sql, again.Names.join(u','));
    if (again.StatementCount != parsed.StatementCount || again.FirstWord != parsed.FirstWord)
        fuzz::Fail("the rewritten statement reads as other statements", sql, parsed.Sql);

    // The false argument scans without replacing, so the text must come back whole with no names
    // and no marks.
    const TParamSql kept = ParseParamSql(sql, rules, false);
    if (kept.Sql != sql || !kept.Names.isEmpty() || !kept.Positions.empty())
        fuzz::Fail("scanning without replacing changed the statement", sql, kept.Sql);
    if (kept.StatementCount != parsed.StatementCount || kept.FirstWord != parsed.FirstWord)
        fuzz::Fail("scanning without replacing reads other statements", sql, kept.Sql);

    QString head;
    QString row;
    if (SplitInsertValues(parsed.Sql, rules, head, row)) {
        // The head carries one extra trailing blank; the row is searched from just past the head's
        // own text, and only blanks may lie between the two.
        const qsizetype rowStart = parsed.Sql.indexOf(row, head.size() - 1);
        if (!head.endsWith(u' ') || !parsed.Sql.startsWith(head.chopped(1)) || !row.startsWith(u'(') ||
            !row.endsWith(u')') || rowStart < 0 ||
            !parsed.Sql.mid(head.size() - 1, rowStart - head.size() + 1).trimmed().isEmpty())
            fuzz::Fail("the INSERT's head and row are not its own parts", parsed.Sql, head + u'|' + row);
        // Semicolons are dropped from whatever follows the row, so a trailing ";" passes but any
        // other text fails.
        QString tail = parsed.Sql.mid(rowStart + row.size());
        tail.remove(u';');
        if (!tail.trimmed().isEmpty())
            fuzz::Fail("the INSERT goes on after its row", parsed.Sql, tail);
    }
    return 0;
}
