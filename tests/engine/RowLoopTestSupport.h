#pragma once

#include "engine/UBadFileCreator.h"
#include "engine/UConvertItem.h"
#include "engine/UConvertOptions.h"
#include "engine/UDataReader.h"
#include "engine/UDataWriter.h"
#include "engine/UIterativeConverter.h"
#include "log/ULogAppender.h"

#include <functional>
#include <memory>
#include <set>

#include <QString>
#include <QStringList>

namespace tessaline::test {

//! Rows held in memory. Column 0 of the rows made by NumberedRows is the row number.
class TMemoryReader : public TDataReader {
public:
    TMemoryReader(QStringList names, QList<QStringList> rows) : m_names(names), m_rows(rows) {}

    //! The count the reader reports instead of the number of its rows (-1: could not count).
    void SetReportedCount(int count) { m_reportedCount = count; }
    void SetBadFileName(const QString &fileName) { m_badFileName = fileName; }
    //! FilteredValue of this column fails in this row.
    void FailReadAt(int row, int column) { m_failRow = row, m_failColumn = column; }
    int OpenCount() const { return m_openCount; }

    void Open() override;
    void Close() override { SetIndex(0); }
    void GotoIndex(int index) override;
    bool HasNext() const override { return GetIndex() >= 1 && GetIndex() <= m_rows.size(); }
    void Next() override { SetIndex(GetIndex() + 1); }
    QString GetFieldName(int column) const override { return m_names.at(column); }
    QString GetValue(int column) override { return m_rows.at(GetIndex() - 1).at(column); }
    QString FilteredValue(int column) override;
    int GetRecordCount() const override;
    int GetFieldCount() const override { return int(m_names.size()); }
    QString GetDesc() const override { return QStringLiteral("From Memory"); }
    QString GetBadFileName() const override { return m_badFileName; }

private:
    QStringList m_names;
    QList<QStringList> m_rows;
    std::optional<int> m_reportedCount;
    QString m_badFileName;
    int m_failRow = 0;
    int m_failColumn = -1;
    int m_openCount = 0;
};

//! Rows "1".."count" of the columns ID, NAME, CITY, AMOUNT: row n holds n, "name n", "city n", n*10.
QList<QStringList> NumberedRows(int count);
QStringList NumberedNames();

//! Keeps the rows it is given. Rows whose first value is in FailingKeys are refused: when written
//! one at a time by Write, in batch mode when their batch is sent (every BatchSize rows and at Flush).
//! A value "bad" is refused by SetValue.
class TMemoryWriter : public TDataWriter {
public:
    explicit TMemoryWriter(QStringList names) : m_names(names) {}

    std::set<QString> FailingKeys;
    //! Write of the row with this first value fails as a whole, before the row is taken.
    QString BrokenKey;
    //! 0: rows are written one at a time.
    int BatchSize = 0;
    QList<QStringList> Rows;
    int BeforeWorkCount = 0;
    int AfterWorkCount = 0;
    int FlushCount = 0;

    QStringList GetFieldNames() const override { return m_names; }
    void BeforeWork() override { ++BeforeWorkCount; }
    void AfterWork() override { ++AfterWorkCount; }
    void BeginRecord() override;
    void SetValue(int index, const QString &value) override;
    void Write() override;
    bool IsBatchMode() const override { return BatchSize > 0; }
    int PendingRowCount() const override { return int(m_pending.size()); }
    void Flush() override;
    QString GetDesc() const override { return QStringLiteral("To Memory"); }
    QString GetFailedRowsText() const override { return QStringLiteral("(failed rows of the batch)"); }

    //! The first value of every row that arrived, joined by ",".
    QString Keys() const;

private:
    static QString Refusal(const QString &key);
    void SendBatch();

    QStringList m_names;
    QStringList m_row;
    QList<QStringList> m_pending;
};

//! A source of a memory reader; the reader is the options'.
class TMemorySourceOptions : public TSourceOptions {
public:
    explicit TMemorySourceOptions(std::unique_ptr<TDataReader> reader) { SetDataReader(std::move(reader)); }
    TDataReader &Reader() const { return *SourceReader(); }

protected:
    QString GetSourceDescription() const override { return QStringLiteral("Memory"); }
};

//! A destination of a writer that the test keeps.
class TMemoryDestOptions : public TDestOptions {
public:
    explicit TMemoryDestOptions(TDataWriter *writer) : m_writer(writer) {}
    int PrepareCount = 0;

    void SaveToFile(TMyIniFile &, const QString &) const override {}
    void LoadFromFile(const TMyIniFile &, const QString &) override {}

protected:
    void PrepareDest() override { ++PrepareCount; }
    TDataWriter *CreateDataWriter() override { return m_writer; }

private:
    TDataWriter *m_writer;
};

//! Collects what a logger writes while it lives.
class TCapturedLog {
public:
    explicit TCapturedLog(const QString &logger);
    ~TCapturedLog();
    const QStringList &Lines() const { return m_appender.Lines(); }
    //! Lines that contain the text.
    int Count(const QString &text) const;

private:
    QString m_logger;
    TMemoryLogAppender m_appender;
};

//! One conversion item over a reader and a writer, with the row loop that runs it.
struct TRowLoop {
    TConvertTypeOptions ConvertType;
    std::unique_ptr<TMemorySourceOptions> Source;
    std::unique_ptr<TMemoryDestOptions> Dest;
    TConvertRowsSelectOptions RowsSelect;
    TConvertMiscOptions Misc;
    TConvertItem Item;
    TGridDataConverter Converter;
    //! LastErrorText at every OnError.
    QStringList Errors;

    TRowLoop(std::unique_ptr<TDataReader> reader, TDataWriter *writer);
    //! Execute; an error that leaves it is returned as its message, empty when none did.
    QString Run();
};

} // namespace tessaline::test
