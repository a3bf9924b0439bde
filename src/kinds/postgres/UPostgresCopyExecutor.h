#pragma once

#include "engine/UDBWriteExecutor.h"

#include <memory>
#include <string>
#include <vector>

#include <QString>
#include <QStringList>

struct pg_conn;

namespace tessaline {

class TSqlCreator;

//! "loader" into PostgreSQL: rows go to the server through COPY FROM STDIN in text format, over a
//! libpq connection of its own opened with the facts of the writer's connection (its tunnel's local
//! end included). Values are read by the rules of the parameter strategies (TValueBinder) and
//! written as COPY text. Rows are sent as they come, in chunks of ChunkRows rows or ChunkBytes bytes,
//! each chunk's COPY committed by itself. A row whose date text the server would read otherwise than
//! the statement's date function does, and every row of a COPY that the server refuses, is loaded
//! through "batch_operate" on the writer's connection instead, so that exactly the rows that
//! "one_by_one" refuses are refused, with its messages. Rows keep their order throughout: a COPY
//! ends before the statements of the rows after it run. Inserts only (Append, Replace).
class TPostgresCopyExecutor : public TDBWriteExecutor {
public:
    static constexpr int ChunkRows = 5000;
    static constexpr std::size_t ChunkBytes = 8u << 20;

    TPostgresCopyExecutor();
    ~TPostgresCopyExecutor() override;

    //! Whether the load can go through COPY: an insert whose every value expression is the plain
    //! parameter or a date function of a layout that the server's input reads alike.
    static bool Serves(TSqlCreator &creator);

    //! The COPY connection.
    void Open() override;
    void BeforeWork() override;
    void AfterWork() override;
    void Write(int row) override;
    void SetValue(int row, int column, const QString &value) override;
    int PendingRowCount() const override { return m_pending; }
    void Flush() override;
    //! The COPY connection's link is gone, or the writer's connection is lost.
    bool ConnectionLost() const override;

    //! Rows the server took through COPY, and rows that went by statement (written or refused).
    qint64 CopiedRows() const { return m_copiedRows; }
    qint64 RowsByStatement() const { return m_rowsByStatement; }
    //! The COPY statement of the load.
    const QString &CopySql() const { return m_copySql; }

    //! The text shape of a date column's values that COPY takes as its statement reads them.
    struct TDateShape;

private:
    class TFieldSink;
    //! A run of rows of the chunk that go the same way, by their offsets in the chunk.
    enum class TRoute { None, Copy, Statements };

    void Disconnect();
    [[noreturn]] void ThrowLinkError(const QString &what);
    //! Starts a COPY; false when the server refused to, its message kept in m_copyError.
    bool StartCopy();
    //! Hands the COPY text not yet sent to libpq: all of it, or once there is enough of it.
    void SendCopyData(bool all);
    //! Ends the open COPY; false when the server refused its rows, with the line it stopped at
    //! (1 for the COPY's first row; 0 when it did not say).
    bool EndCopy(int &refusedLine);
    //! Ends the run of COPY rows: committed, or its rows sorted out when the server refused them.
    void FinishCopyRun();
    //! Sends the run's COPY rows [first, last) (indexes into m_copyRows) as one COPY again.
    bool CopyRange(int first, int last, int &refusedLine);
    void FinishStatementRun();
    //! Runs the rows (chunk offsets) through the statement path; refused ones go to m_failed.
    void RunStatements(const std::vector<int> &offsets);
    void CountDone(int rows, int written);

    pg_conn *m_conn = nullptr;
    std::unique_ptr<TDBWriteExecutor> m_statements;
    std::unique_ptr<TFieldSink> m_sink;
    TValueBinder m_binder;
    std::vector<TDateShape> m_shapes;
    std::vector<bool> m_dated;
    QString m_copySql;
    QString m_copyError;
    bool m_copyOpen = false;

    // The row being set: each column's COPY text, and whether it must go by statement.
    std::vector<std::string> m_fields;
    std::vector<bool> m_fieldSet;
    bool m_rowByStatement = false;

    // The chunk: every row's texts (for the statement path), and in write order its route.
    std::vector<QStringList> m_values;
    int m_pending = 0;
    TRoute m_route = TRoute::None;
    // The run of COPY rows under way: their COPY lines, where each ends, their offsets in the chunk.
    std::string m_copyText;
    std::vector<std::size_t> m_copyEnds;
    std::vector<int> m_copyRows;
    std::size_t m_sentBytes = 0;
    // The run of rows that go by statement.
    std::vector<int> m_statementRows;
    QList<TFailedRow> m_failed;
    qint64 m_copiedRows = 0;
    qint64 m_rowsByStatement = 0;
};

} // namespace tessaline
