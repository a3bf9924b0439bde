#pragma once

#include <memory>

#include <QObject>
#include <QString>

class QAction;
class QComboBox;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace tessaline {

class TCreateTableDlg;
class TDBDictionary;
class TDBObjectFactory;
class TDestTableCreator;

//! The object tree of one database: the root (the database, or the schema chosen), "Tables" and
//! "Views" with the schema's tables and views, and the tree's pop-up commands "Refresh", "Create
//! Table", "Drop Table", "View Table Struct" and "View Table Data" ahead of the wizard starts the
//! main window put there. Binds to the main window's controls; owns its structure dialog. Main
//! thread only.
class TDBObjectView : public QObject {
    Q_OBJECT

public:
    //! The controls are the main window's; viewTableData is triggered to show the selected table's
    //! or view's data.
    TDBObjectView(QTreeWidget *tree, QLabel *schemaLabel, QComboBox *schemas, QAction *viewTableData);
    ~TDBObjectView() override;

    //! Binds to the factory's database after a logon (not owned) and lists its objects.
    void Attach(TDBObjectFactory *factory);
    //! Empties the schema list and the tree and disables the commands, after a logoff.
    void Clear();
    //! Reloads the tables and views of the schema shown.
    void Refresh();
    //! The selected table; empty when none, or when a view or a folder is selected.
    QString SelectedTable() const;
    //! The selected table or view; empty when none.
    QString SelectedTableOrView() const;
    //! The schema shown; empty for a database without schemas.
    QString CurrentSchema() const;

private:
    QAction *AddCommand(const char *name, const QString &caption, const QString &hint);
    //! The selected table or view node; null when none.
    QTreeWidgetItem *SelectedObject() const;
    void SchemaChanged(const QString &schema);
    void SelectionChanged();
    void CreateTable();
    void DropTable();
    void ViewTableStruct();
    //! A table is selected; otherwise the user is told to select one.
    bool HasSelectedTable(QString &table) const;

    QTreeWidget *m_tree;
    QLabel *m_schemaLabel;
    QComboBox *m_schemas;
    QAction *m_viewTableData;
    TDBObjectFactory *m_factory = nullptr;
    TDBDictionary *m_dictionary = nullptr;
    QList<QAction *> m_commands;
    QAction *m_dropTable;
    QAction *m_viewTableStruct;
    QTreeWidgetItem *m_tables = nullptr;
    QTreeWidgetItem *m_views = nullptr;
    std::unique_ptr<TDestTableCreator> m_structCreator;
    //! Made at the first showing, owned by the window.
    TCreateTableDlg *m_structDialog = nullptr;
};

} // namespace tessaline
