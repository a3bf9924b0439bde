/*
 * Shows the first rows of the source in the summary page's grid, each column headed by the
 * destination field it goes to. FillData rebuilds the rows from the source's samples, and
 * FillHeader then names and hides columns over them. A source change therefore needs both calls in
 * that order, while a field map change needs only the headers.
 */
#include "wizard/UGridPreviewController.h"

#include <QHeaderView>
#include <QTableWidget>

namespace tessaline {

void TGridPreviewUIPackage::Bind(QWidget *owner) {
    grdPreview = FindControlAs<QTableWidget>(owner, QStringLiteral("grdPreview"));
}

QTableWidget &TGridPreviewController::Grid() const {
    return *CastUIPackage<TGridPreviewUIPackage>(UIPackage()).grdPreview;
}

// Uses the same order as a source change, so the headers are set over the rebuilt columns.
void TGridPreviewController::DoLoadSessionOptions() {
    FillData();
    FillHeader();
}

void TGridPreviewController::SourceChanged() {
    FillData();
    FillHeader();
}

void TGridPreviewController::FieldMapChanged() {
    FillHeader();
}

// clear() drops the items and headers, and the zero counts drop the rows and columns, so
// FillHeader sees no columns until FillData fills them.
void TGridPreviewController::Reset() {
    QTableWidget &grid = Grid();
    grid.clear();
    grid.setRowCount(0);
    grid.setColumnCount(0);
    grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows of one text line each, so that the sample fits the page.
    grid.verticalHeader()->setDefaultSectionSize(grid.fontMetrics().height() + 6);
}

void TGridPreviewController::FillData() {
    Reset();
    const TSourceOptions *source = SourceOptions();
    // With no source or no columns the grid stays empty, and FillHeader then does nothing.
    if (!source || source->ColumnNames().isEmpty())
        return;
    QTableWidget &grid = Grid();
    const TSampleRows &rows = source->SampleRows();
    const int columns = int(source->ColumnNames().size());
    // Shows at most SampleRowCount rows, and fewer when the source gave fewer samples.
    const int shown = int(qMin<qsizetype>(rows.size(), TSourceOptions::SampleRowCount));
    grid.setColumnCount(columns);
    grid.setRowCount(shown);
    for (int r = 0; r < shown; ++r) {
        // Row numbers in the vertical header start at 1.
        grid.setVerticalHeaderItem(r, new QTableWidgetItem(QString::number(r + 1)));
        for (int c = 0; c < columns; ++c)
            grid.setItem(r, c, new QTableWidgetItem(rows.at(r).value(c)));
    }
}

// Needs a source; FillHeader calls it only after checking for one. Example: columns A, B, C, D
// with selected names C and A give [2, 0], and with no selection they give [0, 1, 2, 3].
QList<int> TGridPreviewController::ConvertedColumns() const {
    const TSourceOptions &source = *SourceOptions();
    QList<int> positions;
    // The names choose the columns when a session has them; the positions otherwise.
    if (!source.SelectedColumnNames().isEmpty()) {
        for (const QString &name : source.SelectedColumnNames())
            positions.append(source.IndexOfColumn(name));
    } else {
        positions = source.SelectedColumns();
    }
    if (positions.isEmpty()) {
        for (int i = 0; i < source.ColumnNames().size(); ++i)
            positions.append(i);
    }
    return positions;
}

void TGridPreviewController::FillHeader() {
    QTableWidget &grid = Grid();
    const TSourceOptions *source = SourceOptions();
    if (!source || grid.columnCount() == 0)
        return;
    const TDestOptions *dest = DestOptions();
    const int destColumns = dest ? dest->ColumnCount() : 0;
    const QList<int> converted = ConvertedColumns();
    for (int c = 0; c < grid.columnCount(); ++c) {
        // order is the column's place among the written columns, or -1 when it does not convert.
        // Example: with converted [2, 0] and two destination columns, column 0 takes destination
        // name 1, column 1 is hidden, and column 2 takes destination name 0.
        const qsizetype order = converted.indexOf(c);
        QString header;
        // Without destination columns the source names stand; a converted column beyond the
        // destination's count gets an empty header.
        if (destColumns == 0)
            header = source->ColumnNames().at(c);
        else if (order >= 0 && order < destColumns)
            header = dest->ColumnName(int(order));
        grid.setHorizontalHeaderItem(c, new QTableWidgetItem(header));
        grid.setColumnHidden(c, order < 0);
    }
    // Columns are fitted to their contents first, and the wide ones are then capped at
    // MaxColumnWidth.
    grid.resizeColumnsToContents();
    for (int c = 0; c < grid.columnCount(); ++c) {
        if (grid.columnWidth(c) > MaxColumnWidth)
            grid.setColumnWidth(c, MaxColumnWidth);
    }
}

} // namespace tessaline
