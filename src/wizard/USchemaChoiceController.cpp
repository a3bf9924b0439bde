/*
 * Lets the user pick a source schema and check which of its items to convert, for the many-table
 * wizards. Each UI package binds its controls by name from the page. The views wrap the item grid,
 * and the controllers copy between those views and TSchemaChoiceOptions. TSchemaChoiceController
 * drives a schema sub-controller and an items sub-controller: when the schema changes, it refills
 * the grid from the schema options' table names before passing the change on.
 * TNItemSourceSetController wraps whichever choice controller it is given and hands it the choice
 * part of TNItemSourceSetOptions.
 */
#include "wizard/USchemaChoiceController.h"

#include "session/UDBSubOptions.h"
#include "session/UNItemSetOptions.h"
#include "wizard/UTableFieldMapController.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QTableWidget>

namespace tessaline {

void TSourceItemsUIPackage::Bind(QWidget *owner) {
    grdTableList = FindControlOrNoneAs<QTableWidget>(owner, QStringLiteral("grdTableList"));
    // A page lists either tables or collections. The table grid is tried first, and the collection
    // grid is required only when the table grid is absent.
    if (!grdTableList)
        grdTableList = FindControlAs<QTableWidget>(owner, QStringLiteral("grdCollectionList"));
    btnSelectAll = FindControlAs<QAbstractButton>(owner, QStringLiteral("btnSelectAll"));
    btnSelectNone = FindControlAs<QAbstractButton>(owner, QStringLiteral("btnSelectNone"));
}

TSchemaChoiceUIPackage::TSchemaChoiceUIPackage()
    : m_schema(std::make_unique<TSourceSchemaUIPackage>()),
      m_items(std::make_unique<TSourceItemsUIPackage>()) {}

TSchemaChoiceUIPackage::~TSchemaChoiceUIPackage() = default;

void TSchemaChoiceUIPackage::Bind(QWidget *owner) {
    m_schema->Bind(owner);
    m_items->Bind(owner);
}

TNItemSourceSetUIPackage::TNItemSourceSetUIPackage(std::unique_ptr<TPartUIPackage> choice,
                                                   const QString &setType)
    : m_choice(std::move(choice)), m_setType(setType) {}

TNItemSourceSetUIPackage::~TNItemSourceSetUIPackage() = default;

void TNItemSourceSetUIPackage::Bind(QWidget *owner) {
    m_choice->Bind(owner);
}

// ---- view

TSourceItemsView::TSourceItemsView(TSourceItemsUIPackage &package) : m_package(package) {
    QTableWidget *grid = m_package.grdTableList;
    // The columns are set here rather than by the form: the include box comes first, then the
    // name, matching the order of TColumn.
    grid->setColumnCount(2);
    grid->setHorizontalHeaderLabels({QStringLiteral("Include"), QStringLiteral("Table")});
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setColumnWidth(IncludeColumn, 60);
    grid->verticalHeader()->hide();
    // Any item change, such as a checked box, notifies through DoChange. Fill, ApplyChoice and
    // SelectAll block signals, so they raise none.
    SetEvent(grid, &QTableWidget::itemChanged, QStringLiteral("OnEdited"),
             [this] { DoChange(m_package.grdTableList); });
    WatchEvent(grid, QStringLiteral("OnEdited"));
    // Setting every box at once is no choice of the user's to pass on.
    QObject::connect(m_package.btnSelectAll, &QAbstractButton::clicked, m_package.btnSelectAll,
                     [this] { SelectAll(true); });
    QObject::connect(m_package.btnSelectNone, &QAbstractButton::clicked, m_package.btnSelectNone,
                     [this] { SelectAll(false); });
}

void TSourceItemsView::Fill(const QStringList &names) {
    QTableWidget *grid = m_package.grdTableList;
    // Blocking signals keeps the rebuild from firing itemChanged for every new item. Setting the
    // count to zero first drops every old item, so no stale row survives a shorter list.
    const QSignalBlocker blocker(grid);
    grid->setRowCount(0);
    grid->setRowCount(int(names.size()));
    for (int row = 0; row < names.size(); ++row) {
        grid->setItem(row, IncludeColumn, NewIncludeItem());
        grid->setItem(row, NameColumn, NewFixedItem(names.at(row)));
    }
}

void TSourceItemsView::ApplyChoice(const QStringList &chosen) {
    QTableWidget *grid = m_package.grdTableList;
    const QSignalBlocker blocker(grid);
    for (int row = 0; row < grid->rowCount(); ++row) {
        // The match is exact and case-sensitive. A chosen name with no row is ignored, and any row
        // not in the list is unchecked.
        const bool included = chosen.contains(grid->item(row, NameColumn)->text());
        grid->item(row, IncludeColumn)->setCheckState(included ? Qt::Checked : Qt::Unchecked);
    }
}

QStringList TSourceItemsView::Chosen() const {
    const QTableWidget *grid = m_package.grdTableList;
    QStringList names;
    for (int row = 0; row < grid->rowCount(); ++row) {
        // A partially checked box counts as not included.
        if (grid->item(row, IncludeColumn)->checkState() == Qt::Checked)
            names << grid->item(row, NameColumn)->text();
    }
    return names;
}

void TSourceItemsView::SelectAll(bool included) {
    QTableWidget *grid = m_package.grdTableList;
    const QSignalBlocker blocker(grid);
    for (int row = 0; row < grid->rowCount(); ++row)
        grid->item(row, IncludeColumn)->setCheckState(included ? Qt::Checked : Qt::Unchecked);
}

bool TSourceItemsView::Validate() {
    // Fails when no row is checked, which includes an empty grid.
    if (Chosen().isEmpty()) {
        ShowControlFault(m_package.grdTableList, QStringLiteral("Please select items."));
        return false;
    }
    return true;
}

// ---- controllers

void TSourceItemsController::InitUI() {
    SetView(std::make_unique<TSourceItemsView>(CastUIPackage<TSourceItemsUIPackage>(UIPackage())));
}

TSourceItemsView &TSourceItemsController::View() const {
    return static_cast<TSourceItemsView &>(*TDataConvertController::View());
}

void TSourceItemsController::DoLoadSessionOptions() {
    View().ApplyChoice(CastOptions<TSourceItemsOptions>(Options()).Items());
}

void TSourceItemsController::DoSaveSessionOptions() {
    CastOptions<TSourceItemsOptions>(Options()).SetItems(View().Chosen());
}

TSchemaChoiceController::TSchemaChoiceController() {
    m_schema =
        static_cast<TSourceSchemaController *>(AddSubController(std::make_unique<TSourceSchemaController>()));
    m_items =
        static_cast<TSourceItemsController *>(AddSubController(std::make_unique<TSourceItemsController>()));
    // The schema's own notification has refreshed its table list (AfterLoad): a new schema offers
    // all its tables.
    m_schema->SetOnChange([this](QObject *sender) {
        FillItems();
        // The change is passed on through the items controller only after the grid holds the new
        // schema's rows.
        m_items->ViewChanged(sender);
    });
    m_items->SetOnChange([this](QObject *sender) { ViewChanged(sender); });
}

void TSchemaChoiceController::SetOptions(TDataConvertModel *options) {
    TDataConvertController::SetOptions(options);
    auto &choice = CastOptions<TSchemaChoiceOptions>(options);
    m_schema->SetOptions(&choice.SchemaOptions());
    m_items->SetOptions(&choice.ItemsOptions());
    // Refilling needs the items view. Before Init has created it, InitUIForSubControllers fills
    // the grid instead.
    if (m_items->TDataConvertController::View())
        FillItems();
}

void TSchemaChoiceController::FillItems() {
    // Calls the items view directly, so both the options and an initialized items controller must
    // exist.
    m_items->View().Fill(CastOptions<TSchemaChoiceOptions>(Options()).SchemaOptions().TableNames());
}

void TSchemaChoiceController::InitUIForSubControllers() {
    auto &package = CastUIPackage<TSchemaChoiceUIPackage>(UIPackage());
    m_schema->Init(&package.Schema());
    m_items->Init(&package.Items());
    // Without options there is nothing to save or list. The grid stays empty until SetOptions
    // fills it.
    if (!Options())
        return;
    // The options start at the database's default schema; the page shows the current one.
    m_schema->SaveSessionOptions();
    // The names are refreshed only after the shown schema has been saved, so the list belongs to
    // that schema.
    CastOptions<TSchemaChoiceOptions>(Options()).SchemaOptions().RefreshTableNames();
    FillItems();
}

void TSchemaChoiceController::DoLoadSessionOptions() {
    // The schema is selected with its events suspended: the rows the stored choice applies to are
    // those of the loaded schema.
    CastOptions<TSchemaChoiceOptions>(Options()).SchemaOptions().RefreshTableNames();
    // Refilling rebuilds the grid from scratch, dropping any checks it held.
    FillItems();
}

TNItemSourceSetController::TNItemSourceSetController(std::unique_ptr<TDataConvertController> choice) {
    m_choice = AddSubController(std::move(choice));
    // The choice controller's changes are re-raised as this controller's own.
    m_choice->SetOnChange([this](QObject *sender) { ViewChanged(sender); });
}

void TNItemSourceSetController::SetOptions(TDataConvertModel *options) {
    TSourceSetController::SetOptions(options);
    // The choice controller sees only the choice part of the set options, not the whole set.
    m_choice->SetOptions(&CastOptions<TNItemSourceSetOptions>(options).ChoiceOptions());
}

void TNItemSourceSetController::ChoiceSaveAndNotify() {
    m_choice->SaveAndNotify();
}

void TNItemSourceSetController::InitUIForSubControllers() {
    m_choice->Init(&CastUIPackage<TNItemSourceSetUIPackage>(UIPackage()).Choice());
}

} // namespace tessaline
