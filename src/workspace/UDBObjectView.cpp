/*
 * Keeps a tree of one database's tables and views in step with a dictionary, together with a
 * schema drop-down and the tree's pop-up commands. Attach binds a factory, fills the schemas and
 * builds a root with Tables and Views folders; Refresh then reads both lists of the current schema
 * and rebuilds the folders' children. Clear unbinds and disables every command. The selected table
 * decides which commands are enabled and becomes the dictionary's current table. Create and drop
 * go through the create-table dialog or the side's SQL executor and refresh the tree afterwards.
 */
#include "workspace/UDBObjectView.h"

#include "db/UDBDictionary.h"
#include "db/UDBLogon.h"
#include "db/UDBObjectFactory.h"
#include "db/USqlExecutor.h"
#include "log/UInteraction.h"
#include "schema/UDestTableCreator.h"
#include "schema/UTableCreator.h"
#include "workspace/UCreateTableDlg.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QStyle>
#include <QTreeWidget>

namespace tessaline {

namespace {

// Pictures of the tree's levels.
enum Picture { pRoot, pTables, pViews, pTable, pView };

QIcon PictureIcon(const QWidget *widget, Picture picture) {
    // Indexed by Picture, so this order must match the enum's.
    static const QStyle::StandardPixmap pixmaps[] = {QStyle::SP_DriveHDIcon, QStyle::SP_DirIcon,
                                                     QStyle::SP_DirLinkIcon, QStyle::SP_FileIcon,
                                                     QStyle::SP_FileLinkIcon};
    return widget->style()->standardIcon(pixmaps[picture]);
}

//! The busy cursor while it lives, restored however the work ends.
struct TBusyCursor {
    TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

TDBObjectView::TDBObjectView(QTreeWidget *tree, QLabel *schemaLabel, QComboBox *schemas,
                             QAction *viewTableData)
    : QObject(tree), m_tree(tree), m_schemaLabel(schemaLabel), m_schemas(schemas),
      m_viewTableData(viewTableData) {
    // The commands come first in the pop-up, before the wizard starts already there.
    AddCommand("actRefresh", tr("Refresh"), tr("Refresh Object Tree"));
    // m_commands keeps creation order: 0 Refresh, 1 Create Table, 2 Drop Table, 3 View Table
    // Struct, 4 View Table Data; the connections below rely on these indexes.
    AddCommand("actCreateTable", tr("Create Table"), tr("Create New Table"));
    m_dropTable = AddCommand("actDropTable", tr("Drop Table"), QString());
    m_viewTableStruct = AddCommand("actViewTableStruct", tr("View Table Struct"), QString());
    AddCommand("actViewTableData", tr("View Table Data"), QString());
    auto *separator = new QAction(m_tree);
    separator->setSeparator(true);
    // Inserts before the action at index m_commands.size(), placing the separator after the five
    // commands; past the end value gives null, and insertAction then appends.
    m_tree->insertAction(m_tree->actions().value(m_commands.size()), separator);

    connect(m_commands[0], &QAction::triggered, this, &TDBObjectView::Refresh);
    connect(m_commands[1], &QAction::triggered, this, &TDBObjectView::CreateTable);
    connect(m_dropTable, &QAction::triggered, this, &TDBObjectView::DropTable);
    connect(m_viewTableStruct, &QAction::triggered, this, &TDBObjectView::ViewTableStruct);
    // The tree's own command only forwards to the shared view-data action.
    connect(m_commands[4], &QAction::triggered, m_viewTableData, &QAction::trigger);
    connect(m_schemas, &QComboBox::currentTextChanged, this, &TDBObjectView::SchemaChanged);
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, &TDBObjectView::SelectionChanged);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        // A folder's double click opens it; only an object's shows data.
        if (item && item->parent() && item->parent()->parent())
            m_viewTableData->trigger();
    });
    // Starts detached, with every command disabled.
    Clear();
}

TDBObjectView::~TDBObjectView() = default;

QAction *TDBObjectView::AddCommand(const char *name, const QString &caption, const QString &hint) {
    auto *action = new QAction(caption, m_tree);
    action->setObjectName(QLatin1String(name));
    if (!hint.isEmpty()) {
        action->setToolTip(hint);
        action->setStatusTip(hint);
    }
    // Each command goes after the ones already added and ahead of any action the tree had before.
    m_tree->insertAction(m_tree->actions().value(m_commands.size()), action);
    m_commands.append(action);
    return action;
}

void TDBObjectView::Attach(TDBObjectFactory *factory) {
    m_factory = factory;
    m_dictionary = factory->GetDictionary();
    // A new creator on every attach, lent to the structure dialog.
    m_structCreator = std::make_unique<TDestTableCreator>(factory);
    {
        // Blocked so that refilling does not run SchemaChanged, which would also change the
        // logon's database.
        const QSignalBlocker quiet(m_schemas);
        m_schemas->clear();
        // Without schema support the label and drop-down are hidden, and CurrentSchema is the
        // empty text of the cleared drop-down.
        const bool schemas = m_dictionary->SupportsSchemas();
        m_schemaLabel->setVisible(schemas);
        m_schemas->setVisible(schemas);
        if (schemas) {
            m_schemas->addItems(m_dictionary->GetSchemas());
            // Picks the default only when it is among the items; otherwise the first added item
            // stays current.
            m_schemas->setCurrentText(m_dictionary->GetDefaultSchema());
            m_schemas->setEnabled(true);
        }
    }
    m_dictionary->SetCurrentSchema(CurrentSchema());

    m_tree->clear();
    // The root item is captioned with the dictionary's database name.
    auto *root = new QTreeWidgetItem(m_tree, {m_dictionary->GetDatabase()});
    root->setIcon(0, PictureIcon(m_tree, pRoot));
    m_tables = new QTreeWidgetItem(root, {tr("Tables")});
    m_tables->setIcon(0, PictureIcon(m_tree, pTables));
    m_views = new QTreeWidgetItem(root, {tr("Views")});
    m_views->setIcon(0, PictureIcon(m_tree, pViews));
    for (QTreeWidgetItem *folder : {m_tables, m_views})
        folder->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    Refresh();
    for (QAction *command : m_commands)
        command->setEnabled(true);
    SelectionChanged();
}

void TDBObjectView::Clear() {
    const QSignalBlocker quiet(m_schemas);
    m_schemas->clear();
    m_tree->clear();
    // The folder pointers are nulled together with the tree, so none points at deleted items.
    m_tables = m_views = nullptr;
    for (QAction *command : m_commands)
        command->setEnabled(false);
    m_factory = nullptr;
    m_dictionary = nullptr;
}

void TDBObjectView::Refresh() {
    // When detached nothing is read.
    if (!m_dictionary)
        return;
    const TBusyCursor busy;
    const QString schema = CurrentSchema();
    // Read both lists before touching the tree, so that a failure leaves it as it was.
    const QStringList tables = m_dictionary->GetTables(schema);
    const QStringList views = m_dictionary->GetViews(schema);
    const struct {
        QTreeWidgetItem *folder;
        const QStringList &names;
        Picture picture;
    } folders[] = {{m_tables, tables, pTable}, {m_views, views, pView}};
    for (const auto &folder : folders) {
        // takeChildren detaches the old items from the tree, and qDeleteAll frees them.
        qDeleteAll(folder.folder->takeChildren());
        for (const QString &name : folder.names) {
            auto *item = new QTreeWidgetItem(folder.folder, {name});
            item->setIcon(0, PictureIcon(m_tree, folder.picture));
        }
    }
    // Opens the root so that both folders are visible.
    m_tables->parent()->setExpanded(true);
    m_tree->scrollToTop();
    // The previous selection may have been deleted, so the command states are set again.
    SelectionChanged();
}

QTreeWidgetItem *TDBObjectView::SelectedObject() const {
    QTreeWidgetItem *item = m_tree->currentItem();
    // An object is the current item only when it is selected and sits two levels down; the root
    // and the folders give null.
    if (!item || !item->isSelected() || !item->parent() || !item->parent()->parent())
        return nullptr;
    return item;
}

QString TDBObjectView::SelectedTable() const {
    QTreeWidgetItem *item = SelectedObject();
    // A view gives an empty text here, so Drop Table and View Table Struct stay disabled for
    // views.
    return item && item->parent() == m_tables ? item->text(0) : QString();
}

QString TDBObjectView::SelectedTableOrView() const {
    QTreeWidgetItem *item = SelectedObject();
    return item ? item->text(0) : QString();
}

QString TDBObjectView::CurrentSchema() const {
    return m_schemas->currentText();
}

void TDBObjectView::SchemaChanged(const QString &schema) {
    if (!m_dictionary)
        return;
    if (QTreeWidgetItem *root = m_tree->topLevelItem(0))
        root->setText(0, schema);
    // The chosen schema also becomes the root's caption and the logon's database before the tree
    // is read again.
    m_factory->GetLogon()->SetDatabase(schema);
    m_dictionary->SetCurrentSchema(schema);
    Refresh();
}

void TDBObjectView::SelectionChanged() {
    const QString table = SelectedTable();
    const bool attached = m_dictionary != nullptr;
    m_dropTable->setEnabled(attached && !table.isEmpty());
    m_viewTableStruct->setEnabled(attached && !table.isEmpty());
    // The empty text is passed on too when no table is selected.
    if (m_dictionary)
        m_dictionary->SetCurrentTable(table);
}

bool TDBObjectView::HasSelectedTable(QString &table) const {
    table = SelectedTable();
    if (table.isEmpty())
        Interaction().ShowMessage(tr("Please select a table."));
    return !table.isEmpty();
}

void TDBObjectView::CreateTable() {
    if (!m_factory)
        return;
    // The dialog's outcome is not checked; the tree is read again either way.
    ExecuteCreateTable(m_tree->window(), m_factory);
    Refresh();
}

void TDBObjectView::DropTable() {
    QString table;
    if (!m_dictionary || !HasSelectedTable(table))
        return;
    if (!Interaction().Confirm(QStringLiteral("Drop table ") + table + u'?'))
        return;
    // The dictionary gives the DROP statement for the current schema, the side's executor runs it,
    // and then the tree is read again.
    m_factory->GetSqlExecutor()->Execute(m_dictionary->GetDropTableSQL(CurrentSchema(), table));
    Refresh();
}

void TDBObjectView::ViewTableStruct() {
    QString table;
    if (!m_dictionary || !HasSelectedTable(table))
        return;
    const std::unique_ptr<TTableInfo> info = m_dictionary->GetTableInfo(CurrentSchema(), table);
    // A single dialog is created on first use, with the tree's window as parent, and kept in view
    // mode; later calls only refill it.
    if (!m_structDialog) {
        m_structDialog = new TCreateTableDlg(m_tree->window());
        m_structDialog->SetViewMode();
    }
    // Rebound on every call, because Attach may have replaced the creator and the dictionary.
    m_structDialog->SetTableCreator(&m_structCreator->Creator());
    m_structDialog->SetDictionary(m_dictionary);
    m_structDialog->FillFromTableInfo(*info);
    m_structDialog->exec();
}

} // namespace tessaline
