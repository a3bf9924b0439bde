#pragma once

#include "db/access/UFieldTypes.h"
#include "engine/UDataWriter.h"
#include "engine/USqlCreator.h"

#include <memory>
#include <vector>

#include <QString>
#include <QStringList>

namespace tessaline {

class TDBHelper;
class TUniConnection;
class TUniParam;
class TUniParamValue;
class TUniProvider;
class TUniQuery;

//! What a value becomes once its column's rules have read it: the setters of a parameter that
//! TValueBinder uses, for a destination that takes values otherwise than as parameters.
class TValueSink {
public:
    virtual ~TValueSink() = default;
    virtual void SetNull(TFieldType type) = 0;
    virtual void SetAsString(const QString &value) = 0;
    virtual void SetAsWideString(const QString &value) = 0;
    virtual void SetAsMemo(const QString &value, TFieldType type) = 0;
    virtual void SetAsBlob(const QByteArray &value, TFieldType type) = 0;
    virtual void SetAsBoolean(bool value) = 0;
    virtual void SetAsInteger(int value) = 0;
    virtual void SetAsLargeInt(qint64 value) = 0;
    virtual void SetAsFloat(double value) = 0;
    virtual void SetAsDecimal(const QString &value) = 0;
    virtual void SetAsDate(const QDate &value) = 0;
    virtual void SetAsTime(const QTime &value) = 0;
    virtual void SetAsDateTime(const QDateTime &value) = 0;
};

//! Turns the text values of a row into typed parameter values, by rules decided once per column in
//! Prepare: a NULL (null QString, null word or the column's null text) becomes NULL of the column's
//! type, numbers are normalised and checked, dates converted. With DateTimes, dates are bound as
//! date-times parsed in the layout detected from the column's first value; otherwise as the
//! converted date text that the statement's date expression reads.
class TValueBinder {
public:
    void Prepare(TSqlCreator &creator, const TUniConnection &connection, bool dateTimes);
    //! Binds value into p; conversion errors propagate unwrapped.
    void Bind(TUniParamValue &p, int column, const QString &value);
    //! The same rules, for a sink.
    void Bind(TValueSink &sink, int column, const QString &value);
    int ColumnCount() const { return int(m_columns.size()); }
    TFieldType ColumnType(int column) const { return m_columns.at(std::size_t(column)).Type; }
    bool IsDateColumn(int column) const { return m_columns.at(std::size_t(column)).Kind == TKind::Date; }
    const QString &ColumnName(int column) const { return m_columns.at(std::size_t(column)).Name; }

private:
    enum class TKind { Integer, Boolean, Float, Decimal, LargeInt, Date, Memo, Blob, VarBytes, Text };
    template <class TTarget> void BindTo(TTarget &p, int column, const QString &value);
    struct TColumn {
        QString Name;
        TFieldType Type = ftUnknown;
        TKind Kind = TKind::Text;
        QString NullText; // null QString: the column has none
        QString DateFormat;
        //! The type a NULL is bound with: the type the column's values are bound with.
        TFieldType NullType = ftUnknown;
    };

    TSqlCreator *m_creator = nullptr;
    std::vector<TColumn> m_columns;
    bool m_dateTimes = false;
    bool m_useUnicode = false;
    bool m_emptyMemoAsMemo = false;
};

//! One prepared statement of a write strategy with its parameter per destination column (null where
//! the statement does not use the column).
struct TWriteStatement {
    TUniQuery *Query = nullptr;
    std::vector<TUniParam *> Params;
};

//! Does the database work of a database writer: turns the values it is given into statement
//! parameters or literals and runs the statements. One per load, chosen by name; used on one thread.
class TDBWriteExecutor {
public:
    TDBWriteExecutor();
    virtual ~TDBWriteExecutor();
    TDBWriteExecutor(const TDBWriteExecutor &) = delete;
    TDBWriteExecutor &operator=(const TDBWriteExecutor &) = delete;

    //! Opens what the strategy needs beside the writer's connection; runs before the table is
    //! touched (Replace's emptying), BeforeWork after it.
    virtual void Open() {}
    virtual void BeforeWork() {}
    virtual void AfterWork() {}
    virtual void Write(int row) = 0;
    virtual void SetValue(int row, int column, const QString &value) = 0;
    //! The writer's statement object (not owned).
    virtual void SetQuery(TUniQuery *query) { m_query = query; }
    //! Rows given to Write and not yet sent to the database.
    virtual int PendingRowCount() const { return 0; }
    //! Sends the pending rows; refused rows raise TBatchWriteError.
    virtual void Flush() {}

    void SetSqlCreator(TSqlCreator *creator) { m_sqlCreator = creator; }
    TSqlCreator *SqlCreator() const { return m_sqlCreator; }
    void SetFieldNames(const QStringList *names) { m_fieldNames = names; }
    TUniQuery *Query() const { return m_query; }
    const QString &FailedRowsText() const { return m_failedRowsText; }
    int BatchSize() const { return m_batchSize; }
    int LastRowIndex() const { return m_lastRowIndex; }
    //! Rows given to Write whose outcome a commit has made final: written, or refused.
    qint64 SealedRows() const { return m_sealedRows; }
    //! Of the sealed rows, those the destination holds.
    qint64 CommittedRows() const { return m_committedRows; }
    //! Rows whose commit is under way: when the connection is lost now, the server may or may not
    //! have committed them.
    qint64 InFlightRows() const { return m_inFlight; }

    //! Whether the connection is gone: a statement that failed then says nothing of its row.
    virtual bool ConnectionLost() const;

    //! The executor of a strategy name; any unknown name gives "one_by_one".
    static std::unique_ptr<TDBWriteExecutor> Create(const QString &writeMode);
    //! Whether the name is one of the five strategies.
    static bool IsKnownWriteMode(const QString &writeMode);
    //! Throws when the strategy cannot serve the load type on the connection's database.
    static void CheckWriteMode(const QString &writeMode, const QString &loadType,
                               const TUniConnection &connection);

protected:
    TUniConnection &Connection() const;
    //! The statements of the load's DML: one, or several run in order per row where the kind has
    //! no single upsert statement. plainParams puts ":param" in place of every value expression.
    QStringList DmlStatements(bool plainParams);
    //! Statement i runs on the writer's query, later ones on queries of their own.
    std::vector<TWriteStatement> PrepareStatements(const QStringList &sqls);
    //! The query's SQL, CR LF, the message: the error of a statement that failed.
    static Exception StatementError(const TUniQuery &query, const std::exception &e);
    //! Counts rows whose outcome is known; Seal makes them final once their transaction is
    //! committed (at once outside a transaction).
    void RowsDone(qint64 rows, qint64 written) {
        m_openRows += rows;
        m_openWritten += written;
    }
    //! The rows that the next call commits, by itself or as its transaction ends.
    void Sending(qint64 rows) { m_inFlight = rows; }
    //! The written rows of the open transaction are what its commit sends.
    void SendingCommit() { m_inFlight = m_openWritten; }
    void Seal() {
        m_inFlight = 0;
        m_sealedRows += m_openRows;
        m_committedRows += m_openWritten;
        m_openRows = 0;
        m_openWritten = 0;
    }
    //! Forgets the rows of a transaction that was rolled back.

    QString m_failedRowsText;
    TUniQuery *m_query = nullptr;
    int m_batchSize = 0;
    const QStringList *m_fieldNames = nullptr;
    TSqlCreator *m_sqlCreator = nullptr;
    int m_lastRowIndex = -1;
    std::vector<std::unique_ptr<TUniQuery>> m_ownQueries;

private:
    qint64 m_sealedRows = 0;
    qint64 m_committedRows = 0;
    qint64 m_openRows = 0;
    qint64 m_openWritten = 0;
    qint64 m_inFlight = 0;
};

//! Guards one statement (or the statements of one row) with a savepoint where the driver does not
//! undo a failed statement itself, so that a failing row leaves the transaction usable and changes
//! nothing.
class TStatementGuard {
public:
    void Prepare(TUniConnection &connection, bool enabled);
    bool Enabled() const { return m_enabled; }
    void Begin();
    void Release();
    void Undo();

private:
    bool m_enabled = false;
    std::unique_ptr<TUniQuery> m_set;
    std::unique_ptr<TUniQuery> m_release;
    std::unique_ptr<TUniQuery> m_rollback;
};

//! "one_by_one": one prepared statement per row with typed parameters, in a transaction committed
//! every BatchSize rows.
class TOneByOneExecutor : public TDBWriteExecutor {
public:
    TOneByOneExecutor();
    ~TOneByOneExecutor() override;

    void BeforeWork() override;
    void Flush() override;
    void AfterWork() override;
    void Write(int row) override;
    void SetValue(int row, int column, const QString &value) override;
    void SetQuery(TUniQuery *query) override;

    const QString &FailedDates() const { return m_failedDates; }
    const QString &ProviderName() const { return m_providerName; }
    bool UseUnicode() const { return m_useUnicode; }

private:
    QString m_failedDates;
    QString m_providerName;
    bool m_useUnicode = false;
    std::unique_ptr<TDBHelper> m_dbHelper;
    std::vector<TFieldType> m_columnTypes;
    std::vector<TWriteStatement> m_statements;
    TValueBinder m_binder;
    TStatementGuard m_guard;
    bool m_transactions = false;
    bool m_prepared = false;
};

//! Array binding: the rows of a batch are bound as parameter arrays and sent in one round trip per
//! statement; rows the database refuses are reported as a TBatchWriteError, the others stay written.
class TArrayWriteExecutor : public TDBWriteExecutor {
public:
    void AfterWork() override;
    void Write(int row) override;
    void SetValue(int row, int column, const QString &value) override;
    int PendingRowCount() const override { return m_pending; }
    void Flush() override;

protected:
    //! Prepares the statements and arrays of BatchSize rows; dateTimes as in TValueBinder.
    void PrepareArrays(const QStringList &sqls, bool dateTimes);
    virtual QString SetValuePrefix() const = 0;

private:
    void RunArrays(QList<TFailedRow> &failed);
    void RunRowByRow(QList<TFailedRow> &failed);

    std::vector<TWriteStatement> m_statements;
    TValueBinder m_binder;
    TStatementGuard m_guard;
    std::vector<QStringList> m_values; // the texts of each pending row, for the rows refused
    int m_pending = 0;
};

//! "loader": rows appended to parameter arrays of typed values (integers, doubles, date-times) and
//! loaded every BatchSize (2000) rows.
class TLoaderExecutor : public TArrayWriteExecutor {
public:
    void BeforeWork() override;

protected:
    QString SetValuePrefix() const override { return QStringLiteral("TLoaderExecutor.SetValue "); }
};

//! "batch_operate": the load's statement run for parameter arrays of BatchSize (1000) rows, bound as
//! "one_by_one" binds them.
class TBatchOperateExecutor : public TArrayWriteExecutor {
public:
    void BeforeWork() override;

protected:
    QString SetValuePrefix() const override { return QStringLiteral("TBatchOperateExecutor.SetValue "); }
};

//! "values_array": one INSERT with a multi-row VALUES list of literals per BatchSize (100) rows; a
//! failing statement is retried row by row. Inserts only, on kinds that have multi-row VALUES.
class TValuesArrayExecutor : public TDBWriteExecutor {
public:
    void BeforeWork() override;
    void AfterWork() override;
    void Write(int row) override;
    void SetValue(int row, int column, const QString &value) override;
    int PendingRowCount() const override { return int(m_rows.size()); }
    void Flush() override;

    const QString &Head() const { return m_head; }

private:
    QString m_template;
    QString m_head;
    TSqlTemplate m_rowTemplate;
    std::vector<TSqlLiteral> m_literals;
    QStringList m_rows;                // each row's rendered value list, without the separator
    std::vector<QStringList> m_values; // each row's texts
    QStringList m_current;
};

//! "simple_upsert": per row an UPDATE with literals, then an INSERT when it changed no row. Update
//! loads only update and Append/Replace loads only insert, so that each load type keeps its meaning.
class TSimpleUpsertExecutor : public TDBWriteExecutor {
public:
    void BeforeWork() override;
    void Write(int row) override;
    void SetValue(int row, int column, const QString &value) override;

private:
    QString m_updateSql;
    QString m_insertSql;
    TSqlTemplate m_update;
    TSqlTemplate m_insert;
    std::vector<TSqlLiteral> m_literals;
    QStringList m_values;
};

} // namespace tessaline
