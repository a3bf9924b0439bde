/*
 * Lets the user pair each chosen source table with a destination table, and keeps a column map for
 * every pair. TItemMapView builds the grid: one row per source name, with a destination drop-down,
 * a column map button and a data button, and it passes user actions back through its callbacks to
 * TNToNItemMapController. TFieldsMapper holds a single column map dialog that works on the source
 * set's and destination set's current item. MakeCurrent must therefore point both sets at a row's
 * pair before its map is made, prepared or edited. Maps are stored as text keyed by source name in
 * the destination column options, and the pairs are stored in the session's item list.
 */
#include "wizard/UNToNItemMapController.h"

#include "base/UException.h"
#include "base/UTextFiles.h"
#include "db/UDBDictionary.h"
#include "db/UDBObjectFactory.h"
#include "log/ULog.h"
#include "schema/UDestTableCreator.h"
#include "schema/UTableCreator.h"
#include "session/UNItemSetOptions.h"
#include "session/UNToNItemMapOptions.h"
#include "wizard/UConvertUIPackage.h"
#include "wizard/UMapFieldsDlg.h"
#include "wizard/UTableSourceController.h"
#include "wizard/UWizardHooks.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>

namespace tessaline {

namespace {

// Messages count rows and map entries from 1, so row 0 gives "1".
QString RowText(int row) {
    return QString::number(row + 1);
}

} // namespace

// ---- column map dialog

TFieldsMapper::TFieldsMapper(TSourceOptions &source, TDestOptions &dest)
    : m_dialog(std::make_unique<TMapFieldsDlg>()), m_package(std::make_unique<TFieldMapUIPackage>()),
      m_controller(std::make_unique<TTableFieldMapController>()) {
    // The package binds to the dialog's widgets, and the controller works over the given source
    // and destination options, which the item map controller points at a pair before each use.
    m_package->Bind(m_dialog.get());
    m_controller->SetItemOptions(&source, &dest);
    m_controller->Init(m_package.get());
    // The dialog names both sides as fields; the formats it offers are date formats.
    m_package->grdFields->setHorizontalHeaderLabels(
        {QStringLiteral("Include"), QStringLiteral("Source Field"), QStringLiteral("Destination Field"),
         QStringLiteral("Date Format"), QStringLiteral("NULLIF")});
    // OK keeps the dialog open while the controller's check fails; the lambda uses this mapper,
    // which owns the dialog.
    m_dialog->CanAccept = [this] { return m_controller->Check(); };
}

TFieldsMapper::~TFieldsMapper() = default;

// An empty map makes the controller show the automatic map, which is then read back as text; the
// dialog keeps showing that map afterwards.
QString TFieldsMapper::AutoMap() {
    m_controller->ShowMap({});
    return TFieldsMapStringTranslator::Format(m_controller->MapEntries());
}

void TFieldsMapper::Prepare(const QString &stored) {
    m_controller->ShowMap(TFieldsMapStringTranslator::Parse(stored));
}

bool TFieldsMapper::Edit(QWidget *parent, QString &result) {
    // The dialog is lent to the parent window only while it runs. Passing its own window flags
    // keeps it a separate window rather than a child widget.
    m_dialog->setParent(parent, m_dialog->windowFlags());
    const bool accepted = m_dialog->exec() == QDialog::Accepted;
    // Detaches the dialog again, so the parent window never owns the dialog that m_dialog deletes.
    m_dialog->setParent(nullptr, m_dialog->windowFlags());
    // On Cancel, result is left as it was.
    if (accepted)
        result = TFieldsMapStringTranslator::Format(m_controller->MapEntries());
    return accepted;
}

// ---- view

TItemMapView::TItemMapView(TItemMapUIPackage &package)
    : m_package(package), m_grid(qobject_cast<QTableWidget *>(package.grdTables)) {
    // The grid must be a QTableWidget; any other class is reported by its class name.
    if (!m_grid)
        throw CastError(QStringLiteral("QObject"), QStringLiteral("QTableWidget"),
                        QString::fromLatin1(package.grdTables->metaObject()->className()));
    m_grid->setColumnCount(6);
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Include"), QStringLiteral("Source Item"),
                                       QStringLiteral("Destination Item"), QStringLiteral("Fields"),
                                       QStringLiteral("Result"), QStringLiteral("Rows")});
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Each row is one text line plus 12 pixels high, and its cells hold buttons and drop-downs.
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 12);
    // The names share the width; a run's result columns take their room from them when they show.
    for (int column : {int(SourceItemColumn), int(DestItemColumn)})
        m_grid->horizontalHeader()->setSectionResizeMode(column, QHeaderView::Stretch);
    m_grid->setColumnWidth(FieldsColumn, 50);
    m_grid->setColumnWidth(ResultColumn, 64);
    m_grid->setColumnWidth(RowsColumn, 64);
    // Every chosen table takes part; the result columns belong to a run's grid.
    for (int column : {int(IncludeColumn), int(ResultColumn), int(RowsColumn)})
        m_grid->setColumnHidden(column, true);
    // The select buttons are hidden, though their handlers still check or uncheck every row's
    // Include cell when clicked.
    m_package.btnSelectAll->hide();
    m_package.btnSelectNone->hide();
    QObject::connect(m_package.btnSelectAll, &QAbstractButton::clicked, m_grid, [this] {
        for (int row = 0; row < RowCount(); ++row)
            SetIncluded(row, true);
    });
    QObject::connect(m_package.btnSelectNone, &QAbstractButton::clicked, m_grid, [this] {
        for (int row = 0; row < RowCount(); ++row)
            SetIncluded(row, false);
    });
}

void TItemMapView::FillSources(const QStringList &names) {
    const QSignalBlocker blocker(m_grid);
    // Emptying the grid first deletes the old rows' items and cell widgets; the blocker keeps the
    // grid's signals quiet meanwhile.
    m_grid->setRowCount(0);
    m_grid->setRowCount(int(names.size()));
    for (int row = 0; row < names.size(); ++row) {
        m_grid->setItem(row, IncludeColumn, NewIncludeItem());
        m_grid->setItem(row, SourceItemColumn, NewFixedItem(names.at(row)));
        // The result and row-count cells exist from the start and are empty.
        for (int column : {int(ResultColumn), int(RowsColumn)})
            m_grid->setItem(row, column, NewFixedItem(QString()));

        // The source name stays the cell's text; the "..." button sits at its right end.
        auto *cell = new QWidget(m_grid);
        auto *layout = new QHBoxLayout(cell);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addStretch();
        auto *showData = new QToolButton(cell);
        showData->setObjectName(QStringLiteral("btnSourceItem%1").arg(row));
        showData->setText(QStringLiteral("..."));
        showData->setToolTip(QStringLiteral("Show Data"));
        showData->setVisible(bool(WizardHooks().ShowData));
        layout->addWidget(showData);
        m_grid->setCellWidget(row, SourceItemColumn, cell);
        // Each button captures its row number, and FillSources rebuilds every button whenever the
        // rows change.
        QObject::connect(showData, &QToolButton::clicked, showData, [this, row] {
            if (OnSourceClick)
                OnSourceClick(row);
        });

        auto *dest = new QComboBox(m_grid);
        dest->setObjectName(QStringLiteral("cbbDestItem%1").arg(row));
        dest->addItems(m_destList);
        // addItems on an empty box makes its first entry current, so the box is set back to no
        // choice. DestName is then empty until a destination is set, and Validate rejects such an
        // included row. The connection below is made afterwards, so none of this calls
        // OnDestChosen.
        dest->setCurrentIndex(-1);
        m_grid->setCellWidget(row, DestItemColumn, dest);
        // The page sets the boxes with their signals blocked: what arrives is the user's.
        QObject::connect(dest, &QComboBox::currentIndexChanged, dest, [this, row] {
            if (OnDestChosen)
                OnDestChosen(row);
        });

        auto *fields = new QToolButton(m_grid);
        fields->setObjectName(QStringLiteral("btnFields%1").arg(row));
        fields->setIcon(fields->style()->standardIcon(QStyle::SP_FileDialogDetailedView));
        fields->setToolTip(QStringLiteral("Map Fields"));
        m_grid->setCellWidget(row, FieldsColumn, fields);
        QObject::connect(fields, &QToolButton::clicked, fields, [this, row] {
            if (OnFieldsClick)
                OnFieldsClick(row);
        });
    }
}

void TItemMapView::SetDestList(const QStringList &names) {
    m_destList = names;
    for (int row = 0; row < RowCount(); ++row) {
        QComboBox *box = DestBox(row);
        // The choice is kept by its text: a row on "orders" stays on it when the new list has it,
        // and has no choice when it does not.
        const QString chosen = box->currentText();
        // Refilling the box fires currentIndexChanged; while blocked, it does not reach
        // OnDestChosen.
        const QSignalBlocker blocker(box);
        box->clear();
        box->addItems(names);
        box->setCurrentIndex(box->findText(chosen));
    }
}

QComboBox *TItemMapView::DestBox(int row) const {
    return qobject_cast<QComboBox *>(m_grid->cellWidget(row, DestItemColumn));
}

int TItemMapView::RowCount() const {
    return m_grid->rowCount();
}

QString TItemMapView::SourceName(int row) const {
    return m_grid->item(row, SourceItemColumn)->text();
}

QString TItemMapView::DestName(int row) const {
    return DestBox(row)->currentText();
}

void TItemMapView::SetDestName(int row, const QString &name) {
    QComboBox *box = DestBox(row);
    // A name the box lacks, such as a table a run created, joins the list. An empty name adds
    // nothing and leaves the row without a choice.
    if (box->findText(name) < 0 && !name.isEmpty()) {
        // A table the run created joins the list before "To Be Created".
        m_destList.insert(qMax(0, int(m_destList.size()) - 1), name);
        // Example: [a, b, To Be Created] with c becomes [a, b, c, To Be Created], and every row's
        // box is refilled with the new list, keeping its choice.
        SetDestList(m_destList);
    }
    // Blocked, so setting the name from code does not run OnDestChosen.
    const QSignalBlocker blocker(box);
    box->setCurrentIndex(box->findText(name));
}

bool TItemMapView::Included(int row) const {
    return m_grid->item(row, IncludeColumn)->checkState() == Qt::Checked;
}

void TItemMapView::SetIncluded(int row, bool included) {
    m_grid->item(row, IncludeColumn)->setCheckState(included ? Qt::Checked : Qt::Unchecked);
}

void TItemMapView::SelectRow(int row) {
    m_grid->selectRow(row);
}

void TItemMapView::ShowFault(int row, const QString &message) {
    // Row -1 reports on the whole grid without selecting a row.
    if (row >= 0)
        SelectRow(row);
    ShowControlFault(m_grid, message);
}

bool TItemMapView::Validate() {
    bool any = false;
    for (int row = 0; row < RowCount(); ++row)
        any = any || Included(row);
    if (!any) {
        ShowFault(-1, QStringLiteral("please select items"));
        return false;
    }
    // Every included row then needs a destination, either an existing table or the to-be-created
    // entry. The first row without one is selected and named by its 1-based number.
    for (int row = 0; row < RowCount(); ++row) {
        if (Included(row) && DestName(row).isEmpty()) {
            ShowFault(row, QStringLiteral("please config dest table #") + RowText(row));
            return false;
        }
    }
    return true;
}

// ---- controller

TNToNItemMapController::TNToNItemMapController() = default;

TNToNItemMapController::~TNToNItemMapController() = default;

// The package's column configuration tells a run's outputer which grid columns hold the source
// name, destination, result and rows.
void TNToNItemMapController::InitUI() {
    auto &package = CastUIPackage<TItemMapUIPackage>(UIPackage());
    TItemMapColumnConfig &columns = package.ColumnConfig();
    columns.SourceItemColumn = TItemMapView::SourceItemColumn;
    columns.ResultColumn = TItemMapView::ResultColumn;
    columns.RowsColumn = TItemMapView::RowsColumn;
    columns.DestItemColumn = TItemMapView::DestItemColumn;
    // The view's callbacks lead every user action on a row back to this controller.
    auto view = std::make_unique<TItemMapView>(package);
    view->OnSourceClick = [this](int row) { ShowSourceData(row); };
    view->OnFieldsClick = [this](int row) { EditFields(row); };
    view->OnDestChosen = [this](int row) { DestChosen(row); };
    SetView(std::move(view));
    // The mapper works on the source set's and destination set's options, so whatever MakeCurrent
    // selects is what it maps.
    m_mapper = std::make_unique<TFieldsMapper>(SourceSet().SourceOptions(), DestSet().DestOptions());
    View().SetDestList(DestList());
}

TItemMapView &TNToNItemMapController::View() const {
    return static_cast<TItemMapView &>(*TDataConvertController::View());
}

TNToNItemMapOptions &TNToNItemMapController::MapOptions() const {
    return CastOptions<TNToNItemMapOptions>(Options());
}

TNItemSourceSetOptions &TNToNItemMapController::SourceSet() const {
    return CastOptions<TNItemSourceSetOptions>(MapOptions().SourceSet());
}

TNItemDestSetOptions &TNToNItemMapController::DestSet() const {
    return CastOptions<TNItemDestSetOptions>(MapOptions().DestSet());
}

TTableItemMapDestColumnOptions &TNToNItemMapController::DestColumns() const {
    return CastOptions<TTableItemMapDestColumnOptions>(&MapOptions().DestColumnOptions());
}

// The to-be-created entry comes last, and SetDestName inserts new tables just before it.
QStringList TNToNItemMapController::DestList() const {
    return DestSet().ContainOptions().TableNames() + QStringList{TItemMapItem::ToBeCreated};
}

bool TNToNItemMapController::HasDestTable(int row) const {
    const QString dest = View().DestName(row);
    // An empty destination or the to-be-created entry means the row has no table to map columns
    // against.
    return !dest.isEmpty() && !TDestTableOptions::IsToBeCreated(dest);
}

void TNToNItemMapController::AssignDestinations() {
    // list is the view's own list. Both callers have just set it to DestList(), so every name
    // given below comes from it and SetDestName never changes it during the loop.
    const QStringList &list = View().DestList();
    if (View().RowCount() == 0 || list.isEmpty())
        return;
    const TDestTableCreator creator(DestDBFactory());
    for (int row = 0; row < View().RowCount(); ++row) {
        // The source's name without its file extension is tried as is, then as the destination
        // database would normalize a table name. Example: "orders.csv" pairs with "orders" when
        // the list has it, else with the normalized name, else with the to-be-created entry.
        const QString name = FileNameWithoutExt(View().SourceName(row));
        int index = IndexOfName(list, name);
        if (index < 0)
            index = IndexOfName(list, creator.Creator().NormalizeTableName(name));
        View().SetDestName(row, index < 0 ? TItemMapItem::ToBeCreated : list.at(index));
        // Every row is included, whatever its earlier state.
        View().SetIncluded(row, true);
    }
}

void TNToNItemMapController::MakeCurrent(int row) {
    // The source set selects by the index of the name, and the destination set selects by the name
    // itself.
    SourceSet().SelectItem(SourceSet().IndexOfItem(View().SourceName(row)));
    DestSet().SelectItem(View().DestName(row));
}

void TNToNItemMapController::MapAllRows(bool onlyMissing) {
    TTableItemMapDestColumnOptions &columns = DestColumns();
    for (int row = 0; row < View().RowCount(); ++row) {
        if (!HasDestTable(row))
            continue;
        const QString source = View().SourceName(row);
        // When only missing maps are wanted, a row with any stored map text keeps it.
        if (onlyMissing && !columns.FieldsMaps().Values(source).isEmpty())
            continue;
        try {
            StoreAutoMap(row);
        } catch (const std::exception &e) {
            // The pair stays without a map, which the page's check names.
            TLog::Global().Error(QStringLiteral("Map fields of ") + source + QStringLiteral(": ") +
                                 ExceptionMessage(e));
        }
    }
}

void TNToNItemMapController::DestChosen(int row) {
    // Only the user's choices arrive here. A newly chosen existing table replaces the stored map
    // with the automatic one, while the to-be-created entry or no choice leaves the map as it is.
    if (!HasDestTable(row))
        return;
    try {
        StoreAutoMap(row);
    } catch (const std::exception &e) {
        View().ShowFault(row, ExceptionMessage(e));
    }
}

void TNToNItemMapController::StoreAutoMap(int row) {
    // The pair is made current first so the automatic map is built over this row's tables; it is
    // stored under the source name, replacing any earlier map.
    MakeCurrent(row);
    DestColumns().SetFieldsMap(View().SourceName(row), m_mapper->AutoMap());
}

void TNToNItemMapController::SourceChanged() {
    // Sets rows, list, pairs and then maps, each step reading what the one before set; every
    // stored map is replaced.
    View().FillSources(SourceSet().ChoiceOptions().ItemNames());
    View().SetDestList(DestList());
    AssignDestinations();
    MapAllRows(false);
}

void TNToNItemMapController::DestChanged() {
    // The rows stay; they are offered the new tables, each row is paired again and its map is
    // rebuilt.
    View().SetDestList(DestList());
    AssignDestinations();
    MapAllRows(false);
}

void TNToNItemMapController::AfterConvert() {
    TSchemaContainOptions &contain = DestSet().ContainOptions();
    // Reads the schema's table names again, so tables a run created are found.
    contain.RefreshTableNames();
    const TDestTableCreator creator(DestDBFactory());
    for (int row = 0; row < View().RowCount(); ++row) {
        if (!View().Included(row) || !TDestTableOptions::IsToBeCreated(View().DestName(row)))
            continue;
        const TItemMapItem item{true, View().SourceName(row), View().DestName(row)};
        // Takes the name the run used for the row's new table; it is looked up as is and then
        // normalized.
        const QString name = TNItemDestSetOptions::TableNameOf(MapOptions().DestNameOf(item));
        int index = IndexOfName(contain.TableNames(), name);
        if (index < 0)
            index = IndexOfName(contain.TableNames(), creator.Creator().NormalizeTableName(name));
        // The view's list is not refreshed here, so SetDestName adds the found table before the
        // to-be-created entry. No map is stored for the new pair.
        if (index >= 0)
            View().SetDestName(row, contain.TableNames().at(index));
    }
    // The session keeps the new destinations.
    DoSaveSessionOptions();
}

bool TNToNItemMapController::PrepareFields(int row) {
    if (!HasDestTable(row)) {
        View().ShowFault(row, QStringLiteral("You need choice a destination item before config fields."));
        return false;
    }
    View().SelectRow(row);
    // If pointing the sets at the pair throws, the message is shown on the row and the dialog is
    // not prepared.
    try {
        MakeCurrent(row);
    } catch (const std::exception &e) {
        View().ShowFault(row, ExceptionMessage(e));
        return false;
    }
    m_mapper->Prepare(DestColumns().FieldsMaps().Values(View().SourceName(row)));
    return true;
}

void TNToNItemMapController::EditFields(int row) {
    if (!PrepareFields(row))
        return;
    QString map;
    // The dialog opens over the grid's window; on Cancel the stored map stays.
    if (m_mapper->Edit(CastUIPackage<TItemMapUIPackage>(UIPackage()).grdTables->window(), map))
        DestColumns().SetFieldsMap(View().SourceName(row), map);
}

void TNToNItemMapController::ShowSourceData(int row) {
    const auto &showData = WizardHooks().ShowData;
    if (!showData)
        return;
    // The hook gets the window, the source database and a query for all rows of the row's table in
    // the chosen schema.
    showData(CastUIPackage<TItemMapUIPackage>(UIPackage()).grdTables->window(), SourceDBFactory(),
             SourceDictionary().GetSelectAllSQL(SourceSet().ChosenSchema(), View().SourceName(row)));
}

void TNToNItemMapController::DoLoadSessionOptions() {
    const QList<TItemMapItem> &items = MapOptions().Items();
    // The list is set before the rows so that every new box offers the tables.
    View().SetDestList(DestList());
    // Rows come from the stored items only when nothing has filled the grid yet.
    if (View().RowCount() == 0) {
        QStringList names;
        for (const TItemMapItem &item : items)
            names << item.SourceName;
        View().FillSources(names);
    }
    const QStringList &tables = DestSet().ContainOptions().TableNames();
    for (int row = 0; row < View().RowCount(); ++row) {
        const QString source = View().SourceName(row);
        const auto entry = std::find_if(items.cbegin(), items.cend(), [&source](const TItemMapItem &item) {
            return item.SourceName == source;
        });
        // A source that the stored items do not name is left out.
        if (entry == items.cend()) {
            View().SetIncluded(row, false);
            continue;
        }
        View().SetIncluded(row, entry->Selected);
        // Example: a stored to-be-created entry for "orders" becomes "orders" when the schema has
        // that table. A stored "old_items" that the schema lacks becomes the to-be-created entry.
        QString dest = entry->DestName;
        // A table created by an earlier run is the destination now; a table gone is to be created.
        if (entry->IsToBeCreated() && IndexOfName(tables, source) >= 0)
            dest = tables.at(IndexOfName(tables, source));
        else if (IndexOfName(tables, dest) < 0)
            dest = TItemMapItem::ToBeCreated;
        View().SetDestName(row, dest);
    }
    // Stored maps are kept; only pairs with an existing table and no map get the automatic one.
    MapAllRows(true);
}

void TNToNItemMapController::DoSaveSessionOptions() {
    QList<TItemMapItem> items;
    // Builds one item per row in grid order, excluded rows included with their flag, and replaces
    // the stored list.
    for (int row = 0; row < View().RowCount(); ++row)
        items.append({View().Included(row), View().SourceName(row), View().DestName(row)});
    MapOptions().Items() = items;
}

bool TNToNItemMapController::CheckOptions() {
    const TNameValueList &maps = DestColumns().FieldsMaps();
    for (int row = 0; row < View().RowCount(); ++row) {
        // Rows that are left out or still to be created need no map.
        if (!View().Included(row) || !HasDestTable(row))
            continue;
        const QString source = View().SourceName(row);
        const QString table =
            QStringLiteral("please config table #") + RowText(row) + QLatin1Char(' ') + source;
        const QString stored = maps.Values(source);
        // Example: row 0 with source "orders" and no map shows "please config table #1 orders
        // fields".
        if (stored.isEmpty()) {
            View().ShowFault(row, table + QStringLiteral(" fields"));
            return false;
        }
        const QList<TFieldMapEntry> entries = TFieldsMapStringTranslator::Parse(stored);
        for (int i = 0; i < entries.size(); ++i) {
            const TFieldMapEntry &entry = entries.at(i);
            // Each included entry needs both a source and a destination field. The first that
            // lacks one is named by its 1-based number and its source name.
            if (entry.Included && (entry.SourceName.isEmpty() || entry.DestName.isEmpty())) {
                View().ShowFault(row, table + QStringLiteral(" field #") + RowText(i) + QLatin1Char(' ') +
                                          entry.SourceName);
                return false;
            }
        }
    }
    return true;
}

} // namespace tessaline
