#pragma once

#include "base/UNameValueList.h"

#include <memory>

#include <QDialog>
#include <QHash>

class QTableWidget;

namespace Ui {
class TCreateTableDlg;
}

namespace tessaline {

class TDBDictionary;
class TDBObjectFactory;
class TSqlMessageForm;
class TTableCreator;
class TTableInfo;

//! Designs a table of one database (name, columns with type, default, not-null, primary key and
//! auto-increment flags, indexes), shows its CREATE statement and creates it. The kind's table creator
//! supplies the types, the name rules, the statements and their execution; the dialog only edits
//! the description. In view mode it shows an existing table and creates nothing. Main thread only.
class TCreateTableDlg : public QDialog {
    Q_OBJECT

public:
    explicit TCreateTableDlg(QWidget *parent = nullptr);
    ~TCreateTableDlg() override;

    //! Shows an existing table: the insert and delete buttons are hidden and "OK" only closes.
    void SetViewMode();
    bool ViewMode() const { return m_viewMode; }
    //! The creator (not owned) whose types, columns and pages the dialog offers.
    void SetTableCreator(TTableCreator *creator);
    //! The schema choices of the dictionary (not owned), its current schema selected.
    void SetDictionary(TDBDictionary *dictionary);
    void SelectSchema(const QString &name);
    //! Shown as the creator normalises it.
    void SetTableName(const QString &name);
    QString TableName() const;
    //! column name -> column type, the columns a new table starts from.
    void SetFieldList(const TNameValueList &list) { m_fieldList = list; }
    void FillFromFieldList();
    void FillFromTableInfo(const TTableInfo &tableInfo);
    //! Whether "OK" created the table.
    bool Created() const { return m_created; }
    //! The description the grids hold.
    std::unique_ptr<TTableInfo> GridTableInfo() const;

public slots:
    void accept() override;
    void reject() override;

private:
    void ClearGrids();
    //! Adds a column row; the name is made unique among the rows already there.
    void AddColumn(const QString &name, const QString &type, const QString &defaultValue, bool notNull,
                   bool primaryKey, bool autoIncrement);
    void AddIndex(const QString &name, const QString &columns, const QString &kind);
    QString UniqueColumnName(const QString &name) const;
    //! Both pages once, so that both grids have been laid out.
    void VisitPages();
    void FieldTypeModeChanged(int index);
    void ColumnChanged(int row, int column);
    void InsertRow(QTableWidget *grid);
    void DeleteRow(QTableWidget *grid, const QString &what);
    void ShowSql();
    void ShowForm();
    //! The first fault's message, with the focus on its place; empty when the grids are valid.
    QString Validate();
    bool CreateTable();
    void SetCheck(int row, int column, bool checked);
    bool Checked(int row, int column) const;
    QString Cell(QTableWidget *grid, int row, int column) const;

    Ui::TCreateTableDlg *ui;
    TTableCreator *m_creator = nullptr;
    TNameValueList m_fieldList;
    //! column name -> the type it came with, restored by "Auto Detect"
    QHash<QString, QString> m_detectedTypes;
    bool m_viewMode = false;
    bool m_created = false;
    bool m_filling = false;
    std::unique_ptr<TSqlMessageForm> m_messageForm;
};

//! Opens the dialog for a table of the side's database with the kind's table creator on the side's
//! SQL executor: empty, or prefilled from the description (a mapped source table) when one is given.
//! True when the table was created.
bool ExecuteCreateTable(QWidget *parent, TDBObjectFactory *factory, const TTableInfo *description = nullptr);
//! The same for a new table of the wizard's destination: its schema chosen first, and prefilled from
//! the description when there is one, else from the columns (column name -> type). The created
//! table's name, or an empty text when none was created.
QString ExecuteCreateDestTable(QWidget *parent, TDBObjectFactory *factory, const QString &schema,
                               const TTableInfo *description, const TNameValueList &columns);

} // namespace tessaline
