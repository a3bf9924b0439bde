/*
 * Runs a SQL text of several statements over one connection. Statements splits the text by the
 * provider's script rules, and ExpandMacros replaces the "&name" macros that the connection's
 * lexer finds. Execute runs each expanded statement on a private work query, as many times as its
 * RepeatCount asks. When a statement leaves a result open, the result moves into the target query:
 * the data set the caller set, or else one the script owns. SetConnection drops both owned
 * queries, so the next Execute rebuilds them for the new connection.
 */
#include "db/access/UUniScript.h"

#include "db/access/UUniConnection.h"
#include "db/access/UUniProvider.h"
#include "db/access/UUniQuery.h"

namespace tessaline {

namespace {

bool IsMacroNameStart(QChar c) {
    return c.isLetter() || c == u'_';
}

bool IsMacroNameChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

// Calls found(start, end, name) for every macro of the text: a run of "&" and a name, outside
// literals and comments.
template <typename TFound> void ForEachMacro(const QString &text, const TSqlLexerRules &rules, TFound found) {
    const qsizetype size = text.size();
    TSqlLexer lexer(text, rules);
    for (TSqlToken token = lexer.Next(); token.Kind != TSqlTokenKind::End; token = lexer.Next()) {
        if (token.Kind != TSqlTokenKind::Symbol || text[token.Start] != u'&')
            continue;
        // Every "&" after the first belongs to the prefix. For "&&tbl x" the token starts at 0,
        // nameStart is 2, end is 5 and name is "tbl", so found gets the range 0..5.
        qsizetype nameStart = token.End;
        while (nameStart < size && text[nameStart] == u'&')
            ++nameStart;
        if (nameStart < size && IsMacroNameStart(text[nameStart])) {
            qsizetype end = nameStart + 1;
            while (end < size && IsMacroNameChar(text[end]))
                ++end;
            found(token.Start, end, text.mid(nameStart, end - nameStart));
            // Lexing resumes after the name so the name is not read again as a token. In the else
            // branch it resumes past the ampersands, so "&&1" is no macro.
            lexer.MoveTo(end);
        } else {
            lexer.MoveTo(nameStart);
        }
    }
}

} // namespace

TUniScript::TUniScript(TUniConnection *connection) : m_connection(connection) {}

TUniScript::~TUniScript() = default;

void TUniScript::SetConnection(TUniConnection *connection) {
    m_connection = connection;
    m_work.reset();
    m_ownDataSet.reset();
}

TUniQuery *TUniScript::DataSet() const {
    return m_dataSet ? m_dataSet : m_ownDataSet.get();
}

QList<TScriptStatement> TUniScript::Statements() const {
    if (!m_connection)
        throw Exception(QStringLiteral("TUniScript: no connection"));
    return TScriptSplitter::Split(m_sql, m_connection->Provider().ScriptRules());
}

TSqlLexerRules TUniScript::LexerRules() const {
    // Without a connection the default rules apply, so MacroNames and ExpandMacros still work.
    return m_connection ? m_connection->LexerRules() : TSqlLexerRules();
}

QStringList TUniScript::MacroNames() const {
    QStringList names;
    ForEachMacro(m_sql, LexerRules(), [&](qsizetype, qsizetype, const QString &name) {
        // The first spelling of a name is kept; later spellings that differ only in case are
        // dropped.
        if (!names.contains(name, Qt::CaseInsensitive))
            names.append(name);
    });
    return names;
}

QString TUniScript::ExpandMacros(const QString &text) const {
    // With no values set, the text comes back unchanged and is never lexed.
    if (m_macros.isEmpty())
        return text;
    QString result;
    qsizetype copied = 0;
    ForEachMacro(text, LexerRules(), [&](qsizetype start, qsizetype end, const QString &name) {
        // SetMacroValue stores keys in lower case, so the name is lowered for the lookup. An
        // unknown macro leaves copied where it is, and its text stays in the output.
        const auto value = m_macros.constFind(name.toLower());
        if (value == m_macros.constEnd())
            return;
        // Example: "select &a from t" with a = "x" gives start 7 and end 9. The result becomes
        // "select x", copied moves to 9, and the tail " from t" is added after the loop.
        result += QStringView(text).mid(copied, start - copied);
        result += *value;
        copied = end;
    });
    result += QStringView(text).mid(copied);
    return result;
}

void TUniScript::Execute() {
    // Statements throws before anything connects when there is no connection.
    const QList<TScriptStatement> statements = Statements();
    m_connection->Connect();
    TUniQuery *target = m_dataSet;
    if (!target) {
        // The owned data set is reused only while it belongs to the current connection.
        if (!m_ownDataSet || m_ownDataSet->Connection() != m_connection)
            m_ownDataSet = std::make_unique<TUniQuery>(m_connection);
        target = m_ownDataSet.get();
    }
    target->SetConnection(m_connection);
    if (!m_work || m_work->Connection() != m_connection) {
        m_work = std::make_unique<TUniQuery>(m_connection);
        m_work->SetParamCheck(false);
    }
    // The work query takes the target's fetch settings, so the result it hands over was fetched
    // the same way.
    m_work->SetFetchRows(target->FetchRows());
    m_work->SetQueryRecCount(target->QueryRecCount());
    m_break = false;
    m_resultStatement.clear();
    // The guard clears m_current on every exit, including a throw or an early return.
    struct TCurrentReset {
        const TScriptStatement *&current;
        ~TCurrentReset() { current = nullptr; }
    } currentReset{m_current};
    for (const TScriptStatement &statement : statements) {
        m_current = &statement;
        // Expansion happens once per statement, so macro values that a handler changes during the
        // repeats reach only later statements.
        const QString text = ExpandMacros(statement.Text);
        for (int run = 0; run < statement.RepeatCount; ++run) {
            try {
                m_work->SetSQL(text);
                m_work->Execute();
            } catch (const Exception &error) {
                // With no handler the action stays Fail and the error is rethrown.
                TErrorAction action = TErrorAction::Fail;
                if (m_onError)
                    m_onError(*this, error, text, action);
                if (action == TErrorAction::Fail)
                    throw;
                if (action == TErrorAction::Abort)
                    return;
                // This continues the repeat loop: the next run of the same statement follows, or
                // the next statement after the last run. The after-execute handler is skipped for
                // the failed run.
                continue;
            }
            // Only a statement that leaves an open result replaces the target's result; later
            // statements without one keep the earlier result.
            if (m_work->Active()) {
                target->TakeResult(*m_work);
                m_resultStatement = text;
            }
            if (m_afterExecute)
                m_afterExecute(*this, text, m_work->RowsAffected());
            // The check comes after the handler, so BreakExec in either handler stops after the
            // current run.
            if (m_break)
                return;
        }
    }
}

} // namespace tessaline
