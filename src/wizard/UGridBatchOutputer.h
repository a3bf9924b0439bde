#pragma once

#include "session/UOutputer.h"
#include "wizard/UConvertUIPackage.h"

#include <QList>

class QTableWidget;

namespace tessaline {

struct TItemNames;

//! Per-item results of a run in a grid whose rows are the session's items: the status, record count
//! and destination of each item as it ends, as the text of the columns the configuration names (-1:
//! not written; a drop-down column is its owner's to set).
class TGridBatchOutputer : public TBatchOutputer {
public:
    TGridBatchOutputer(QTableWidget *grid, const TItemMapColumnConfig &columns);

    //! One row per item, in order, with its source and destination names and no result yet.
    void FillItems(const QList<TItemNames> &items);

    //! Makes the row of the source name current: its exact name, else the name in any case.
    void StartItem(const QString &itemName) override;
    void SetItemStatus(const QString &status) override;
    void SetItemRecords(qint64 count) override;
    void SetItemDest(const QString &destName) override;
    //! Empties every row's status and records and shows their columns.
    void Reset() override;
    void SetTotal(int) override {}
    void Finish(qint64) override {}
    void ShowNote(const QString &) override {}

private:
    void SetCell(int column, const QString &text);

    QTableWidget *m_grid;
    TItemMapColumnConfig m_columns;
    int m_row = -1;
};

} // namespace tessaline
