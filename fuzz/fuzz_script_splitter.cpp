// Script splitting under each kind's rules. Every statement is the script's own text at its offset
// and line, statements follow each other without overlap, and what lies between them is nothing
// but blanks, comments, ";" and separator lines: joined with the gaps, the statements give the
// script back.
#include "FuzzSupport.h"
#include "SqlRules.h"
#include "base/UException.h"

#include <fuzzer/FuzzedDataProvider.h>

using namespace tessaline;

namespace {

// Whether a gap between statements holds only what separates statements.
bool IsSeparation(const QString &gap, const TScriptRules &rules) {
    TSqlLexer lexer(gap, rules.Lexer);
    for (TSqlToken token = lexer.Next(); token.Kind != TSqlTokenKind::End; token = lexer.Next()) {
        const QStringView text = QStringView(gap).mid(token.Start, token.Size());
        switch (token.Kind) {
        case TSqlTokenKind::Blank:
        case TSqlTokenKind::LineComment:
        case TSqlTokenKind::BlockComment:
            break;
        case TSqlTokenKind::Symbol:
            if (text != u";" && !(rules.SlashLines && text == u"/"))
                return false;
            break;
        case TSqlTokenKind::Word:
            // "GO" and its count.
            if (!rules.GoLines)
                return false;
            if (text.compare(u"GO", Qt::CaseInsensitive) != 0 &&
                !std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }))
                return false;
            break;
        default:
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzedDataProvider input(data, size);
    const std::vector<TScriptRules> &kinds = fuzz::KindScriptRules();
    const TScriptRules &rules = kinds[input.ConsumeIntegralInRange<size_t>(0, kinds.size() - 1)];
    const QString script = QString::fromStdString(input.ConsumeRemainingBytesAsString());

    QList<TScriptStatement> statements;
    try {
        statements = TScriptSplitter::Split(script, rules);
    } catch (const Exception &) {
        // A GO line with a count that is no positive number.
        return 0;
    }
    qsizetype end = 0;
    for (const TScriptStatement &statement : statements) {
        if (statement.Text.isEmpty())
            fuzz::Fail("an empty statement", script);
        if (statement.Offset < end)
            fuzz::Fail("statements overlap", script, statement.Text);
        if (script.mid(statement.Offset, statement.Text.size()) != statement.Text)
            fuzz::Fail("a statement is not the script's text at its offset", statement.Text,
                       script.mid(statement.Offset, statement.Text.size()));
        const int line = int(QStringView(script).left(statement.Offset).count(u'\n')) + 1;
        if (statement.Line != line)
            fuzz::Fail("a statement's line is wrong", QString::number(line), QString::number(statement.Line));
        if (statement.RepeatCount < 1 || (!rules.GoLines && statement.RepeatCount != 1))
            fuzz::Fail("a statement's repeat count is wrong", statement.Text,
                       QString::number(statement.RepeatCount));
        const QString gap = script.mid(end, statement.Offset - end);
        if (!IsSeparation(gap, rules))
            fuzz::Fail("text between statements was lost", script, gap);
        end = statement.Offset + statement.Text.size();
    }
    if (!IsSeparation(script.mid(end), rules))
        fuzz::Fail("text after the last statement was lost", script, script.mid(end));
    return 0;
}
