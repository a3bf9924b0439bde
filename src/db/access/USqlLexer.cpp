/*
 * Cuts SQL text into tokens by looking at each token's first character: quotes, comment starts and
 * "$" send it to a Skip method that finds where the construct ends, and anything left over becomes
 * a word, a run of blanks or a one-character symbol. The TSqlLexerRules copy held by the lexer
 * switches the server-specific constructs on, and each Skip method reports through closed whether
 * the text ended inside the construct. Next keeps the read position, which MoveTo lets a caller
 * set, so tokens come out strictly in text order with no gaps.
 */
#include "db/access/USqlLexer.h"

namespace tessaline {

namespace {

bool SameLetter(QChar c, char16_t lower) {
    // For an ASCII lower-case letter, subtracting 32 gives its upper-case form, so 'e' matches "e"
    // and "E".
    return c.unicode() == lower || c.unicode() == lower - (u'a' - u'A');
}

// Bracket openers close with their partner; every other delimiter closes with itself.
QChar ClosingPartner(QChar open) {
    switch (open.unicode()) {
    case u'[':
        return u']';
    case u'{':
        return u'}';
    case u'(':
        return u')';
    case u'<':
        return u'>';
    default:
        return open;
    }
}

} // namespace

TSqlToken TSqlLexer::Next() {
    // The token is put together once at the end: filling a returned token field by field costs
    // more than the scanning of most tokens.
    const qsizetype start = m_pos;
    if (start >= m_size)
        return {TSqlTokenKind::End, m_size, m_size, true};
    const QChar c = m_data[start];
    const QChar next = At(start + 1);
    TSqlTokenKind kind = TSqlTokenKind::Symbol;
    bool closed = true;
    qsizetype end = -1;
    switch (c.unicode()) {
    case u'-':
        if (next == u'-') {
            kind = TSqlTokenKind::LineComment;
            // The line end is left out of the comment, so it starts the Blank token that follows.
            end = IndexOf(u"\n", start);
            if (end < 0)
                end = m_size;
        }
        break;
    case u'/':
        if (next == u'*') {
            kind = TSqlTokenKind::BlockComment;
            end = SkipBlockComment(start, closed);
        }
        break;
    case u'\'':
        kind = TSqlTokenKind::String;
        end = SkipQuoted(start, u'\'', false, closed);
        break;
    case u'"':
        kind = TSqlTokenKind::QuotedName;
        end = SkipQuoted(start, u'"', false, closed);
        break;
    case u'[':
        if (m_rules.BracketNames) {
            kind = TSqlTokenKind::QuotedName;
            end = SkipQuoted(start, u']', false, closed);
        }
        break;
    case u'`':
        if (m_rules.BacktickNames) {
            kind = TSqlTokenKind::QuotedName;
            end = SkipQuoted(start, u'`', false, closed);
        }
        break;
    case u'$':
        if (m_rules.DollarQuotes) {
            kind = TSqlTokenKind::String;
            end = SkipDollarQuote(start, closed);
        }
        break;
    default:
        break;
    }
    // Every case above that found no construct leaves end at -1: a lone "-", a "[" without
    // BracketNames or a "$" that starts no dollar quote. The "$" then reads as a word, so "$1"
    // becomes one Word.
    if (end < 0) {
        if (IsWordChar(c)) {
            kind = TSqlTokenKind::Word;
            end = WordEnd(start, kind, closed);
        } else if (c.isSpace()) {
            kind = TSqlTokenKind::Blank;
            end = start;
            // The post-increment runs before the comparison, so a "\n" is taken into the token and
            // then stops it: "  \nx" gives the Blank 0 to 3.
            while (end < m_size && m_data[end].isSpace() && m_data[end++] != u'\n') {
            }
        } else {
            kind = TSqlTokenKind::Symbol;
            end = start + 1;
        }
    }
    m_pos = end;
    return {kind, start, end, closed};
}

qsizetype TSqlLexer::WordEnd(qsizetype start, TSqlTokenKind &kind, bool &closed) const {
    qsizetype pos = start;
    while (pos < m_size && IsWordChar(m_data[pos]))
        ++pos;
    // A prefix of one letter or two before a quote may make the quote part of a literal of its own kind.
    if (At(pos) == u'\'' && pos - start <= 2) {
        const QChar first = m_data[start];
        qsizetype end = -1;
        if (pos - start == 1 && m_rules.EscapeStrings && SameLetter(first, u'e'))
            end = SkipQuoted(pos, u'\'', true, closed);
        else if (m_rules.AlternativeQuotes && SameLetter(m_data[pos - 1], u'q') &&
                 (pos - start == 1 || SameLetter(first, u'n')))
            end = SkipAlternativeQuote(pos, closed);
        if (end >= 0) {
            kind = TSqlTokenKind::String;
            return end;
        }
    }
    return pos;
}

qsizetype TSqlLexer::IndexOf(QStringView what, qsizetype from) const {
    return QStringView(m_data, m_size).indexOf(what, from);
}

qsizetype TSqlLexer::SkipQuoted(qsizetype pos, QChar close, bool backslashEscapes, bool &closed) const {
    // A doubled closing character stands for itself.
    for (++pos; pos < m_size; ++pos) {
        const QChar c = m_data[pos];
        if (backslashEscapes && c == u'\\') {
            // Steps over the escaped character as well, so E'a\'b' does not end at the escaped
            // quote.
            ++pos;
        } else if (c == close) {
            if (At(pos + 1) != close)
                return pos + 1;
            ++pos;
        }
    }
    closed = false;
    return m_size;
}

qsizetype TSqlLexer::SkipBlockComment(qsizetype pos, bool &closed) const {
    int depth = 1;
    for (pos += 2; pos + 1 < m_size; ++pos) {
        const QChar c = m_data[pos];
        if (c == u'*' && m_data[pos + 1] == u'/') {
            ++pos;
            if (--depth == 0)
                return pos + 1;
        } else if (m_rules.NestedComments && c == u'/' && m_data[pos + 1] == u'*') {
            ++pos;
            ++depth;
        }
    }
    closed = false;
    return m_size;
}

qsizetype TSqlLexer::SkipDollarQuote(qsizetype pos, bool &closed) const {
    // $$ or $tag$; "$1" is a parameter and "a$b" a word, which never get here.
    qsizetype p = pos + 1;
    if (p < m_size && m_data[p] != u'$') {
        if (!(m_data[p].isLetter() || m_data[p] == u'_'))
            return -1;
        while (p < m_size && (m_data[p].isLetterOrNumber() || m_data[p] == u'_'))
            ++p;
    }
    if (p >= m_size || m_data[p] != u'$')
        return -1;
    // The tag holds both dollars: for "$fn$ body $fn$" it is "$fn$", found again at 10, so the
    // literal ends at 14.
    const QStringView tag(m_data + pos, p + 1 - pos);
    const qsizetype close = IndexOf(tag, p + 1);
    if (close < 0) {
        closed = false;
        return m_size;
    }
    return close + tag.size();
}

qsizetype TSqlLexer::SkipAlternativeQuote(qsizetype quote, bool &closed) const {
    const QChar open = At(quote + 1);
    if (open.isNull() || open.isSpace())
        return -1;
    const QChar end[2] = {ClosingPartner(open), u'\''};
    // The search starts past the opening delimiter, so in q'!x!' the first "!" is not taken as the
    // close; for q'[it's]' the pair "]'" is looked for and the quote inside stays literal.
    const qsizetype found = IndexOf(QStringView(end, 2), quote + 2);
    if (found < 0) {
        closed = false;
        return m_size;
    }
    return found + 2;
}

} // namespace tessaline
