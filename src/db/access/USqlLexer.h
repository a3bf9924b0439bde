#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

namespace tessaline {

//! The lexical constructs a server's SQL has beyond the standard's: '...' literals, "..." names,
//! "--" line comments and "/* */" block comments that end at the first "*/". A provider answers with
//! its server's rules, so that whatever reads SQL text follows the server without knowing which one
//! it is.
struct TSqlLexerRules {
    //! "/* a /* b */ c */" is one comment.
    bool NestedComments = false;
    //! [name] is a quoted name ("]]" inside stands for "]").
    bool BracketNames = false;
    //! `name` is a quoted name.
    bool BacktickNames = false;
    //! E'...' is a literal whose backslashes escape the next character. Plain '...' literals keep
    //! their backslashes as they are whatever this says.
    bool EscapeStrings = false;
    //! $$...$$ and $tag$...$tag$ are literals (a tag is a name that does not start with a digit).
    bool DollarQuotes = false;
    //! q'<d>...<d>' and nq'<d>...<d>' are literals, where <d> is any character but a blank and the
    //! brackets [ { ( < close with their partner.
    bool AlternativeQuotes = false;
};

enum class TSqlTokenKind {
    //! No token: the text has ended.
    End,
    //! White space, up to and including a line end, so that every line starts a token.
    Blank,
    //! "--" up to the line end, which is not part of it.
    LineComment,
    BlockComment,
    //! A run of letters, digits, "_", "$" and "#": a keyword, a name or a number.
    Word,
    //! A literal, with its prefix ("E", "q", "nq") and quotes.
    String,
    //! A quoted name, with its quotes.
    QuotedName,
    //! Any other single character.
    Symbol,
};

struct TSqlToken {
    TSqlTokenKind Kind = TSqlTokenKind::End;
    qsizetype Start = 0;
    qsizetype End = 0;
    //! False for a literal, quoted name or block comment that the text ends inside; it runs to the end
    //! of the text, where the server reports it.
    bool Closed = true;

    qsizetype Size() const { return End - Start; }
};

//! Reads SQL text one token at a time under a server's lexical rules. Allocates nothing: the text
//! must outlive the lexer.
class TSqlLexer {
public:
    TSqlLexer(QStringView text, const TSqlLexerRules &rules)
        : m_data(text.data()), m_size(text.size()), m_rules(rules) {}

    //! The token at the position, which then moves past it.
    TSqlToken Next();
    qsizetype Position() const { return m_pos; }
    //! Goes on reading at pos, for a reader that took characters after a token itself.
    void MoveTo(qsizetype pos) { m_pos = pos; }

    //! Whether the character may stand in a word (letters and digits of any script, "_", "$", "#").
    static bool IsWordChar(QChar c) {
        const char16_t u = c.unicode();
        if (u < 0x80)
            return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') ||
                   u == u'_' || u == u'$' || u == u'#';
        return c.isLetterOrNumber();
    }

private:
    QChar At(qsizetype pos) const { return pos < m_size ? m_data[pos] : QChar(); }
    // Each returns the position after the construct that starts at pos, and whether it was closed.
    qsizetype SkipQuoted(qsizetype pos, QChar close, bool backslashEscapes, bool &closed) const;
    qsizetype SkipBlockComment(qsizetype pos, bool &closed) const;
    qsizetype IndexOf(QStringView what, qsizetype from) const;
    // These return -1 where no such literal starts at pos.
    qsizetype SkipDollarQuote(qsizetype pos, bool &closed) const;
    qsizetype SkipAlternativeQuote(qsizetype quote, bool &closed) const;
    // The end of the word at start, or of the literal that it prefixes (kind then String).
    qsizetype WordEnd(qsizetype start, TSqlTokenKind &kind, bool &closed) const;

    const QChar *m_data;
    qsizetype m_size;
    TSqlLexerRules m_rules;
    qsizetype m_pos = 0;
};

} // namespace tessaline
