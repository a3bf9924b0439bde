#pragma once

#include "db/access/UUniDataSet.h"
#include "db/access/UUniParam.h"

#include <memory>

#include <QHash>
#include <QList>
#include <QString>

namespace tessaline {

//! A row of a parameter array that failed, with the database's message for it.
struct TArrayRowError {
    //! 0-based row of the parameter arrays.
    int Row = 0;
    QString Message;
};

//! The outcome of one statement run for the rows of the parameter arrays.
struct TArrayExecuteResult {
    //! Rows the statement affected, over all rows that succeeded (as far as the driver tells).
    qint64 RowsAffected = 0;
    //! The rows that failed, in row order; the other rows are written.
    QList<TArrayRowError> Errors;
};

//! A statement with named parameters (":name") on a connection. A statement that returns rows
//! opens a result that is read forward in blocks of FetchRows rows; when one text returns several
//! results, the last one that returns rows is the result. Main thread only.
class TUniQuery : public TUniDataSet {
public:
    explicit TUniQuery(TUniConnection *connection = nullptr);
    ~TUniQuery() override;

    void SetConnection(TUniConnection *connection) override;

    const QString &SQL() const { return m_sql; }
    //! Closes and unprepares; parameters of names that stay keep their values.
    void SetSQL(const QString &sql);
    //! Whether ":name" marks parameters (default true); without it the text goes as it is.
    bool ParamCheck() const { return m_paramCheck; }
    void SetParamCheck(bool check);

    TUniParams &Params() { return m_params; }
    TUniParam &ParamByName(const QString &name) { return m_params.ParamByName(name); }

    //! Rows per round trip ("read buffer"); 1 to 65535, default 50.
    int FetchRows() const { return m_fetchRows; }
    void SetFetchRows(int rows);
    //! With it set, opening a result counts its rows with a count query first (RecordCount).
    bool QueryRecCount() const { return m_queryRecCount; }
    void SetQueryRecCount(bool on) { m_queryRecCount = on; }
    //! Results are always read forward; the flag is kept for those who set it.
    bool Unidirectional() const { return m_unidirectional; }
    void SetUnidirectional(bool on) { m_unidirectional = on; }
    //! Provider-specific options of the query ("FetchAll"); names compare without regard to case.
    QString SpecificOption(const QString &name) const { return m_options.value(name.toLower()); }
    void SetSpecificOption(const QString &name, const QString &value) {
        m_options.insert(name.toLower(), value);
    }

    //! Prepares the statement for repeated execution; connects the connection when needed.
    void Prepare();
    void Unprepare();
    bool Prepared() const { return m_prepared; }

    //! Runs the statement with the parameters' values (row 0); a result it returns is opened.
    //! Throws Exception with the database's message.
    void Execute();
    //! Execute, for a statement that returns rows; throws Exception when it returns none.
    void Open();
    //! Rows the last execution affected (0 for a statement that returns rows).
    qint64 RowsAffected() const { return m_rowsAffected; }
    //! Rows of the open result: the count query's answer (QueryRecCount), else the driver's
    //! count, else the rows read when the result has been read to its end, else a count query now.
    //! Throws Exception when the count query fails.
    qint64 RecordCount();

    //! Runs the statement once for each of the first rows rows of the parameter arrays, in one
    //! round trip where the driver reports a status per row; where it cannot, the rows run one by
    //! one. Either way inside the connection's transaction (or one of its own, committed at the
    //! end), so that failing rows are reported each with its own message and the others stay
    //! written. Throws Exception only when the statement as a whole cannot run.
    TArrayExecuteResult ExecuteArray(int rows);

    void Close() override;
    void ReleaseHandles() override;

    //! Makes the open result of another query on the same connection this query's result.
    void TakeResult(TUniQuery &other);

private:
    struct TImpl;
    void EnsureStatement();
    void ParseIfNeeded();
    void BindParams(int rows);
    void RunStatement(bool openResult);
    void ProcessResults(long rc);
    void CountRecords(const QString &sql);
    TArrayExecuteResult ExecuteRowByRow(int first, int count);
    //! Rows per statement when an array goes as multi-row INSERTs; 0 when it does not.
    int MultiRowChunk(int rows);
    TArrayExecuteResult ExecuteMultiRow(int rows, int chunk);
    void ResetMultiRow();

    QString m_sql;
    bool m_paramCheck = true;
    TUniParams m_params;
    int m_fetchRows = 50;
    bool m_queryRecCount = false;
    bool m_unidirectional = true;
    QHash<QString, QString> m_options;
    bool m_prepared = false;
    qint64 m_rowsAffected = 0;

    // What the last opening learnt about the result's row count: -1 when unknown.
    qint64 m_recordCount = -1;
    QString m_recordCountError;

    std::unique_ptr<TImpl> m_impl;
};

} // namespace tessaline
