/*
 * Writes the per-item progress of a batch run into the cells of a table widget. FillItems lays out
 * one row per item. StartItem picks the row that later status, record and destination calls write
 * to, and until it finds one those calls change nothing. SetCell creates a missing cell, so every
 * write lands in an item.
 */
#include "wizard/UGridBatchOutputer.h"

#include "session/UItemMapOptions.h"
#include "wizard/UTableFieldMapController.h"

#include <QTableWidget>

namespace tessaline {

namespace {

// Gives one colour per known status and a fourth colour for any other text, such as an empty
// status.
QColor StatusColor(const QString &status) {
    if (status == ItemFailed)
        return Qt::red;
    if (status == ItemPartly)
        return QColor(128, 0, 128);
    if (status == ItemSuccess)
        return QColor(0, 128, 0);
    return QColor(128, 128, 0);
}

} // namespace

TGridBatchOutputer::TGridBatchOutputer(QTableWidget *grid, const TItemMapColumnConfig &columns)
    : m_grid(grid), m_columns(columns) {}

void TGridBatchOutputer::FillItems(const QList<TItemNames> &items) {
    // Emptying the grid first drops the old rows' items, so no result from an earlier list is left
    // in the new rows.
    m_grid->setRowCount(0);
    m_grid->setRowCount(int(items.size()));
    // m_row is the cursor that SetCell writes to, so the loop moves it over each new row.
    for (m_row = 0; m_row < items.size(); ++m_row) {
        SetCell(m_columns.SourceItemColumn, items.at(m_row).Source);
        SetCell(m_columns.DestItemColumn, items.at(m_row).Dest);
        SetCell(m_columns.ResultColumn, QString());
        SetCell(m_columns.RowsColumn, QString());
    }
    // Sets the cursor back to no row, so status calls made before StartItem finds a row write
    // nothing.
    m_row = -1;
}

void TGridBatchOutputer::StartItem(const QString &itemName) {
    m_row = -1;
    if (m_columns.SourceItemColumn < 0)
        return;
    // The exact pass runs first, and the inner loop stops at the first match, so the case-blind
    // pass adds nothing once m_row is set. Example: rows "Orders" and "orders" give row 1 for
    // "orders" and row 0 for "ORDERS".
    for (Qt::CaseSensitivity sensitivity : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
        for (int row = 0; row < m_grid->rowCount() && m_row < 0; ++row) {
            const QTableWidgetItem *cell = m_grid->item(row, m_columns.SourceItemColumn);
            if (cell && cell->text().compare(itemName, sensitivity) == 0)
                m_row = row;
        }
    }
    if (m_row >= 0)
        m_grid->setCurrentCell(m_row, m_columns.SourceItemColumn);
}

void TGridBatchOutputer::SetItemStatus(const QString &status) {
    SetCell(m_columns.ResultColumn, status);
    // SetCell has made the cell if it was missing, so the item exists whenever both the row and
    // the column are valid.
    if (m_row >= 0 && m_columns.ResultColumn >= 0)
        m_grid->item(m_row, m_columns.ResultColumn)->setForeground(StatusColor(status));
}

void TGridBatchOutputer::SetItemRecords(qint64 count) {
    SetCell(m_columns.RowsColumn, QString::number(count));
}

void TGridBatchOutputer::SetItemDest(const QString &destName) {
    SetCell(m_columns.DestItemColumn, destName);
}

void TGridBatchOutputer::Reset() {
    // Only existing cells are emptied, and both columns are shown even if the view hid them.
    for (int column : {m_columns.ResultColumn, m_columns.RowsColumn}) {
        if (column < 0)
            continue;
        m_grid->setColumnHidden(column, false);
        for (int row = 0; row < m_grid->rowCount(); ++row) {
            if (QTableWidgetItem *cell = m_grid->item(row, column))
                cell->setText(QString());
        }
    }
    m_row = -1;
}

void TGridBatchOutputer::SetCell(int column, const QString &text) {
    // Nothing is written when StartItem found no row or when the configuration leaves the column
    // at -1.
    if (m_row < 0 || column < 0)
        return;
    QTableWidgetItem *cell = m_grid->item(m_row, column);
    if (!cell) {
        cell = NewFixedItem(QString());
        m_grid->setItem(m_row, column, cell);
    }
    cell->setText(text);
}

} // namespace tessaline
