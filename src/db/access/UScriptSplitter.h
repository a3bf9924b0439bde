#pragma once

#include <QList>
#include <QString>
#include <QStringView>

namespace tessaline {

//! Which server's script conventions a script follows: SQL Server batches end at "GO" lines, Oracle
//! PL/SQL units at "/" lines, and every other statement at ";".
enum class TScriptDialect { SqlServer, Oracle, PostgreSQL, SQLite };

//! One statement (a batch on SQL Server) of a script and where it stands in the script.
struct TScriptStatement {
    //! Trimmed, without its terminator; a PL/SQL unit keeps the ";" after its END.
    QString Text;
    //! Position of the statement's first character in the script, counted from 0.
    qsizetype Offset = 0;
    //! Line of that character, counted from 1.
    int Line = 1;
    //! How often the statement runs: the count of a SQL Server "GO n" line, else 1.
    int RepeatCount = 1;
};

//! Splits script text into statements the way the servers' own script tools do, never inside
//! literals, quoted names or comments. Comments before or after a statement's text are not part of
//! it, and a piece holding nothing but blanks and comments is no statement. Pure text work.
class TScriptSplitter {
public:
    //! Throws Exception for a "GO" line whose count is not a positive number.
    static QList<TScriptStatement> Split(const QString &script, TScriptDialect dialect);

private:
    TScriptSplitter(const QString &script, TScriptDialect dialect);

    void Run();
    bool AtLineStart() const { return m_pos == 0 || m_data[m_pos - 1] == u'\n'; }
    qsizetype SkipBlanks(qsizetype from) const;
    qsizetype LineEnd(qsizetype from) const;

    // Separator lines, checked at the start of each line outside literals and comments; each
    // returns false when the line is none, else ends the statement and moves past the line.
    bool TakeGoLine();
    bool TakeSlashLine();

    void SkipLineComment();
    void SkipBlockComment();
    void SkipQuoted(QChar close, bool backslashEscapes);
    bool TrySkipDollarQuote();
    bool TrySkipOracleQuote(QStringView word);
    void TakeWord();
    void TakeSemicolon();

    void MarkToken(qsizetype start);
    void EndStatement(int repeatCount = 1);
    int LineAt(qsizetype pos);
    bool WordIs(int index, const char *keyword) const;
    bool IsCompoundStart() const;

    enum class TTriggerState { Body, AfterSemicolon, AfterEnd };

    const QString &m_script;
    const QChar *m_data;
    qsizetype m_size;
    TScriptDialect m_dialect;
    qsizetype m_pos = 0;
    QList<TScriptStatement> m_statements;

    // The statement being read: where its text begins and ends, and its first words, which tell
    // whether ";" ends it.
    static constexpr int MaxLeadingWords = 6;
    qsizetype m_start = -1;
    qsizetype m_end = -1;
    QStringView m_words[MaxLeadingWords];
    int m_wordCount = 0;
    bool m_compound = false;
    int m_parenDepth = 0;
    int m_beginDepth = 0;
    TTriggerState m_triggerState = TTriggerState::Body;

    // Lines are counted up to the last statement found, so every character is counted once.
    qsizetype m_countedTo = 0;
    int m_countedLine = 1;
};

} // namespace tessaline
