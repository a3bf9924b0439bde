#pragma once

#include "wizard/UUIPackage.h"

#include <memory>

class QAbstractButton;
class QAbstractItemView;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QSpinBox;

namespace tessaline {

//! Which rows of a session convert: "cbbConvertRows", "edtConvertRows", "edtSkipRows", "lblSkipRows".
class TConvertRowsSelectUIPackage : public TPartUIPackage {
public:
    void Bind(QWidget *owner) override;

    QComboBox *cbbConvertRows = nullptr;
    QSpinBox *edtConvertRows = nullptr;
    QSpinBox *edtSkipRows = nullptr;
    QLabel *lblSkipRows = nullptr;
};

//! The error budget and the log file: "edtErrorsToAllow", "edtLogFile".
class TConvertMiscUIPackage : public TPartUIPackage {
public:
    void Bind(QWidget *owner) override;

    QSpinBox *edtErrorsToAllow = nullptr;
    QLineEdit *edtLogFile = nullptr;
};

//! The progress of one item: "pbConvert", "lblMessage", "lblNotify", "lblPercent", "memOutput".
class TOutputUIPackage : public TPartUIPackage {
public:
    void Bind(QWidget *owner) override;

    QProgressBar *pbConvert = nullptr;
    QLabel *lblMessage = nullptr;
    QLabel *lblNotify = nullptr;
    QLabel *lblPercent = nullptr;
    QPlainTextEdit *memOutput = nullptr;
};

//! The convert page of one item: its output and "btnView".
class TConvertExecuteUIPackage : public TPartUIPackage {
public:
    TConvertExecuteUIPackage();
    ~TConvertExecuteUIPackage() override;

    void Bind(QWidget *owner) override;

    TOutputUIPackage &Output() const { return *m_output; }
    //! The View button's caption from Bind on; empty keeps the page's.
    QString ViewCaption;
    QAbstractButton *btnView = nullptr;

private:
    std::unique_ptr<TOutputUIPackage> m_output;
};

//! Grid positions of the item map's columns that the outputs of a many-item run write into.
struct TItemMapColumnConfig {
    int SourceItemColumn = -1;
    int ResultColumn = -1;
    int RowsColumn = -1;
    int DestItemColumn = -1;
};

//! Per-item results of a many-item run in the convert page's grid "grdTables": per item its source,
//! its destination, its result and its rows, in that column order.
class TGridBatchOutputUIPackage : public TPartUIPackage {
public:
    void Bind(QWidget *owner) override;

    QAbstractItemView *grdTables = nullptr;
    static constexpr TItemMapColumnConfig Columns{0, 2, 3, 1};
};

//! The progress over all items: "pbBatch", "lblBatchMessage", "lblBatchNotify", "lblBatchPercent".
class TProgressBatchOutputUIPackage : public TPartUIPackage {
public:
    void Bind(QWidget *owner) override;

    QProgressBar *pbBatch = nullptr;
    QLabel *lblBatchMessage = nullptr;
    QLabel *lblBatchNotify = nullptr;
    QLabel *lblBatchPercent = nullptr;
};

class TItemMapUIPackage;

//! The convert page of many items: as for one item, then a per-item grid when the page has
//! "grdTables" and a progress bar over all items when it has "pbBatch". The item map page's grid,
//! when the session has one, shows the items' results too.
class TNItemConvertExecuteUIPackage : public TConvertExecuteUIPackage {
public:
    TNItemConvertExecuteUIPackage();
    ~TNItemConvertExecuteUIPackage() override;

    void Bind(QWidget *owner) override;

    bool GridMode() const { return m_gridOutput != nullptr; }
    //! Only when the page has the grid, after Bind.
    TGridBatchOutputUIPackage *GridOutput() const { return m_gridOutput.get(); }
    //! Only when the page has the bar, after Bind.
    TProgressBatchOutputUIPackage *ProgressOutput() const { return m_progressOutput.get(); }
    //! The item map page's bundle (not owned), when the session pairs items one by one.
    void SetItemMap(TItemMapUIPackage *itemMap) { m_itemMap = itemMap; }
    TItemMapUIPackage *ItemMap() const { return m_itemMap; }

private:
    TItemMapUIPackage *m_itemMap = nullptr;
    std::unique_ptr<TGridBatchOutputUIPackage> m_gridOutput;
    std::unique_ptr<TProgressBatchOutputUIPackage> m_progressOutput;
};

//! The map of source items to destination items: "grdTables", "btnSelectAll", "btnSelectNone".
class TItemMapUIPackage : public TPartUIPackage {
public:
    void Bind(QWidget *owner) override;

    TItemMapColumnConfig &ColumnConfig() { return m_columnConfig; }

    QAbstractItemView *grdTables = nullptr;
    QAbstractButton *btnSelectAll = nullptr;
    QAbstractButton *btnSelectNone = nullptr;

private:
    TItemMapColumnConfig m_columnConfig;
};

//! The item map of sessions with one destination: no controls.
class TNullItemMapUIPackage : public TPartUIPackage {};

//! The part bundles of one session, all owned: source area, destination area, item map, field map,
//! preview, rows select, misc, execute.
class TConvertUIPackage : public TUIPackage {
public:
    struct TParts {
        std::unique_ptr<TPartUIPackage> SourceArea;
        std::unique_ptr<TPartUIPackage> DestArea;
        std::unique_ptr<TPartUIPackage> ItemMap;
        std::unique_ptr<TPartUIPackage> FieldMap;
        std::unique_ptr<TPartUIPackage> Preview;
        std::unique_ptr<TPartUIPackage> Execute;
    };

    explicit TConvertUIPackage(TParts parts);
    ~TConvertUIPackage() override;

    //! Binds every part to the same page.
    void Bind(QWidget *owner) override;

    TPartUIPackage &SourceArea() const { return *m_parts.SourceArea; }
    TPartUIPackage &DestArea() const { return *m_parts.DestArea; }
    TPartUIPackage &ItemMap() const { return *m_parts.ItemMap; }
    TPartUIPackage &FieldMap() const { return *m_parts.FieldMap; }
    TPartUIPackage &Preview() const { return *m_parts.Preview; }
    TConvertRowsSelectUIPackage &RowsSelect() const { return *m_rowsSelect; }
    TConvertMiscUIPackage &Misc() const { return *m_misc; }
    TPartUIPackage &Execute() const { return *m_parts.Execute; }

private:
    TParts m_parts;
    std::unique_ptr<TConvertRowsSelectUIPackage> m_rowsSelect;
    std::unique_ptr<TConvertMiscUIPackage> m_misc;
};

//! The bundles of a session whose both sides are sets: the per-item grid output of the convert page
//! writes into the item map's columns.
class TBatchConvertUIPackage : public TConvertUIPackage {
public:
    //! Throws the cast error when the execute part is not a TNItemConvertExecuteUIPackage or the
    //! item map part not a TItemMapUIPackage.
    explicit TBatchConvertUIPackage(TParts parts);
};

} // namespace tessaline
