#pragma once

#include "base/UException.h"
#include "db/access/UScriptSplitter.h"

#include <functional>
#include <memory>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace tessaline {

class TUniConnection;
class TUniQuery;

//! What a script does after one of its statements failed.
enum class TErrorAction {
    //! Stop and raise the error from Execute (the default).
    Fail,
    //! Stop; Execute returns normally.
    Abort,
    //! Go on with the next statement.
    Continue,
};

//! Runs a text of several statements, split the way the server's own tools split it (the provider's
//! script rules: "GO" lines, "/" lines after blocks, ";" otherwise). The last result that a
//! statement returns stays open in the data set. Main thread only.
class TUniScript {
public:
    //! Called when a statement fails; the handler may change the action.
    using TErrorHandler = std::function<void(TUniScript &script, const Exception &error,
                                             const QString &statement, TErrorAction &action)>;
    //! Called after each statement that ran, with the rows it affected (0 for one that returns rows).
    using TAfterExecuteHandler =
        std::function<void(TUniScript &script, const QString &statement, qint64 rows)>;

    explicit TUniScript(TUniConnection *connection = nullptr);
    TUniScript(const TUniScript &) = delete;
    TUniScript &operator=(const TUniScript &) = delete;
    ~TUniScript();

    TUniConnection *Connection() const { return m_connection; }
    void SetConnection(TUniConnection *connection);
    const QString &SQL() const { return m_sql; }
    void SetSQL(const QString &sql) { m_sql = sql; }

    //! The query that receives the results (not owned); without one the script keeps the last
    //! result in a query of its own.
    TUniQuery *DataSet() const;
    void SetDataSet(TUniQuery *dataSet) { m_dataSet = dataSet; }

    void SetOnError(TErrorHandler handler) { m_onError = std::move(handler); }
    void SetAfterExecute(TAfterExecuteHandler handler) { m_afterExecute = std::move(handler); }

    //! The statements of the text as Execute runs them (macros not yet replaced).
    QList<TScriptStatement> Statements() const;
    //! Runs every statement in order. Throws Exception for a failing statement whose action is
    //! Fail, with the database's message.
    void Execute();
    //! The statement that runs, with its place in the text (for the handlers); null outside Execute.
    const TScriptStatement *CurrentStatement() const { return m_current; }
    //! The statement whose result the data set holds since the last Execute; empty when none.
    const QString &ResultStatement() const { return m_resultStatement; }
    //! Stops Execute after the statement that runs (for the handlers).
    void BreakExec() { m_break = true; }

    //! The macros of the text: "&name" (or "&&name") outside literals and comments, each name once
    //! (compared without regard to case).
    QStringList MacroNames() const;
    //! The text that replaces a macro when the script runs; macros without a value stay as they are.
    void SetMacroValue(const QString &name, const QString &value) { m_macros.insert(name.toLower(), value); }
    void ClearMacros() { m_macros.clear(); }
    //! The text with every macro that has a value replaced.
    QString ExpandMacros(const QString &text) const;

private:
    TSqlLexerRules LexerRules() const;

    TUniConnection *m_connection;
    QString m_sql;
    TUniQuery *m_dataSet = nullptr;
    std::unique_ptr<TUniQuery> m_ownDataSet;
    std::unique_ptr<TUniQuery> m_work;
    TErrorHandler m_onError;
    TAfterExecuteHandler m_afterExecute;
    QHash<QString, QString> m_macros;
    bool m_break = false;
    const TScriptStatement *m_current = nullptr;
    QString m_resultStatement;
};

} // namespace tessaline
