/*
 * Splits a script into statements by driving a TSqlLexer token by token and watching only what
 * sits outside literals, quoted names and comments. Run takes each token in turn: words feed the
 * first-word list that decides whether the statement is a block, ";" may end the statement, and at
 * each line start the GO and "/" separator lines are tried before the lexer reads on. MarkToken
 * and EndStatement share the current statement's bounds and block state, which EndStatement turns
 * into a TScriptStatement and then resets. Line numbers are counted lazily, so they must be asked
 * for at positions that never go back.
 */
#include "db/access/UScriptSplitter.h"

#include "base/UException.h"

#include <algorithm>
#include <climits>

namespace tessaline {

namespace {

// Blanks that do not end a line.
bool IsBlank(QChar c) {
    return c != u'\n' && c.isSpace();
}

bool SameWord(QStringView word, const char *keyword) {
    return word.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
}

// Whether the word is one of a list of keywords separated by blanks.
bool WordInList(QStringView word, const char *keywords) {
    // Walks the list one keyword at a time: for "PROCEDURE FUNCTION" and the word "function",
    // PROCEDURE fails, the rest "FUNCTION" has no blank, is taken whole and matches. An empty list
    // never enters the loop and gives false.
    for (QLatin1String rest(keywords); !rest.isEmpty();) {
        const qsizetype blank = rest.indexOf(u' ');
        const QLatin1String keyword = blank < 0 ? rest : rest.left(blank);
        if (word.compare(keyword, Qt::CaseInsensitive) == 0)
            return true;
        rest = blank < 0 ? QLatin1String() : rest.mid(blank + 1);
    }
    return false;
}

} // namespace

QList<TScriptStatement> TScriptSplitter::Split(const QString &script, const TScriptRules &rules) {
    // The splitter keeps a reference to script and pointers into it, so it lives only for this
    // call.
    TScriptSplitter splitter(script, rules);
    splitter.Run();
    return std::move(splitter.m_statements);
}

TScriptSplitter::TScriptSplitter(const QString &script, const TScriptRules &rules)
    : m_script(script), m_data(script.constData()), m_size(script.size()), m_rules(rules),
      m_lexer(script, rules.Lexer) {}

void TScriptSplitter::Run() {
    for (;;) {
        // Separator lines are looked for only between tokens, so a GO or "/" line inside a literal
        // or block comment, which one token spans, is never seen.
        if (AtLineStart() && ((m_rules.GoLines && TakeGoLine()) || (m_rules.SlashLines && TakeSlashLine())))
            continue;
        const TSqlToken token = m_lexer.Next();
        switch (token.Kind) {
        case TSqlTokenKind::End:
            EndStatement();
            return;
        case TSqlTokenKind::Blank:
        case TSqlTokenKind::LineComment:
        case TSqlTokenKind::BlockComment:
            break;
        case TSqlTokenKind::Word:
            TakeWord(token);
            break;
        case TSqlTokenKind::String:
        case TSqlTokenKind::QuotedName:
            MarkToken(token.Start, token.End);
            break;
        case TSqlTokenKind::Symbol:
            switch (m_data[token.Start].unicode()) {
            case u';':
                TakeSemicolon(token);
                // continue rather than break: TakeSemicolon marks the ";" itself when it does not
                // end the statement, and an ending ";" must not open the next statement.
                continue;
            case u'(':
                ++m_parenDepth;
                break;
            case u')':
                if (m_parenDepth > 0)
                    --m_parenDepth;
                break;
            default:
                break;
            }
            MarkToken(token.Start, token.End);
            break;
        }
    }
}

qsizetype TScriptSplitter::LineEnd(qsizetype from) const {
    const qsizetype end = QStringView(m_script).indexOf(u'\n', from);
    return end < 0 ? m_size : end;
}

qsizetype TScriptSplitter::SkipBlanks(qsizetype from) const {
    while (from < m_size && IsBlank(m_data[from]))
        ++from;
    return from;
}

bool TScriptSplitter::TakeGoLine() {
    // GO [count] [-- comment], alone on its line; "GOTO" or "GO;" are not separators. The line end
    // is looked for only once the line starts with GO, so other lines are read once.
    const qsizetype lineStart = m_lexer.Position();
    qsizetype p = SkipBlanks(lineStart);
    if (m_size - p < 2 || (m_data[p] != u'G' && m_data[p] != u'g') ||
        (m_data[p + 1] != u'O' && m_data[p + 1] != u'o'))
        return false;
    const qsizetype afterGo = p + 2;
    const qsizetype digits = SkipBlanks(afterGo);
    p = digits;
    // Digits count only after at least one blank, so "GO5" falls through to the check below and is
    // no separator.
    if (digits > afterGo) {
        while (p < m_size && m_data[p].isDigit())
            ++p;
    }
    const qsizetype digitsEnd = p;
    p = SkipBlanks(p);
    const bool comment = p + 1 < m_size && m_data[p] == u'-' && m_data[p + 1] == u'-';
    // Anything other than the line end or a "--" comment after GO and its count, such as ";" or
    // the "TO" of GOTO, makes this an ordinary line.
    if (p < m_size && m_data[p] != u'\n' && !comment)
        return false;
    const qsizetype lineEnd = LineEnd(p);
    int count = 1;
    if (digitsEnd > digits) {
        bool ok = false;
        const qlonglong value = QStringView(m_data + digits, digitsEnd - digits).toLongLong(&ok);
        // Digit runs too long for a number fail toLongLong, and counts above INT_MAX or below 1
        // are refused the same way.
        if (!ok || value < 1 || value > INT_MAX)
            throw Exception(
                QStringLiteral("TScriptSplitter.Split: invalid count in the GO line at line %1: %2")
                    .arg(LineAt(lineStart))
                    .arg(QStringView(m_data + lineStart, lineEnd - lineStart).trimmed()));
        count = int(value);
    }
    EndStatement(count);
    // lineEnd is the position of the "\n" (or the text end), so the next token is the Blank that
    // holds it and the line after starts a token again.
    m_lexer.MoveTo(lineEnd);
    return true;
}

bool TScriptSplitter::TakeSlashLine() {
    const qsizetype slash = SkipBlanks(m_lexer.Position());
    if (slash == m_size || m_data[slash] != u'/')
        return false;
    const qsizetype lineEnd = SkipBlanks(slash + 1);
    if (lineEnd < m_size && m_data[lineEnd] != u'\n')
        return false;
    EndStatement();
    m_lexer.MoveTo(lineEnd);
    return true;
}

void TScriptSplitter::TakeWord(const TSqlToken &token) {
    const QStringView word(m_data + token.Start, token.Size());
    // Read before MarkToken, which sets the state back to Body: for "...; END;" the state must
    // still say AfterSemicolon when END arrives.
    const TTriggerState before = m_triggerState;
    MarkToken(token.Start, token.End);
    if (m_wordCount < MaxLeadingWords) {
        m_words[m_wordCount++] = word;
        // Recomputed as each of the first words arrives, so "CREATE" alone is no block but "CREATE
        // PROCEDURE" becomes one; after MaxLeadingWords words the answer stays as it is.
        m_block = IsBlockStart();
    }
    if (!m_block)
        return;
    switch (m_rules.BlockEnd) {
    case TBlockEnd::SeparatorLine:
        break;
    case TBlockEnd::EndAfterSemicolon:
        // Only an END with nothing but blanks and comments since the ";" counts: in "...; END IF;"
        // the word IF marks a token, the state returns to Body, and that ";" does not end the
        // trigger.
        if (before == TTriggerState::AfterSemicolon && SameWord(word, "END"))
            m_triggerState = TTriggerState::AfterEnd;
        break;
    case TBlockEnd::MatchingEnd:
        if (m_parenDepth > 0)
            break;
        // CASE nests only inside a BEGIN. For "BEGIN ATOMIC SELECT CASE WHEN x THEN 1 END; END;"
        // the depth goes 1, 2, back to 1 at the first END, so its ";" stays inside; the last END
        // brings it to 0 and the final ";" ends the statement.
        if (SameWord(word, "BEGIN") || (m_beginDepth > 0 && SameWord(word, "CASE")))
            ++m_beginDepth;
        else if (m_beginDepth > 0 && SameWord(word, "END"))
            --m_beginDepth;
        break;
    }
}

void TScriptSplitter::TakeSemicolon(const TSqlToken &token) {
    // With GoLines every ";" stays in the batch; only separator lines end it.
    bool ends = !m_rules.GoLines && !(m_rules.ParenthesesHoldSemicolons && m_parenDepth > 0);
    if (ends && m_block) {
        switch (m_rules.BlockEnd) {
        case TBlockEnd::SeparatorLine:
            ends = false;
            break;
        case TBlockEnd::EndAfterSemicolon:
            ends = m_triggerState == TTriggerState::AfterEnd;
            break;
        case TBlockEnd::MatchingEnd:
            ends = m_beginDepth == 0;
            break;
        }
    }
    if (ends) {
        EndStatement();
        return;
    }
    MarkToken(token.Start, token.End);
    // Set after MarkToken, which resets the state, so an END read next can close a trigger body.
    m_triggerState = TTriggerState::AfterSemicolon;
}

void TScriptSplitter::MarkToken(qsizetype start, qsizetype end) {
    // The first token that is no blank or comment fixes the start, and each later one moves the
    // end, so leading and trailing comments stay outside the text.
    if (m_start < 0)
        m_start = start;
    m_end = end;
    m_triggerState = TTriggerState::Body;
}

void TScriptSplitter::EndStatement(int repeatCount) {
    // A piece that held only blanks and comments never set m_start and yields no statement.
    if (m_start >= 0) {
        TScriptStatement statement;
        statement.Text = m_script.mid(m_start, m_end - m_start);
        statement.Offset = m_start;
        statement.Line = LineAt(m_start);
        statement.RepeatCount = repeatCount;
        m_statements.append(std::move(statement));
    }
    // Everything about the statement is reset here, so each statement starts with no words, no
    // block and zero depths.
    m_start = -1;
    m_end = -1;
    m_wordCount = 0;
    m_block = false;
    m_parenDepth = 0;
    m_beginDepth = 0;
    m_triggerState = TTriggerState::Body;
}

int TScriptSplitter::LineAt(qsizetype pos) {
    m_countedLine += int(std::count(m_data + m_countedTo, m_data + pos, QChar(u'\n')));
    m_countedTo = pos;
    return m_countedLine;
}

bool TScriptSplitter::WordIs(int index, const char *keyword) const {
    return index < m_wordCount && SameWord(m_words[index], keyword);
}

bool TScriptSplitter::WordIn(int index, const char *keywords) const {
    return index < m_wordCount && WordInList(m_words[index], keywords);
}

bool TScriptSplitter::IsBlockStart() const {
    if (WordIn(0, m_rules.BlockWords))
        return true;
    if (!WordIs(0, "CREATE"))
        return false;
    int i = 1;
    // For "CREATE OR REPLACE EDITIONABLE PACKAGE" i becomes 3, the modifier moves it to 4, and
    // PACKAGE is looked up in CreatedBlocks; "CREATE OR" without REPLACE keeps i at 1.
    if (WordIs(1, "OR") && WordIs(2, "REPLACE"))
        i = 3;
    if (WordIn(i, m_rules.CreateModifiers))
        ++i;
    return WordIn(i, m_rules.CreatedBlocks);
}

} // namespace tessaline
