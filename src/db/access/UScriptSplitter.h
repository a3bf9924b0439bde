#pragma once

#include "db/access/USqlLexer.h"

#include <QList>
#include <QString>
#include <QStringView>

namespace tessaline {

//! How a block (a statement whose inner ";" belong to it) ends.
enum class TBlockEnd {
    //! At a separator line or the end of the script only (procedural units).
    SeparatorLine,
    //! At the ";" after an END that directly follows a ";" (trigger bodies).
    EndAfterSemicolon,
    //! At the ";" after the END that closes its outermost BEGIN, CASE ... END nesting inside
    //! (routine bodies of BEGIN ATOMIC ... END).
    MatchingEnd,
};

//! How a server's script tools split a script into statements: the lexical rules, and what ends a
//! statement beyond a ";" outside literals and comments. The default splits at every ";".
struct TScriptRules {
    TSqlLexerRules Lexer;
    //! A line "GO [count]" ends a batch, and ";" ends nothing.
    bool GoLines = false;
    //! A line holding nothing but "/" ends a statement.
    bool SlashLines = false;
    //! A ";" inside parentheses belongs to the statement.
    bool ParenthesesHoldSemicolons = false;
    // The leading words that make a statement a block, each a list of words separated by blanks and
    // compared without regard to case: a first word of BlockWords, or CREATE [OR REPLACE]
    // [one of CreateModifiers] and then one of CreatedBlocks.
    const char *BlockWords = "";
    const char *CreateModifiers = "";
    const char *CreatedBlocks = "";
    TBlockEnd BlockEnd = TBlockEnd::SeparatorLine;
};

//! One statement (a batch where "GO" lines separate them) of a script and where it stands in the
//! script.
struct TScriptStatement {
    //! Trimmed, without its terminator; a block that runs to a separator line keeps its last ";".
    QString Text;
    //! Position of the statement's first character in the script, counted from 0.
    qsizetype Offset = 0;
    //! Line of that character, counted from 1.
    int Line = 1;
    //! How often the statement runs: the count of a "GO n" line, else 1.
    int RepeatCount = 1;
};

//! Splits script text into statements the way the servers' own script tools do, never inside
//! literals, quoted names or comments. Comments before or after a statement's text are not part of
//! it, and a piece holding nothing but blanks and comments is no statement. Pure text work.
class TScriptSplitter {
public:
    //! Throws Exception for a "GO" line whose count is not a positive number.
    static QList<TScriptStatement> Split(const QString &script, const TScriptRules &rules);

private:
    TScriptSplitter(const QString &script, const TScriptRules &rules);

    void Run();
    bool AtLineStart() const {
        const qsizetype pos = m_lexer.Position();
        return pos == 0 || m_data[pos - 1] == u'\n';
    }
    qsizetype SkipBlanks(qsizetype from) const;
    qsizetype LineEnd(qsizetype from) const;

    // Separator lines, checked at the start of each line outside literals and comments; each
    // returns false when the line is none, else ends the statement and moves past the line.
    bool TakeGoLine();
    bool TakeSlashLine();

    void TakeWord(const TSqlToken &token);
    void TakeSemicolon(const TSqlToken &token);

    void MarkToken(qsizetype start, qsizetype end);
    void EndStatement(int repeatCount = 1);
    int LineAt(qsizetype pos);
    bool WordIs(int index, const char *keyword) const;
    bool WordIn(int index, const char *keywords) const;
    bool IsBlockStart() const;

    enum class TTriggerState { Body, AfterSemicolon, AfterEnd };

    const QString &m_script;
    const QChar *m_data;
    qsizetype m_size;
    TScriptRules m_rules;
    TSqlLexer m_lexer;
    QList<TScriptStatement> m_statements;

    // The statement being read: where its text begins and ends, and its first words, which tell
    // whether ";" ends it.
    static constexpr int MaxLeadingWords = 6;
    qsizetype m_start = -1;
    qsizetype m_end = -1;
    QStringView m_words[MaxLeadingWords];
    int m_wordCount = 0;
    bool m_block = false;
    int m_parenDepth = 0;
    int m_beginDepth = 0;
    TTriggerState m_triggerState = TTriggerState::Body;

    // Lines are counted up to the last statement found, so every character is counted once.
    qsizetype m_countedTo = 0;
    int m_countedLine = 1;
};

} // namespace tessaline
