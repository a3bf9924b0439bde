#pragma once

#include "base/UException.h"
#include "base/URttiUtil.h"
#include "engine/UDateFormatParser.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tessaline {

class TTableStruct;

//! A row of a batch that the destination refused.
struct TFailedRow {
    //! 0-based position among the rows that were pending when the batch ran, in the order of Write.
    int Offset = 0;
    //! The values the row was given, in column order.
    QStringList Values;
    //! The statement text, CR LF and the database's message, as a row written alone would report.
    QString Message;
};

//! Raised by a batch writer when the destination refused some rows of a batch; the batch's other
//! rows are written. The message holds the first failed row's message.
class TBatchWriteError : public Exception {
public:
    explicit TBatchWriteError(QList<TFailedRow> rows);
    const QList<TFailedRow> &FailedRows() const { return m_rows; }

private:
    QList<TFailedRow> m_rows;
};

//! Receives the rows of one conversion item, value by value (BeginRecord, SetValue per column,
//! Write), and stores them: in a database table or in a file. Values travel as text; a NULL value
//! is a null QString, an empty text stays an empty, non-null one. Columns are numbered from 0.
//! Used on one thread.
class TDataWriter : public TObject {
public:
    TDataWriter() = default;
    TDataWriter(const TDataWriter &) = delete;
    TDataWriter &operator=(const TDataWriter &) = delete;

    //! The destination's columns in load order.
    virtual QStringList GetFieldNames() const = 0;
    virtual void BeforeWork() {}
    virtual void AfterWork() {}
    virtual void BeginRecord() {}
    virtual void SetValue(int, const QString &) {}
    virtual void Write() {}
    //! Whether rows go out in batches, so that a failing batch reports its rows as text.
    virtual bool IsBatchMode() const { return false; }
    //! The value lists of rows that failed inside a multi-row statement.
    virtual QString GetFailedRowsText() const { return {}; }
    //! Rows given to Write that a batch writer has not yet handed to the destination.
    virtual int PendingRowCount() const { return 0; }
    //! Hands the pending rows to the destination now; refused rows raise TBatchWriteError.
    virtual void Flush() {}
    //! Whether the destination's connection is gone, so that a failure says nothing of its row.
    virtual bool ConnectionLost() const { return false; }
    //! Rows given to Write whose outcome a commit has made final (written or refused), and of
    //! those the rows the destination holds; -1 where the writer does not count them.
    virtual qint64 SealedRows() const { return -1; }
    virtual qint64 CommittedRows() const { return -1; }
    //! Rows whose commit was under way: after a lost connection the server may hold them or not.
    virtual qint64 InFlightRows() const { return 0; }
    virtual QString GetDesc() const { return {}; }
    virtual bool NeedInitBySourceTableStruct() const { return true; }
    virtual void InitBySourceTableStruct(const TTableStruct &) {}
    virtual bool NeedReadSourceSample() const { return false; }
    //! Whether the samples of a one-table session's table source are read too: a source table's
    //! types say nothing of the layout of its date texts.
    virtual bool SamplesTableSources() const { return false; }
    virtual void ReadSourceSample(const TSampleRows &) {}
    //! The rows the destination holds now, counted to check a load by the rows it added; -1 where a
    //! count cannot tell what a load did (a file, rows changed in place).
    virtual qint64 CountRows() { return -1; }

    //! "DataWriter class " + class name + CR LF + " Desc: " + GetDesc.
    QString GetDebugText() const;
    int GetColumnCount() const { return int(GetFieldNames().size()); }
};

} // namespace tessaline
