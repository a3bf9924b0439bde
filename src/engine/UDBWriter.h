#pragma once

#include "engine/UDataWriter.h"
#include "engine/USqlCreator.h"

#include <memory>

#include <QString>
#include <QStringList>

namespace tessaline {

class TDBTableStruct;
class TDBWriteExecutor;
class TUniConnection;
class TUniQuery;

//! Empties a table for the load type Replace through the query: "truncate table", and where the
//! server refuses it (no such statement, or other tables reference the table) "delete from". A
//! failing delete raises with its statement in front of the server's message.
void EmptyTable(TUniQuery &query, const QString &qualifiedName);

//! A writer into a database table: the destination's table structure (not owned) and the statement
//! builder over it. Used on one thread.
class TDBWriter : public TDataWriter {
public:
    TDBWriter();
    ~TDBWriter() override;

    //! The table structure's column names.
    QStringList GetFieldNames() const override;
    bool NeedInitBySourceTableStruct() const override { return false; }
    //! Some column's date format is "auto detect".
    bool NeedReadSourceSample() const override;
    bool SamplesTableSources() const override { return true; }
    void ReadSourceSample(const TSampleRows &rows) override;

    //! Stores the structure (not owned) and gives the statement builder its view of it.
    void SetTableStruct(TDBTableStruct *tableStruct);
    TDBTableStruct *TableStruct() const { return m_tableStruct; }
    TSqlCreator &SqlCreator() { return m_sqlCreator; }

protected:
    //! The statement builder's view taken again: the structure's formats and load type may have
    //! changed since SetTableStruct.
    void RefreshSqlTableStruct();

    TDBTableStruct *m_tableStruct = nullptr;
    TSqlTableStruct m_sqlTableStruct;
    TSqlCreator m_sqlCreator;
};

//! A database writer through the access layer: prepares the table for the load type, hands every
//! value and row to the write strategy chosen by name and finishes the load. The per-kind writers
//! derive from it. Used on one thread.
class TUniDBWriter : public TDBWriter {
public:
    TUniDBWriter();
    ~TUniDBWriter() override;

    void BeforeWork() override;
    void AfterWork() override;
    void SetValue(int index, const QString &value) override;
    void Write() override;
    //! The strategy is not "one_by_one".
    bool IsBatchMode() const override;
    QString GetFailedRowsText() const override;
    //! "To Table: " + the qualified table name.
    QString GetDesc() const override;
    int PendingRowCount() const override;
    void Flush() override;
    bool ConnectionLost() const override;
    qint64 SealedRows() const override;
    qint64 CommittedRows() const override;
    qint64 InFlightRows() const override;
    //! The table's rows through the writer's connection, so that rows not yet committed count; -1
    //! for Update and Upsert.
    qint64 CountRows() override;

    //! The user's write mode (command line, config.ini), else the target kind's default; logged.
    virtual void ChooseWriteMode();
    //! Refuses a table this writer cannot load: sets Skip and raises.
    virtual void ValidateTable() {}
    virtual void BeforeLoad() {}
    virtual void AfterLoad() {}
    //! The executor of the write mode for the load: the generic strategy of that name, unless the
    //! kind has its own way to do that strategy's work.
    virtual std::unique_ptr<TDBWriteExecutor> CreateExecutor(const QString &writeMode);

    //! The connection (not owned) of the writer's query.
    void SetConnection(TUniConnection *connection);
    TUniConnection *Connection() const;
    QString GetLoadType() const;
    TUniQuery &Query() { return *m_query; }
    TDBWriteExecutor *Executor() const { return m_executor.get(); }
    int RowIndex() const { return m_rowIndex; }
    bool Skip() const { return m_skip; }
    const QString &WriteMode() const { return m_writeMode; }

protected:
    void SetWriteMode(const QString &writeMode) { m_writeMode = writeMode; }
    //! Sets Skip and raises message.
    [[noreturn]] void RefuseTable(const QString &message);
    //! Runs one statement of the writer's own on its query; errors propagate.
    void ExecuteStatement(const QString &sql);

private:
    //! Keeps the counts of the executor of a load that ended, and frees it.
    void EndExecutor();
    void CheckUpdateKey();
    void ReplaceStep();
    TDBWriteExecutor &RunningExecutor() const;

    std::unique_ptr<TDBWriteExecutor> m_executor;
    // The counts of the executors that ended, so that the writer's stay whole across loads.
    qint64 m_sealedBefore = 0;
    qint64 m_committedBefore = 0;
    std::unique_ptr<TUniQuery> m_query;
    int m_rowIndex = 0;
    bool m_skip = false;
    QString m_writeMode;
    QStringList m_fieldNames;
};

} // namespace tessaline
