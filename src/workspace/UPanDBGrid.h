#pragma once

#include <QTableView>

class QAction;
class QMenu;

namespace tessaline {

class TDataSetModel;

//! What the grid's "Copy" copies, set by the last click.
enum class TCopyMode { None, Column, Row, Cell, All };

//! The grid's selection as "Copy" and "Paste" see it: the mode, the column and the record (each -1
//! when none).
struct TDBGridSelectOptions {
    TCopyMode CopyMode = TCopyMode::None;
    int SelectedColumn = -1;
    int SelectedRecord = -1;
};

//! A grid over a result's rows with a record-number indicator column and copy modes: a click on a
//! column title selects the column, one on a record number the row, one on a cell the cell, one on
//! the top-left corner everything; "Copy" puts that on the clipboard as text, "Paste" puts the
//! clipboard's text into the selected cell, "Font" sets the grid's font. Main thread only.
class TPanDBGrid : public QTableView {
    Q_OBJECT

public:
    explicit TPanDBGrid(QWidget *parent = nullptr);

    //! The model must be a TDataSetModel.
    void setModel(QAbstractItemModel *model) override;
    TDataSetModel *DataSetModel() const { return m_model; }

    const TDBGridSelectOptions &SelectOptions() const { return m_selectOptions; }
    //! The text "Copy" puts on the clipboard; empty when nothing is selected or there is no record.
    //! Columns and everything reach every record of the result.
    QString SelectionText();
    //! Copies SelectionText to the clipboard (with the busy cursor), when there is one.
    void CopySelection();
    //! The clipboard's text becomes the value of the selected cell.
    void PasteSelection();
    //! Writes the value of a cell editor that is open into the model; CancelEditor drops it.
    void PostEditor() { FinishEditor(true); }
    void CancelEditor() { FinishEditor(false); }
    //! Limits every column wider than the width to it.
    void LimitColumnWidths(int width);

private:
    void SelectColumn(int column);
    void SelectRecord(int row);
    void SelectCell(const QModelIndex &index);
    void SelectAllCells();
    void ChooseFont();
    void FinishEditor(bool commit);

    TDataSetModel *m_model = nullptr;
    TDBGridSelectOptions m_selectOptions;
    QMenu *m_popup;
};

} // namespace tessaline
