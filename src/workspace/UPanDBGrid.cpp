/*
 * Builds a table view whose context menu offers font, copy and paste, and whose clicks record a
 * copy mode in m_selectOptions: a column title, a record number, a cell or the corner button.
 * SelectionText reads that mode against the TDataSetModel given to setModel and turns it into
 * tab-separated text with CRLF line ends; the column and whole-grid modes call FetchAll first. The
 * selection resets whenever the model resets, so a stale column or record never addresses a new
 * result.
 */
#include "workspace/UPanDBGrid.h"

#include "workspace/UDataSetModel.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontDialog>
#include <QHeaderView>
#include <QMenu>
#include <QScopeGuard>

namespace tessaline {

namespace {

// Ends every line of copied text, the last one included.
const QString CrLf = QStringLiteral("\r\n");

} // namespace

TPanDBGrid::TPanDBGrid(QWidget *parent) : QTableView(parent), m_popup(new QMenu(this)) {
    // The indicator column shows the record number and only ever widens.
    verticalHeader()->setMinimumWidth(30);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows have a fixed height of the font height plus 6 pixels; for example, a 16-pixel font
    // gives 22-pixel rows.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);

    QAction *font = m_popup->addAction(tr("Font"));
    font->setObjectName(QStringLiteral("actGridFont"));
    QAction *copy = m_popup->addAction(tr("Copy"));
    copy->setObjectName(QStringLiteral("actGridCopy"));
    copy->setToolTip(tr("Copy From Grid"));
    copy->setStatusTip(tr("Copy From Grid"));
    QAction *paste = m_popup->addAction(tr("Paste"));
    paste->setObjectName(QStringLiteral("actGridPaste"));
    paste->setToolTip(tr("Paste To Grid"));
    paste->setStatusTip(tr("Paste To Grid"));
    connect(font, &QAction::triggered, this, &TPanDBGrid::ChooseFont);
    connect(copy, &QAction::triggered, this, &TPanDBGrid::CopySelection);
    connect(paste, &QAction::triggered, this, &TPanDBGrid::PasteSelection);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_popup->popup(viewport()->mapToGlobal(pos)); });

    // Each click handler replaces the whole selection, so only the last click decides what "Copy"
    // takes.
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &TPanDBGrid::SelectColumn);
    connect(verticalHeader(), &QHeaderView::sectionClicked, this, &TPanDBGrid::SelectRecord);
    connect(this, &QAbstractItemView::clicked, this, &TPanDBGrid::SelectCell);
    // The table view's corner button is a QAbstractButton child; when it is found, its click
    // selects everything.
    if (auto *corner = findChild<QAbstractButton *>())
        connect(corner, &QAbstractButton::clicked, this, &TPanDBGrid::SelectAllCells);
}

void TPanDBGrid::setModel(QAbstractItemModel *model) {
    // qobject_cast gives null for any other model type; the grid still shows that model, but copy
    // and paste do nothing.
    m_model = qobject_cast<TDataSetModel *>(model);
    QTableView::setModel(model);
    if (m_model)
        connect(m_model, &QAbstractItemModel::modelReset, this,
                [this] { m_selectOptions = TDBGridSelectOptions(); });
}

void TPanDBGrid::SelectColumn(int column) {
    m_selectOptions = {TCopyMode::Column, column, -1};
}

void TPanDBGrid::SelectRecord(int row) {
    m_selectOptions = {TCopyMode::Row, -1, row};
}

void TPanDBGrid::SelectCell(const QModelIndex &index) {
    m_selectOptions = {TCopyMode::Cell, index.column(), index.row()};
}

void TPanDBGrid::SelectAllCells() {
    m_selectOptions = {TCopyMode::All, -1, -1};
}

QString TPanDBGrid::SelectionText() {
    if (!m_model || m_model->rowCount() == 0)
        return QString();
    const int columns = m_model->columnCount();
    // The current record: the one clicked last, else where the cursor stands.
    const int record =
        m_selectOptions.SelectedRecord >= 0 ? m_selectOptions.SelectedRecord : qMax(currentIndex().row(), 0);
    auto rowText = [&](int row) {
        QStringList values;
        values.reserve(columns);
        for (int column = 0; column < columns; ++column)
            values.append(m_model->CurrentValue(row, column));
        return values.join(u'\t');
    };
    QString text;
    switch (m_selectOptions.CopyMode) {
    case TCopyMode::None:
        break;
    case TCopyMode::Column: {
        m_model->FetchAll();
        const int column = m_selectOptions.SelectedColumn;
        // Gives the title line and then one value per line, for example "Name\r\nAnn\r\nBob\r\n".
        text = m_model->headerData(column, Qt::Horizontal).toString() + CrLf;
        for (int row = 0; row < m_model->rowCount(); ++row)
            text += m_model->CurrentValue(row, column) + CrLf;
        break;
    }
    case TCopyMode::Row:
        // A single line of tab-joined values, with no line end after it.
        text = rowText(record);
        break;
    case TCopyMode::Cell:
        // SelectCell sets both the column and the record, so record is the clicked row here.
        text = m_model->CurrentValue(record, m_selectOptions.SelectedColumn);
        break;
    case TCopyMode::All: {
        m_model->FetchAll();
        QStringList titles;
        for (int column = 0; column < columns; ++column)
            titles.append(m_model->headerData(column, Qt::Horizontal).toString());
        // The title row comes first, and then every record, each ending with CRLF.
        text = titles.join(u'\t') + CrLf;
        for (int row = 0; row < m_model->rowCount(); ++row)
            text += rowText(row) + CrLf;
        break;
    }
    }
    return text;
}

void TPanDBGrid::CopySelection() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard restores the cursor on every way out of this method.
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    // Reading every record must not repaint the grid row by row.
    setUpdatesEnabled(false);
    const QString text = SelectionText();
    setUpdatesEnabled(true);
    // Empty text leaves whatever was on the clipboard.
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}

void TPanDBGrid::PasteSelection() {
    const QModelIndex index = currentIndex();
    // Pastes into the current index rather than into the copy selection, and puts the whole
    // clipboard text into that one cell.
    if (m_model && index.isValid())
        m_model->setData(index, QApplication::clipboard()->text(), Qt::EditRole);
}

void TPanDBGrid::LimitColumnWidths(int width) {
    for (int column = 0; column < horizontalHeader()->count(); ++column) {
        // Columns are only narrowed here; columns already narrower keep their width.
        if (columnWidth(column) > width)
            setColumnWidth(column, width);
    }
}

void TPanDBGrid::FinishEditor(bool commit) {
    // With no editor open, there is nothing to commit or close.
    if (state() != QAbstractItemView::EditingState)
        return;
    // A cell's editor is a direct child of the viewport while it is open.
    for (QWidget *editor : viewport()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!editor->isVisible())
            continue;
        if (commit)
            commitData(editor);
        // NoHint closes the editor without moving to another cell.
        closeEditor(editor, QAbstractItemDelegate::NoHint);
        return;
    }
}

void TPanDBGrid::ChooseFont() {
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font(), this, tr("Font"));
    // A cancelled dialog keeps the current font.
    if (ok)
        setFont(chosen);
}

} // namespace tessaline
