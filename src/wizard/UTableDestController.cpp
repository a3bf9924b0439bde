/*
 * Drives the destination table page: a schema drop-down with an optional table list, and a table
 * drop-down with load type, update key and helper buttons. UI packages bind the named widgets,
 * views fill and watch them from the destination dictionary, and controllers move values between
 * views and the session's destination options. TTableDestController owns one schema and one table
 * controller and forwards the same options to both. When the schema changes, it hands the schema
 * held in the options to the table view, and the table controller's changes go up through
 * ViewChanged. T1ItemDestSetController wraps one table destination for a one-item set.
 */
#include "wizard/UTableDestController.h"

#include "base/UException.h"
#include "db/UDBDictionary.h"
#include "db/UDBObjectFactory.h"
#include "log/UInteraction.h"
#include "schema/UDestTableCreator.h"
#include "schema/UTableCreateHelper.h"
#include "session/UDBSubOptions.h"
#include "session/UQuerySourceOptions.h"
#include "session/USetOptions.h"
#include "session/UTableDestOptions.h"
#include "session/UTableSourceOptions.h"
#include "wizard/UTableSourceController.h"
#include "wizard/UWizardHooks.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QSignalBlocker>
#include <QTableWidget>

namespace tessaline {

namespace {

// Only Update and Upsert loads need a key column; for any other load type the key controls are
// hidden and not checked.
bool NeedsUpdateKey(const QString &loadType) {
    return loadType == TDestTableOptions::Update || loadType == TDestTableOptions::Upsert;
}

} // namespace

void TDestSchemaUIPackage::Bind(QWidget *owner) {
    lblDestSchema = FindControlAs<QLabel>(owner, QStringLiteral("lblDestSchema"));
    cbbDestSchema = FindControlAs<QComboBox>(owner, QStringLiteral("cbbDestSchema"));
    // The table list may be missing from the page; FillTableList checks before use.
    grdTableList = FindControlOrNoneAs<QAbstractItemView>(owner, QStringLiteral("grdTableList"));
}

void TDestTableUIPackage::Bind(QWidget *owner) {
    cbbDestTable = FindControlAs<QComboBox>(owner, QStringLiteral("cbbDestTable"));
    btnNewTable = FindControlAs<QAbstractButton>(owner, QStringLiteral("btnNewTable"));
    btnRefreshTables = FindControlAs<QAbstractButton>(owner, QStringLiteral("btnRefreshTables"));
    cbbLoadType = FindControlAs<QComboBox>(owner, QStringLiteral("cbbLoadType"));
    lblUpdateKey = FindControlAs<QLabel>(owner, QStringLiteral("lblUpdateKey"));
    cbbUpdateKey = FindControlAs<QComboBox>(owner, QStringLiteral("cbbUpdateKey"));
    // Both show-data buttons may be missing; the view checks each before showing or connecting it.
    btnShowTableData = FindControlOrNoneAs<QAbstractButton>(owner, QStringLiteral("btnShowTableData"));
    btnShowTableCount = FindControlOrNoneAs<QAbstractButton>(owner, QStringLiteral("btnShowTableCount"));
}

TTableDestUIPackage::TTableDestUIPackage()
    : m_schema(std::make_unique<TDestSchemaUIPackage>()), m_table(std::make_unique<TDestTableUIPackage>()) {}

TTableDestUIPackage::~TTableDestUIPackage() = default;

void TTableDestUIPackage::Bind(QWidget *owner) {
    m_schema->Bind(owner);
    m_table->Bind(owner);
}

// ---- views

TDestSchemaView::TDestSchemaView(TDestSchemaUIPackage &package, TDBDictionary &dictionary)
    : m_package(package), m_dictionary(dictionary) {
    // A server with schemas gets the list with its default schema passed along; otherwise the
    // schema label and drop-down are hidden.
    if (dictionary.SupportsSchemas()) {
        FillComboBox(m_package.cbbDestSchema, dictionary.GetSchemas(), dictionary.GetDefaultSchema());
    } else {
        // The tables stand in no schema.
        m_package.lblDestSchema->hide();
        m_package.cbbDestSchema->hide();
    }
    // The list is filled before the event is hooked up, so the first fill raises no change.
    FillTableList();
    // A schema change relists that schema's tables under a wait cursor, then reports the drop-down
    // as changed.
    SetEvent(m_package.cbbDestSchema, &QComboBox::currentTextChanged, QStringLiteral("OnChange"), [this] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        FillTableList();
        QApplication::restoreOverrideCursor();
        DoChange(m_package.cbbDestSchema);
    });
    WatchEvent(m_package.cbbDestSchema, QStringLiteral("OnChange"));
}

void TDestSchemaView::FillTableList() {
    auto *grid = qobject_cast<QTableWidget *>(m_package.grdTableList);
    if (!grid)
        return;
    const QStringList tables = m_dictionary.GetTables(Schema());
    grid->setColumnCount(1);
    grid->setHorizontalHeaderLabels({QStringLiteral("Table")});
    grid->horizontalHeader()->setStretchLastSection(true);
    // Setting the count to zero first drops every old row and item before the new rows are made.
    grid->setRowCount(0);
    grid->setRowCount(int(tables.size()));
    for (int row = 0; row < tables.size(); ++row) {
        auto *item = new QTableWidgetItem(tables.at(row));
        // Items can be selected but not edited.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        grid->setItem(row, 0, item);
    }
}

void TDestSchemaView::SelectSchema(const QString &name) {
    QComboBox *combo = m_package.cbbDestSchema;
    // Matching ignores case (Qt::MatchFixedString). An unknown non-empty name falls back to the
    // first schema, while an empty name leaves the current choice. Outside loading, the change
    // event relists the tables; during loading the relisting is done below.
    const int index = combo->findText(name, Qt::MatchFixedString);
    if (index >= 0)
        combo->setCurrentIndex(index);
    else if (!name.isEmpty() && combo->count() > 0)
        combo->setCurrentIndex(0);
    // Loading suspends the drop-down's event, which would list the tables.
    if (EventsSuspended())
        FillTableList();
}

QString TDestSchemaView::Schema() const {
    return m_package.cbbDestSchema->currentText();
}

// m_schema starts at the dictionary's default schema and changes only through SetSchema; the
// creator is built for the destination factory.
TDestTableView::TDestTableView(TDestTableUIPackage &package, TDBDictionary &dictionary)
    : m_package(package), m_dictionary(dictionary),
      m_creator(std::make_unique<TDestTableCreator>(DestDBFactory())),
      m_schema(dictionary.GetDefaultSchema()) {
    // Tables, keys and key visibility are set before any event is hooked, so building the view
    // reports no change.
    FillTables();
    ShowUpdateKey();
    const TWizardHooks &hooks = WizardHooks();
    // The new-table button shows only when the workspace supplies a CreateTable hook.
    m_package.btnNewTable->setVisible(bool(hooks.CreateTable));
    SetEvent(m_package.btnNewTable, &QAbstractButton::clicked, QStringLiteral("OnClick"),
             [this] { NewTable(); });
    SetEvent(m_package.btnRefreshTables, &QAbstractButton::clicked, QStringLiteral("OnClick"),
             [this] { RefreshTables(); });
    SetEvent(m_package.cbbDestTable, &QComboBox::currentTextChanged, QStringLiteral("OnChange"), [this] {
        FillUpdateKeys();
        DoChange(m_package.cbbDestTable);
    });
    SetEvent(m_package.cbbLoadType, &QComboBox::currentTextChanged, QStringLiteral("OnChange"), [this] {
        ShowUpdateKey();
        DoChange(m_package.cbbLoadType);
    });
    SetEvent(m_package.cbbUpdateKey, &QComboBox::currentTextChanged, QStringLiteral("OnChange"),
             [this] { DoChange(m_package.cbbUpdateKey); });
    WatchEvent(m_package.btnNewTable, QStringLiteral("OnClick"));
    WatchEvent(m_package.btnRefreshTables, QStringLiteral("OnClick"));
    WatchEvent(m_package.cbbDestTable, QStringLiteral("OnChange"));
    WatchEvent(m_package.cbbLoadType, QStringLiteral("OnChange"));
    WatchEvent(m_package.cbbUpdateKey, QStringLiteral("OnChange"));
    // The data viewer is the workspace's: without it the buttons are not offered.
    for (QAbstractButton *button : {m_package.btnShowTableData, m_package.btnShowTableCount}) {
        if (button)
            button->setVisible(bool(hooks.ShowData));
    }
    if (m_package.btnShowTableData) {
        // These buttons are connected directly, outside SetEvent/WatchEvent. Their SQL uses the
        // view's m_schema and the table shown.
        QObject::connect(m_package.btnShowTableData, &QAbstractButton::clicked, m_package.btnShowTableData,
                         [this] { ShowTableData(m_dictionary.GetSelectAllSQL(m_schema, TableName())); });
    }
    if (m_package.btnShowTableCount) {
        QObject::connect(m_package.btnShowTableCount, &QAbstractButton::clicked, m_package.btnShowTableCount,
                         [this] { ShowTableData(m_dictionary.GetCountSQL(m_schema, TableName())); });
    }
}

TDestTableView::~TDestTableView() = default;

void TDestTableView::FillTables() {
    // The current table text is handed to FillComboBox along with the new list, the same way the
    // schema view hands over the default schema.
    FillComboBox(m_package.cbbDestTable, m_dictionary.GetTables(m_schema),
                 m_package.cbbDestTable->currentText());
    // The key list belongs to the table, so it is rebuilt after every relisting.
    FillUpdateKeys();
}

void TDestTableView::FillUpdateKeys() {
    QComboBox *combo = m_package.cbbUpdateKey;
    // Signals are blocked so that clearing and refilling the keys raises no change event.
    const QSignalBlocker blocker(combo);
    combo->clear();
    combo->setEditText(QString());
    const QString table = TableName();
    if (table.isEmpty())
        return;
    // Unique columns come first, then every other field not yet listed. For example, unique {ID}
    // and fields {ID, NAME} give ID, NAME.
    QStringList keys = m_dictionary.GetUniqueColumns(m_schema, table);
    for (const QString &name : m_dictionary.GetFieldNames(m_schema, table)) {
        if (!keys.contains(name))
            keys.append(name);
    }
    combo->addItems(keys);
    // Nothing is preselected; the key stays empty until it is loaded or chosen.
    combo->setCurrentIndex(-1);
    combo->setEditText(QString());
}

void TDestTableView::ShowUpdateKey() {
    const bool visible = NeedsUpdateKey(LoadType());
    m_package.lblUpdateKey->setVisible(visible);
    m_package.cbbUpdateKey->setVisible(visible);
}

void TDestTableView::SetSchema(const QString &schema) {
    // The same schema skips the relisting, so the chosen table and key stay.
    if (schema == m_schema)
        return;
    m_schema = schema;
    FillTables();
}

void TDestTableView::SelectTable(const QString &name) {
    {
        // The selection is made with signals blocked, and the keys are refilled right after. A
        // name not found gives index -1, so no table is current.
        const QSignalBlocker blocker(m_package.cbbDestTable);
        m_package.cbbDestTable->setCurrentIndex(m_package.cbbDestTable->findText(name, Qt::MatchFixedString));
    }
    FillUpdateKeys();
}

QString TDestTableView::TableName() const {
    return m_package.cbbDestTable->currentText();
}

void TDestTableView::SelectLoadType(const QString &loadType) {
    const int index = m_package.cbbLoadType->findText(loadType, Qt::MatchFixedString);
    // An unknown load type keeps the current one, but key visibility is still brought in line.
    if (index >= 0)
        m_package.cbbLoadType->setCurrentIndex(index);
    ShowUpdateKey();
}

QString TDestTableView::LoadType() const {
    return m_package.cbbLoadType->currentText();
}

void TDestTableView::SelectUpdateKey(const QString &key) {
    QComboBox *combo = m_package.cbbUpdateKey;
    const int index = combo->findText(key, Qt::MatchFixedString);
    // An unknown key gives index -1, and the edit text is cleared too, so the key reads empty.
    combo->setCurrentIndex(index);
    if (index < 0)
        combo->setEditText(QString());
}

QString TDestTableView::UpdateKey() const {
    // Blanks around a typed key are dropped, so a key of only blanks counts as empty in Validate.
    return m_package.cbbUpdateKey->currentText().trimmed();
}

void TDestTableView::ProposeTable(const QString &name) {
    // A name the schema lacks leaves the table the user chose.
    if (name.isEmpty() || m_package.cbbDestTable->findText(name, Qt::MatchFixedString) < 0)
        return;
    // SelectTable raises no signal, so the change is reported here explicitly.
    SelectTable(name);
    DoChange(m_package.cbbDestTable);
}

bool TDestTableView::Validate() {
    // Checks run in the order table, load type, key; the first failure marks its control and
    // stops.
    if (TableName().isEmpty()) {
        ShowControlFault(m_package.cbbDestTable, QStringLiteral("select table name"));
        return false;
    }
    if (LoadType().isEmpty()) {
        ShowControlFault(m_package.cbbLoadType, QStringLiteral("select load type"));
        return false;
    }
    if (NeedsUpdateKey(LoadType()) && UpdateKey().isEmpty()) {
        ShowControlFault(m_package.cbbUpdateKey, QStringLiteral("select update key"));
        return false;
    }
    return true;
}

void TDestTableView::NewTable() {
    const auto &createTable = WizardHooks().CreateTable;
    if (!createTable)
        return;
    TDBObjectFactory *dest = DestDBFactory();
    std::unique_ptr<TTableInfo> description;
    TNameValueList columns;
    try {
        // For a table source, its table description is mapped to the destination type and schema
        // under the same name. For a query source, its result column kinds are mapped to
        // destination types. For any other source, only its column names are passed, with no
        // types. A null source passes nothing.
        if (auto *table = dynamic_cast<TTableSourceOptions *>(m_source)) {
            description =
                m_creator->MapTableSource(SourceDBFactory()->GetDBType(), table->Schema(), table->TableName(),
                                          m_schema, dest->GetDBType(), table->TableName());
        } else if (auto *query = dynamic_cast<TQuerySourceOptions *>(m_source)) {
            const TNameValueList kinds = query->ReadResultColumnKinds();
            columns = m_creator->FieldTypesOfSource(
                TTableCreateHelper().MapFieldKinds(kinds, dest->GetDBType()), kinds.Names());
        } else if (m_source) {
            columns = m_creator->FieldTypesOfSource(TNameValueList(), m_source->ColumnNames());
        }
    } catch (const std::exception &e) {
        Interaction().ShowError(ExceptionMessage(e));
        return;
    }
    // The hook gets the page's window; an empty returned name means nothing was created.
    const QString created =
        createTable(m_package.btnNewTable->window(), dest, m_schema, description.get(), columns);
    if (created.isEmpty())
        return;
    // The list is refreshed, the new table selected, and the change reported as coming from the
    // new-table button.
    FillTables();
    SelectTable(created);
    DoChange(m_package.btnNewTable);
}

void TDestTableView::RefreshTables() {
    // The current table is reselected after relisting; if it is gone, no table is current.
    const QString table = TableName();
    FillTables();
    SelectTable(table);
}

void TDestTableView::ShowTableData(const QString &sql) {
    // The SQL is built before this check runs, even when no table is chosen.
    if (TableName().isEmpty()) {
        ShowControlFault(m_package.cbbDestTable, QStringLiteral("select table name"));
        return;
    }
    if (const auto &showData = WizardHooks().ShowData)
        showData(m_package.cbbDestTable->window(), DestDBFactory(), sql);
}

// ---- controllers

void TDestSchemaController::InitUI() {
    // The view is made anew from the schema bundle and the destination dictionary; it fills the
    // drop-down at once.
    SetView(std::make_unique<TDestSchemaView>(CastUIPackage<TDestSchemaUIPackage>(UIPackage()),
                                              DestDictionary()));
}

TDestSchemaView &TDestSchemaController::View() const {
    return static_cast<TDestSchemaView &>(*TDataConvertController::View());
}

void TDestSchemaController::DoLoadSessionOptions() {
    // A table destination keeps the schema of its table in step; a schema set has the schema alone.
    if (auto *table = dynamic_cast<TTableDestOptions *>(Options()))
        View().SelectSchema(table->Schema());
    else
        View().SelectSchema(CastOptions<TDestSchemaOptions>(Options()).Schema());
}

// Saving mirrors loading: the schema goes to whichever kind of options is set.
void TDestSchemaController::DoSaveSessionOptions() {
    if (auto *table = dynamic_cast<TTableDestOptions *>(Options()))
        table->SetSchema(View().Schema());
    else
        CastOptions<TDestSchemaOptions>(Options()).SetSchema(View().Schema());
}

void TDestTableController::InitUI() {
    SetView(
        std::make_unique<TDestTableView>(CastUIPackage<TDestTableUIPackage>(UIPackage()), DestDictionary()));
}

TDestTableView &TDestTableController::View() const {
    return static_cast<TDestTableView &>(*TDataConvertController::View());
}

void TDestTableController::DoLoadSessionOptions() {
    const auto &options = CastOptions<TTableDestOptions>(Options());
    // Order matters: the schema comes first so the table list is that schema's, then the table
    // (which refills keys), then the load type, then the key from the refilled list.
    View().SetSchema(options.Schema());
    View().SelectTable(options.TableName());
    View().SelectLoadType(options.LoadType());
    View().SelectUpdateKey(options.UpdateKey());
}

void TDestTableController::DoSaveSessionOptions() {
    auto &options = CastOptions<TTableDestOptions>(Options());
    // The schema is not written here; the schema controller writes it into the same options.
    options.SetTableName(View().TableName());
    options.SetLoadType(View().LoadType());
    options.SetUpdateKey(View().UpdateKey());
}

TTableDestController::TTableDestController() {
    m_schema =
        static_cast<TDestSchemaController *>(AddSubController(std::make_unique<TDestSchemaController>()));
    m_table = static_cast<TDestTableController *>(AddSubController(std::make_unique<TDestTableController>()));
    // A schema change is not passed up; it only relists the table view for the schema now held in
    // the destination options.
    m_schema->SetOnChange([this](QObject *) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_table->View().SetSchema(DestOptions().Schema());
        QApplication::restoreOverrideCursor();
    });
    m_table->SetOnChange([this](QObject *sender) { ViewChanged(sender); });
}

TTableDestOptions &TTableDestController::DestOptions() const {
    return CastOptions<TTableDestOptions>(Options());
}

void TTableDestController::SetOptions(TDataConvertModel *options) {
    TDestSetController::SetOptions(options);
    // Both sub-controllers share the same destination options object.
    m_schema->SetOptions(options);
    m_table->SetOptions(options);
}

void TTableDestController::SetSourceOptions(TSourceOptions *source) {
    m_source = source;
    // Before InitUI there is no view; the source is kept in m_source and handed over in
    // InitUIForSubControllers.
    if (m_table->TDataConvertController::View())
        m_table->View().SetSourceOptions(source);
}

void TTableDestController::InitUIForSubControllers() {
    auto &package = CastUIPackage<TTableDestUIPackage>(UIPackage());
    m_schema->Init(&package.Schema());
    m_table->Init(&package.Table());
    // The view made just above gets the source remembered so far.
    m_table->View().SetSourceOptions(m_source);
}

void TTableDestController::SourceChanged() {
    // The source item's name is offered as the table; ProposeTable ignores empty names and names
    // the list lacks.
    if (m_source)
        m_table->View().ProposeTable(ItemNameOf(*m_source));
}

void TTableDestController::ViewDest() {
    const auto &showSql = WizardHooks().ShowStandaloneSql;
    if (!showSql)
        return;
    const TTableDestOptions &options = DestOptions();
    // Uses the saved schema and TargetTableName, not what the view shows.
    showSql(DestDBFactory(), DestDictionary().GetSelectAllSQL(options.Schema(), options.TargetTableName()));
}

T1ItemDestSetController::T1ItemDestSetController(std::unique_ptr<TTableDestController> item) {
    m_item = static_cast<TTableDestController *>(AddSubController(std::move(item)));
    m_item->SetOnChange([this](QObject *sender) { ViewChanged(sender); });
}

void T1ItemDestSetController::SetOptions(TDataConvertModel *options) {
    TDestSetController::SetOptions(options);
    // The item controller gets the single destination's options from inside the set.
    m_item->SetOptions(&CastOptions<TDestSetOptions>(options).DestOptions());
}

void T1ItemDestSetController::SetSourceSetOptions(TSourceSetOptions *options) {
    TDestSetController::SetSourceSetOptions(options);
    // A null source set gives the item a null source.
    m_item->SetSourceOptions(options ? &options->SourceOptions() : nullptr);
}

void T1ItemDestSetController::SourceChanged() {
    m_item->SourceChanged();
}

void T1ItemDestSetController::ViewDest() {
    m_item->ViewDest();
}

void T1ItemDestSetController::InitUIForSubControllers() {
    // The item's controller binds to this controller's whole package.
    m_item->Init(UIPackage());
}

} // namespace tessaline
