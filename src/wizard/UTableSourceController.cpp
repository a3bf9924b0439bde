/*
 * Builds the source side of a database table: the schema list with its "Show Views" box, the table
 * list, and controllers that load and save them through the session's table or schema options.
 * TTableSourceController owns one schema and one table sub-controller, gives both the same options
 * and binds them to the parts of one TTableSourceUIPackage. A schema change is pushed into the
 * table view, which refills its list from the source dictionary; a table change is passed up as
 * the item's change. Lists are filled with signals blocked, so only the user's choices are
 * reported.
 */
#include "wizard/UTableSourceController.h"

#include "base/UException.h"
#include "db/UDBDictionary.h"
#include "db/UDBObjectFactory.h"
#include "session/UDBSubOptions.h"
#include "session/UTableSourceOptions.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>

namespace tessaline {

namespace {

TDBDictionary &DictionaryOf(TDBObjectFactory *factory, const char *side) {
    // Throws when the factory or its dictionary is missing, e.g. "No source database".
    if (!factory || !factory->GetDictionary())
        throw Exception(QStringLiteral("No %1 database").arg(QLatin1String(side)));
    return *factory->GetDictionary();
}

//! The quoted name in the "not exists" messages.
QString Quoted(const QString &name) {
    return QLatin1Char('"') + name + QLatin1Char('"');
}

} // namespace

TDBDictionary &SourceDictionary() {
    return DictionaryOf(SourceDBFactory(), "source");
}

TDBDictionary &DestDictionary() {
    return DictionaryOf(DestDBFactory(), "destination");
}

QString StartSchema(TDBDictionary &dictionary) {
    // The dictionary's current schema is preferred; the default schema is used only when it is
    // empty.
    if (!dictionary.CurrentSchema().isEmpty())
        return dictionary.CurrentSchema();
    return dictionary.GetDefaultSchema();
}

void FillComboBox(QComboBox *combo, const QStringList &items, const QString &text) {
    // Blocked, so refilling does not count as a change of the selection.
    const QSignalBlocker blocker(combo);
    combo->clear();
    combo->addItems(items);
    // MatchFixedString matches the whole text without regard to case; a text not found leaves
    // index -1, i.e. no selection.
    const int index = combo->findText(text, Qt::MatchFixedString);
    combo->setCurrentIndex(index);
    if (combo->isEditable() && index < 0)
        combo->setEditText(text);
}

void TSourceSchemaUIPackage::Bind(QWidget *owner) {
    lblSourceSchema = FindControlAs<QLabel>(owner, QStringLiteral("lblSourceSchema"));
    cbbSourceSchema = FindControlAs<QComboBox>(owner, QStringLiteral("cbbSourceSchema"));
    chkShowViews = FindControlAs<QCheckBox>(owner, QStringLiteral("chkShowViews"));
}

void TSourceTableUIPackage::Bind(QWidget *owner) {
    lblSourceTable = FindControlAs<QLabel>(owner, QStringLiteral("lblSourceTable"));
    cbbSourceTable = FindControlAs<QComboBox>(owner, QStringLiteral("cbbSourceTable"));
    // The data button is optional; every other control here must exist on the page.
    btnShowSourceTableData =
        FindControlOrNoneAs<QAbstractButton>(owner, QStringLiteral("btnShowSourceTableData"));
}

TTableSourceUIPackage::TTableSourceUIPackage()
    : m_schema(std::make_unique<TSourceSchemaUIPackage>()),
      m_table(std::make_unique<TSourceTableUIPackage>()) {}

TTableSourceUIPackage::~TTableSourceUIPackage() = default;

void TTableSourceUIPackage::Bind(QWidget *owner) {
    m_schema->Bind(owner);
    m_table->Bind(owner);
}

// ---- views

TSourceSchemaView::TSourceSchemaView(TSourceSchemaUIPackage &package, TDBDictionary &dictionary)
    : m_package(package) {
    if (dictionary.SupportsSchemas()) {
        FillComboBox(m_package.cbbSourceSchema, dictionary.GetSchemas(), StartSchema(dictionary));
    } else {
        // "Show Views" takes the place of the schema controls; the tables stand in no schema.
        m_package.lblSourceSchema->hide();
        m_package.cbbSourceSchema->hide();
    }
    // The events are wired even when the schema controls are hidden.
    SetEvent(m_package.cbbSourceSchema, &QComboBox::currentTextChanged, QStringLiteral("OnChange"),
             [this] { DoChange(m_package.cbbSourceSchema); });
    SetEvent(m_package.chkShowViews, &QCheckBox::toggled, QStringLiteral("OnClick"),
             [this] { DoChange(m_package.chkShowViews); });
    WatchEvent(m_package.cbbSourceSchema, QStringLiteral("OnChange"));
    WatchEvent(m_package.chkShowViews, QStringLiteral("OnClick"));
}

void TSourceSchemaView::SelectSchema(const QString &name) {
    const int index = m_package.cbbSourceSchema->findText(name, Qt::MatchFixedString);
    // An unknown non-empty name shows a fault and clears the selection; an empty name not in the
    // list leaves the start schema selected.
    if (index < 0 && !name.isEmpty())
        ShowControlFault(m_package.cbbSourceSchema, QStringLiteral("Source DB Schema: ") + Quoted(name) +
                                                        QStringLiteral(" not exists."));
    if (index >= 0 || !name.isEmpty())
        m_package.cbbSourceSchema->setCurrentIndex(index);
}

QString TSourceSchemaView::Schema() const {
    return m_package.cbbSourceSchema->currentText();
}

bool TSourceSchemaView::ShowViews() const {
    return m_package.chkShowViews->isChecked();
}

void TSourceSchemaView::SetShowViews(bool on) {
    m_package.chkShowViews->setChecked(on);
}

bool TSourceSchemaView::Validate() {
    // An empty schema box with no entries passes, as for a database without schemas.
    if (m_package.cbbSourceSchema->count() > 0 && m_package.cbbSourceSchema->currentText().isEmpty()) {
        ShowControlFault(m_package.cbbSourceSchema, QStringLiteral("choice or input schema name"));
        return false;
    }
    return true;
}

TSourceTableView::TSourceTableView(TSourceTableUIPackage &package, TDBDictionary &dictionary)
    : m_package(package), m_dictionary(dictionary), m_schema(StartSchema(dictionary)) {
    FillTables();
    SetEvent(m_package.cbbSourceTable, &QComboBox::currentTextChanged, QStringLiteral("OnChange"),
             [this] { DoChange(m_package.cbbSourceTable); });
    WatchEvent(m_package.cbbSourceTable, QStringLiteral("OnChange"));
}

void TSourceTableView::FillTables() {
    QStringList names = m_dictionary.GetTables(m_schema);
    // Views follow the tables in the list when shown.
    if (m_showViews)
        names += m_dictionary.GetViews(m_schema);
    // The current table stays selected when the new list has a name matching it.
    FillComboBox(m_package.cbbSourceTable, names, m_package.cbbSourceTable->currentText());
}

void TSourceTableView::SetSchema(const QString &schema) {
    // Same schema, no refill, so repeated calls keep the user's selection and cost nothing.
    if (schema == m_schema)
        return;
    m_schema = schema;
    FillTables();
}

void TSourceTableView::SetShowViews(bool on) {
    if (on == m_showViews)
        return;
    m_showViews = on;
    FillTables();
}

void TSourceTableView::SelectTable(const QString &name) {
    const int index = m_package.cbbSourceTable->findText(name, Qt::MatchFixedString);
    if (index < 0 && !name.isEmpty())
        ShowControlFault(m_package.cbbSourceTable,
                         QStringLiteral("Source DB Table: ") + Quoted(name) + QStringLiteral(" not exists."));
    // Unlike the schema, the index is always set, so an empty or unknown name leaves no table
    // selected.
    m_package.cbbSourceTable->setCurrentIndex(index);
}

QString TSourceTableView::TableName() const {
    return m_package.cbbSourceTable->currentText();
}

bool TSourceTableView::Validate() {
    if (TableName().isEmpty()) {
        ShowControlFault(m_package.cbbSourceTable, QStringLiteral("choice or input table name"));
        return false;
    }
    return true;
}

// ---- controllers

void TSourceSchemaController::InitUI() {
    SetView(std::make_unique<TSourceSchemaView>(CastUIPackage<TSourceSchemaUIPackage>(UIPackage()),
                                                SourceDictionary()));
}

TSourceSchemaView &TSourceSchemaController::View() const {
    return static_cast<TSourceSchemaView &>(*TDataConvertController::View());
}

void TSourceSchemaController::DoLoadSessionOptions() {
    // A table source keeps the schema of its table in step; a schema choice has the schema alone.
    const TSourceSchemaOptions &options = dynamic_cast<TTableSourceOptions *>(Options())
                                              ? CastOptions<TTableSourceOptions>(Options()).SchemaOptions()
                                              : CastOptions<TSourceSchemaOptions>(Options());
    View().SelectSchema(options.Schema());
    View().SetShowViews(options.ShowViews());
}

void TSourceSchemaController::DoSaveSessionOptions() {
    // The same saving rule: a table source stores its schema through its own setters.
    if (auto *table = dynamic_cast<TTableSourceOptions *>(Options())) {
        table->SetSchema(View().Schema());
        table->SetShowViews(View().ShowViews());
        return;
    }
    auto &options = CastOptions<TSourceSchemaOptions>(Options());
    options.SetSchema(View().Schema());
    options.SetShowViews(View().ShowViews());
}

void TSourceTableController::InitUI() {
    SetView(std::make_unique<TSourceTableView>(CastUIPackage<TSourceTableUIPackage>(UIPackage()),
                                               SourceDictionary()));
}

TSourceTableView &TSourceTableController::View() const {
    return static_cast<TSourceTableView &>(*TDataConvertController::View());
}

void TSourceTableController::DoLoadSessionOptions() {
    const auto &options = CastOptions<TTableSourceOptions>(Options());
    // The schema and views are set before the table, so the list holds the stored table when it is
    // selected.
    View().SetSchema(options.Schema());
    View().SetShowViews(options.SchemaOptions().ShowViews());
    View().SelectTable(options.TableName());
}

void TSourceTableController::DoSaveSessionOptions() {
    auto &options = CastOptions<TTableSourceOptions>(Options());
    options.SetTableName(View().TableName());
    options.SetShowViews(View().ShowViews());
}

TTableSourceController::TTableSourceController() {
    // Each sub-controller is owned by this controller; the kept pointers are for wiring and
    // forwarding.
    m_schema =
        static_cast<TSourceSchemaController *>(AddSubController(std::make_unique<TSourceSchemaController>()));
    m_table =
        static_cast<TSourceTableController *>(AddSubController(std::make_unique<TSourceTableController>()));
    m_schema->SetOnChange([this](QObject *sender) {
        // The schema and views are taken from the shared options rather than the schema view.
        const TTableSourceOptions &options = SourceOptions();
        TSourceTableView &table = m_table->View();
        const QString before = table.TableName();
        const QString schemaBefore = table.Schema();
        table.SetSchema(options.Schema());
        table.SetShowViews(options.SchemaOptions().ShowViews());
        // A table of the same name in the new schema is another table: its rows are read afresh.
        if (!table.TableName().isEmpty() && table.TableName() == before && schemaBefore != options.Schema())
            m_table->ViewChanged(sender);
    });
    // The table's own name is the item's name and the name shown for it (SetTableName keeps both).
    m_table->SetOnChange([this](QObject *sender) { NotifyChange(sender); });
}

TTableSourceOptions &TTableSourceController::SourceOptions() const {
    return CastOptions<TTableSourceOptions>(Options());
}

void TTableSourceController::SetOptions(TDataConvertModel *options) {
    // The base and both sub-controllers share the same options object.
    TSourceSetController::SetOptions(options);
    m_schema->SetOptions(options);
    m_table->SetOptions(options);
}

void TTableSourceController::SetSourceName(const QString &name) {
    // The options get the name before the view; a name not in the list shows the "not exists"
    // fault.
    SourceOptions().SetTableName(name);
    m_table->View().SelectTable(name);
}

void TTableSourceController::InitUIForSubControllers() {
    auto &package = CastUIPackage<TTableSourceUIPackage>(UIPackage());
    // Each sub-controller is initialised with its own part of the package.
    m_schema->Init(&package.Schema());
    m_table->Init(&package.Table());
    // In any set type other than SetType1To1 the schema and table cannot be changed here and the
    // views box is hidden.
    if (package.SetType != TSourceOptions::SetType1To1) {
        package.Schema().cbbSourceSchema->setEnabled(false);
        package.Table().cbbSourceTable->setEnabled(false);
        package.Schema().chkShowViews->hide();
    }
}

} // namespace tessaline
