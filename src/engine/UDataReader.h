#pragma once

#include "base/URttiUtil.h"

#include <memory>

#include <QString>
#include <QStringList>

namespace tessaline {

//! Delivers the rows of one conversion item, one at a time, as value texts by column index. A NULL
//! value is a null QString; empty text stays an empty, non-null one. Rows are numbered from 1 and
//! readers only move forward. Used on one thread at a time.
class TDataReader : public TObject {
public:
    TDataReader() = default;
    TDataReader(const TDataReader &) = delete;
    TDataReader &operator=(const TDataReader &) = delete;

    virtual int GetIndex() const { return m_index; }
    virtual QString GetPositionText() const;
    //! The position text of a row of the index, as readers give it.
    static QString PositionText(int index);
    virtual bool HasHeaderRow() const { return m_hasHeaderRow; }
    virtual QString GetDebugText() const;
    virtual void Open() = 0;
    virtual void Close() = 0;
    virtual void OpenAll() { Open(); }
    //! Opens for a sample of at most count rows; readers that cannot limit open completely.
    virtual void OpenFirst(int count);
    virtual void GotoIndex(int index) = 0;
    virtual bool HasNext() const = 0;
    virtual void Next() = 0;
    virtual QString GetFieldName(int column) const = 0;
    virtual QString GetValue(int column) = 0;
    //! The value as it is passed on; large objects may go to files of their own.
    virtual QString FilteredValue(int column) { return GetValue(column); }
    //! Whether FilteredValue may give another text than GetValue for some column of the open result.
    virtual bool FiltersValues() const { return false; }
    virtual int GetRecordCount() const = 0;
    virtual int GetFieldCount() const = 0;
    virtual bool IgnoreTotalRows() const { return false; }
    //! Whether the source's connection is gone, so that a failure says nothing of its row.
    virtual bool ConnectionLost() const { return false; }
    virtual QString GetDesc() const = 0;
    virtual QString GetBadFileName() const = 0;

    void SetHasHeaderRow(bool on) { m_hasHeaderRow = on; }

protected:
    void SetIndex(int index) { m_index = index; }

private:
    bool m_hasHeaderRow = false;
    // 0 before Open, then the current row of the source.
    int m_index = 0;
};

//! Passes every operation on to an inner reader (not owned), so that positions and bad-rows files
//! are those of the source.
class TFilterDataReader : public TDataReader {
public:
    explicit TFilterDataReader(TDataReader *inner) : m_inner(inner) {}
    TDataReader *Inner() const { return m_inner; }

    int GetIndex() const override { return m_inner->GetIndex(); }
    QString GetPositionText() const override { return m_inner->GetPositionText(); }
    bool HasHeaderRow() const override { return m_inner->HasHeaderRow(); }
    QString GetDebugText() const override;
    void Open() override { m_inner->Open(); }
    void Close() override { m_inner->Close(); }
    void GotoIndex(int index) override { m_inner->GotoIndex(index); }
    bool HasNext() const override { return m_inner->HasNext(); }
    void Next() override { m_inner->Next(); }
    QString GetFieldName(int column) const override { return m_inner->GetFieldName(column); }
    QString GetValue(int column) override { return m_inner->GetValue(column); }
    QString FilteredValue(int column) override { return m_inner->FilteredValue(column); }
    bool FiltersValues() const override { return m_inner->FiltersValues(); }
    int GetRecordCount() const override { return m_inner->GetRecordCount(); }
    int GetFieldCount() const override { return m_inner->GetFieldCount(); }
    bool ConnectionLost() const override { return m_inner->ConnectionLost(); }
    QString GetDesc() const override { return m_inner->GetDesc(); }
    QString GetBadFileName() const override { return m_inner->GetBadFileName(); }

private:
    TDataReader *m_inner;
};

//! A window of the inner reader's rows: from row StartRow (1-based) at most MaxRows rows. Over a
//! source that could not count its rows the window's count is unknown (-1) too, and the window ends
//! by itself after MaxRows rows.
class TPartRowDataReader : public TFilterDataReader {
public:
    TPartRowDataReader(TDataReader *inner, int maxRows, int startRow)
        : TFilterDataReader(inner), m_maxRows(maxRows), m_startRow(startRow) {}
    int StartRow() const { return m_startRow; }
    int MaxRows() const { return m_maxRows; }

    int GetIndex() const override;
    void GotoIndex(int index) override;
    bool HasNext() const override;
    int GetRecordCount() const override;

private:
    int m_maxRows;
    int m_startRow;
};

//! A re-ordered subset of the inner reader's columns. Column i is served by the inner column whose
//! index the map holds at i; -1 marks a column the inner reader does not have (empty text).
class TPartColumnDataReader : public TFilterDataReader {
public:
    //! The map's texts are read once here.
    TPartColumnDataReader(TDataReader *inner, const QStringList &columnMap);

    QString GetFieldName(int column) const override;
    QString GetValue(int column) override;
    QString FilteredValue(int column) override;
    int GetFieldCount() const override { return int(m_columns.size()); }

private:
    QList<int> m_columns;
};

//! Keeps the one current column-subset reader alive and frees it when the next one is made.
class TPartColumnDataReaderAdapter {
public:
    TPartColumnDataReader *Wrap(TDataReader *inner, const QStringList &columnMap);

private:
    std::unique_ptr<TPartColumnDataReader> m_reader;
};

} // namespace tessaline
