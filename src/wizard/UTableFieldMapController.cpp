/*
 * Builds and keeps the grid that maps a source's columns to a destination table's fields, with the
 * controller that fills it, maps it automatically, checks it and stores it in the session. Rows
 * are always made first by FillSourceColumns; ReadDestFields then gives every row its field and
 * format choices; AutoMap or SetRow then sets the values. Every change made by code runs with the
 * grid or cell boxes blocked, so only the user's edits reach DoChange. m_mappedTable records the
 * "schema.table" the rows were built for, and DestChanged compares against it to decide whether to
 * rebuild.
 */
#include "wizard/UTableFieldMapController.h"

#include "base/UException.h"
#include "engine/UTableStruct.h"
#include "log/UInteraction.h"
#include "session/UDBSubOptions.h"
#include "session/UNToNItemMapOptions.h"
#include "session/UTableDestOptions.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QTableWidget>

namespace tessaline {

namespace {

//! The name a source column may have in a destination that allows fewer characters.
QString PlainName(QString name) {
    // Each of the four characters becomes "_", so "order.id" or "dir/name" gives "order_id" or
    // "dir_name".
    for (const QChar c : {QLatin1Char('.'), QLatin1Char(':'), QLatin1Char('\\'), QLatin1Char('/')})
        name.replace(c, QLatin1Char('_'));
    return name;
}

//! The destination table a map belongs to.
QString MappedTableOf(const TTableDestOptions &dest) {
    // For schema "dbo" and table "orders" the result is "dbo.orders"; an empty schema still gives
    // a leading ".".
    return dest.Schema() + QLatin1Char('.') + dest.TableName();
}

} // namespace

int IndexOfName(const QStringList &names, const QString &name) {
    // Linear and case-insensitive; the first match wins, so with {"ID", "Name"} the name "name"
    // gives 1.
    for (int i = 0; i < names.size(); ++i) {
        if (names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QTableWidgetItem *NewIncludeItem() {
    auto *include = new QTableWidgetItem;
    // No ItemIsEditable flag: the cell holds only the check box and its text cannot be typed over.
    include->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    // New rows start included, so a freshly filled grid converts every column until the user
    // clears some.
    include->setCheckState(Qt::Checked);
    return include;
}

QTableWidgetItem *NewFixedItem(const QString &text) {
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

void TFieldMapUIPackage::Bind(QWidget *owner) {
    // Only this control may be missing, which is why the view tests cbMapColumns for null before
    // each use.
    cbMapColumns = FindControlOrNoneAs<QCheckBox>(owner, QStringLiteral("cbMapColumns"));
    grdFields = FindControlAs<QTableWidget>(owner, QStringLiteral("grdFields"));
    btnSelectAll = FindControlAs<QAbstractButton>(owner, QStringLiteral("btnSelectAll"));
    btnSelectNone = FindControlAs<QAbstractButton>(owner, QStringLiteral("btnSelectNone"));
}

// ---- view

TTableFieldMapView::TTableFieldMapView(TFieldMapUIPackage &package) : m_package(package) {
    QTableWidget *grid = m_package.grdFields;
    // The five headers follow TColumn's order, so the enum values address these columns directly.
    grid->setColumnCount(5);
    grid->setHorizontalHeaderLabels({QStringLiteral("Include"), QStringLiteral("File Column"),
                                     QStringLiteral("Table Field"), QStringLiteral("Date/Number Format"),
                                     QStringLiteral("NULLIF")});
    // NULLIF texts are kept as the session gives them, but this program does not offer them.
    grid->setColumnHidden(NullIfColumn, true);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->horizontalHeader()->setStretchLastSection(true);
    // Leaves 10 pixels beyond the text height for the combo boxes that sit in the field and format
    // cells.
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 10);
    // With no rows yet this only clears both lists, hides the format column and sets the 180-pixel
    // name widths.
    SetDestFields({}, {});
    SetEvent(m_package.btnSelectAll, &QAbstractButton::clicked, QStringLiteral("OnClick"), [this] {
        // SelectAll blocks the grid, so the check changes raise no itemChanged; the single
        // DoChange below reports them with the button as sender.
        SelectAll(true);
        DoChange(m_package.btnSelectAll);
    });
    SetEvent(m_package.btnSelectNone, &QAbstractButton::clicked, QStringLiteral("OnClick"), [this] {
        SelectAll(false);
        DoChange(m_package.btnSelectNone);
    });
    // Fires for the user ticking an include box; code changes to items run under QSignalBlocker
    // and never get here.
    SetEvent(grid, &QTableWidget::itemChanged, QStringLiteral("OnEdited"), [this] { CellEdited(); });
    WatchEvent(m_package.btnSelectAll, QStringLiteral("OnClick"));
    WatchEvent(m_package.btnSelectNone, QStringLiteral("OnClick"));
    WatchEvent(grid, QStringLiteral("OnEdited"));
    // Pages without the checkbox always map, so there is no toggle to watch.
    if (m_package.cbMapColumns) {
        SetEvent(m_package.cbMapColumns, &QCheckBox::toggled, QStringLiteral("OnClick"), [this] {
            ShowMapping();
            DoChange(m_package.cbMapColumns);
        });
        WatchEvent(m_package.cbMapColumns, QStringLiteral("OnClick"));
    }
    // Sets the first visibility from the checkbox, or shows everything when the page has none.
    ShowMapping();
}

void TTableFieldMapView::CellEdited() {
    DoChange(m_package.grdFields);
}

QComboBox *TTableFieldMapView::DestFieldBox(int row) const {
    return qobject_cast<QComboBox *>(m_package.grdFields->cellWidget(row, DestFieldColumn));
}

QComboBox *TTableFieldMapView::FormatBox(int row) const {
    return qobject_cast<QComboBox *>(m_package.grdFields->cellWidget(row, FormatColumn));
}

void TTableFieldMapView::FillSourceColumns(const QStringList &names) {
    QTableWidget *grid = m_package.grdFields;
    // Blocks itemChanged from the setItem calls below, so filling is not reported as a user edit.
    const QSignalBlocker blocker(grid);
    // Dropping to zero rows first deletes all old items and cell widgets instead of reusing rows
    // of the previous source.
    grid->setRowCount(0);
    grid->setRowCount(int(names.size()));
    for (int row = 0; row < names.size(); ++row) {
        grid->setItem(row, IncludeColumn, NewIncludeItem());
        grid->setItem(row, SourceColumn, NewFixedItem(names.at(row)));
        // Kept in the hidden column; AutoMap clears this text, while SetRow overwrites it with the
        // stored value.
        grid->setItem(row, NullIfColumn, new QTableWidgetItem(QStringLiteral("NULL")));

        auto *field = new QComboBox(grid);
        field->setObjectName(QStringLiteral("cbbTableField%1").arg(row));
        // The empty first entry means "no field" and is what index 0 selects when a name is not
        // found.
        field->addItem(QString());
        field->addItems(m_destFields);
        grid->setCellWidget(row, DestFieldColumn, field);
        // Filling and loading set the boxes with their signals blocked: what arrives is the user's.
        QObject::connect(field, &QComboBox::currentIndexChanged, field, [this, row] {
            if (EventsSuspended())
                return;
            // The suggested format is written before CellEdited, so the change is reported with
            // the format already in place.
            DestFieldChosen(row);
            CellEdited();
        });
        auto *format = new QComboBox(grid);
        format->setObjectName(QStringLiteral("cbbFormat%1").arg(row));
        // Editable, so the user may type a format that is not among the choices.
        format->setEditable(true);
        format->addItem(QString());
        format->addItems(m_formats);
        format->setCurrentIndex(0);
        grid->setCellWidget(row, FormatColumn, format);
        QObject::connect(format, &QComboBox::currentTextChanged, format, [this] {
            if (!EventsSuspended())
                CellEdited();
        });
    }
}

void TTableFieldMapView::SetDestFields(const QStringList &fields, const QStringList &formats) {
    // Stored so rows made later by FillSourceColumns get the same choices.
    m_destFields = fields;
    m_formats = formats;
    QTableWidget *grid = m_package.grdFields;
    for (int row = 0; row < RowCount(); ++row) {
        QComboBox *field = DestFieldBox(row);
        const QSignalBlocker fieldBlocker(field);
        const QString chosen = field->currentText();
        field->clear();
        field->addItem(QString());
        field->addItems(fields);
        // Keeps each row's choice when the new fields still have it; otherwise findText gives -1
        // and qMax falls back to the empty entry, e.g. "AMOUNT" missing from the new table leaves
        // the row blank.
        field->setCurrentIndex(qMax(0, field->findText(chosen)));
        QComboBox *format = FormatBox(row);
        const QSignalBlocker formatBlocker(format);
        const QString text = format->currentText();
        format->clear();
        format->addItem(QString());
        format->addItems(formats);
        // setEditText restores even a typed format that is not among the new choices.
        format->setEditText(text);
    }
    // Without format choices the format column gives its room to the two name columns.
    grid->setColumnHidden(FormatColumn, formats.isEmpty());
    grid->setColumnWidth(IncludeColumn, 55);
    // Without formats each name column is 180 pixels wide, with formats 125.
    const int nameWidth = formats.isEmpty() ? 180 : 125;
    grid->setColumnWidth(SourceColumn, nameWidth);
    grid->setColumnWidth(DestFieldColumn, nameWidth);
}

void TTableFieldMapView::SetDestField(int row, const QString &field) {
    QComboBox *box = DestFieldBox(row);
    const QSignalBlocker blocker(box);
    // An unknown or empty name selects index 0, the blank entry; the box is blocked so this is not
    // taken as the user's choice.
    box->setCurrentIndex(qMax(0, box->findText(field)));
}

void TTableFieldMapView::DestFieldChosen(int row) {
    const QString field = DestFieldBox(row)->currentText();
    QComboBox *format = FormatBox(row);
    const QSignalBlocker blocker(format);
    // An empty field or no suggester clears the format; otherwise the suggester's text for that
    // field and row is shown.
    format->setEditText(field.isEmpty() || !m_suggester ? QString() : m_suggester(field, row));
}

void TTableFieldMapView::AutoMap() {
    const int rows = RowCount();
    // With no fields to offer or no rows there is nothing to match, and the rows keep their
    // values.
    if (m_destFields.isEmpty() || rows == 0)
        return;
    // The position fallback applies only when the counts match: with three columns and three
    // fields, row 1 named "Qty" with no name match takes m_destFields[1].
    const bool samePositions = m_destFields.size() == rows;
    QTableWidget *grid = m_package.grdFields;
    // Together with the blockers inside SetDestField and DestFieldChosen, this keeps the whole
    // automatic map from raising edit events.
    const QSignalBlocker blocker(grid);
    for (int row = 0; row < rows; ++row) {
        const QString name = grid->item(row, SourceColumn)->text().trimmed();
        int index = IndexOfName(m_destFields, name);
        // The second try matches "order.id" to a field "order_id".
        if (index < 0)
            index = IndexOfName(m_destFields, PlainName(name));
        if (index < 0 && samePositions)
            index = row;
        SetDestField(row, index < 0 ? QString() : m_destFields.at(index));
        // Every auto-mapped row loses the "NULL" default set by FillSourceColumns.
        grid->item(row, NullIfColumn)->setText(QString());
        DestFieldChosen(row);
    }
}

void TTableFieldMapView::SelectAll(bool included) {
    QTableWidget *grid = m_package.grdFields;
    const QSignalBlocker blocker(grid);
    // Callers report the change themselves after this, so the grid is blocked here.
    for (int row = 0; row < RowCount(); ++row)
        grid->item(row, IncludeColumn)->setCheckState(included ? Qt::Checked : Qt::Unchecked);
}

bool TTableFieldMapView::MapColumns() const {
    // A page without the checkbox always maps columns.
    return !m_package.cbMapColumns || m_package.cbMapColumns->isChecked();
}

void TTableFieldMapView::SetMapColumns(bool on) {
    if (m_package.cbMapColumns)
        m_package.cbMapColumns->setChecked(on);
    // Called directly because setChecked emits toggled only when the state changes, and not at all
    // without a checkbox.
    ShowMapping();
}

void TTableFieldMapView::ShowMapping() {
    const bool on = MapColumns();
    for (QWidget *control :
         {static_cast<QWidget *>(m_package.grdFields), static_cast<QWidget *>(m_package.btnSelectAll),
          static_cast<QWidget *>(m_package.btnSelectNone)})
        control->setVisible(on);
}

int TTableFieldMapView::RowCount() const {
    return m_package.grdFields->rowCount();
}

TFieldMapRow TTableFieldMapView::Row(int row) const {
    const QTableWidget *grid = m_package.grdFields;
    // The format is trimmed, so a typed " yyyy-mm-dd " is stored without its spaces.
    return {grid->item(row, IncludeColumn)->checkState() == Qt::Checked,
            grid->item(row, SourceColumn)->text(), DestFieldBox(row)->currentText(),
            FormatBox(row)->currentText().trimmed(), grid->item(row, NullIfColumn)->text()};
}

void TTableFieldMapView::SetRow(int row, const TFieldMapRow &values) {
    QTableWidget *grid = m_package.grdFields;
    // The blocker covers the include box and the NULLIF text; the field and format boxes are
    // blocked separately.
    const QSignalBlocker blocker(grid);
    grid->item(row, IncludeColumn)->setCheckState(values.Included ? Qt::Checked : Qt::Unchecked);
    SetDestField(row, values.DestField);
    QComboBox *format = FormatBox(row);
    const QSignalBlocker formatBlocker(format);
    format->setEditText(values.Format);
    grid->item(row, NullIfColumn)->setText(values.NullIf);
}

void TTableFieldMapView::SelectRow(int row) {
    m_package.grdFields->selectRow(row);
}

bool TTableFieldMapView::Validate() {
    // With mapping off the grid is hidden and none of its checks apply.
    if (!MapColumns())
        return true;
    QTableWidget *grid = m_package.grdFields;
    QList<int> included;
    for (int row = 0; row < RowCount(); ++row) {
        if (Row(row).Included)
            included.append(row);
    }
    if (included.isEmpty()) {
        ShowControlFault(grid, QStringLiteral("please select table fields."));
        return false;
    }
    // Field numbers in the message are 1-based: an unmapped grid row 0 is reported as "field #1".
    for (int row : std::as_const(included)) {
        if (Row(row).DestField.isEmpty()) {
            SelectRow(row);
            ShowControlFault(grid, QStringLiteral("please config field #") + QString::number(row + 1));
            return false;
        }
    }
    // Exact, case-sensitive comparison over every pair of included rows; with included rows 0, 2
    // and 5 where rows 0 and 5 both map "ID", row 5 is selected and reported against field #1 as
    // #6.
    for (int later = 0; later < included.size(); ++later) {
        for (int earlier = 0; earlier < later; ++earlier) {
            if (Row(included.at(later)).DestField == Row(included.at(earlier)).DestField) {
                SelectRow(included.at(later));
                ShowControlFault(grid, QStringLiteral("field #") + QString::number(included.at(later) + 1) +
                                           QStringLiteral(" should not same as field #") +
                                           QString::number(included.at(earlier) + 1) +
                                           QStringLiteral(" please change it."));
                return false;
            }
        }
    }
    return true;
}

// ---- controller

void TTableFieldMapController::InitUI() {
    auto view = std::make_unique<TTableFieldMapView>(CastUIPackage<TFieldMapUIPackage>(UIPackage()));
    // Returns an empty suggestion until the controller has both source and destination options;
    // otherwise the destination's matcher reads the source's sample rows.
    view->SetFormatSuggester([this](const QString &field, int row) {
        const TSourceOptions *source = SourceOptions();
        if (!source || !DestOptions())
            return QString();
        return DestOptions()->DateFormatMatcher().GetSuggestedFormat(field, row, source->SampleRows());
    });
    SetView(std::move(view));
}

TTableFieldMapView &TTableFieldMapController::View() const {
    // The static_cast holds because InitUI always installs a TTableFieldMapView.
    return static_cast<TTableFieldMapView &>(*TDataConvertController::View());
}

TTableDestOptions &TTableFieldMapController::TableDest() const {
    return CastOptions<TTableDestOptions>(DestOptions());
}

QStringList TTableFieldMapController::SourceColumns() const {
    const TSourceOptions *source = SourceOptions();
    if (!source)
        return {};
    // Column names are empty when the source has not been read, and the session's selected names
    // are used instead.
    if (!source->ColumnNames().isEmpty())
        return source->ColumnNames();
    return source->SelectedColumnNames();
}

void TTableFieldMapController::ReadDestFields() {
    TTableDestOptions &dest = TableDest();
    try {
        dest.ReadStruct();
    } catch (const std::exception &e) {
        Interaction().ShowError(ExceptionMessage(e));
        View().SetDestFields({}, {});
        return;
    }
    View().SetDestFields(dest.DBTableStruct().AllFieldNames(), dest.DateFormatMatcher().GetFormatChoices());
}

void TTableFieldMapController::SourceChanged() {
    // Only the rows are rebuilt; the destination's field choices stay as last read.
    View().FillSourceColumns(SourceColumns());
    View().AutoMap();
}

void TTableFieldMapController::DestChanged() {
    // A new load type or update key leaves the map as the user made it.
    const QString table = MappedTableOf(TableDest());
    // m_mappedTable starts empty and RowCount is 0 before the first fill, so the first call always
    // builds the map.
    if (table == m_mappedTable && View().RowCount() > 0)
        return;
    m_mappedTable = table;
    View().FillSourceColumns(SourceColumns());
    // Fields are read after the rows exist, so SetDestFields fills the new rows' boxes.
    ReadDestFields();
    View().AutoMap();
}

void TTableFieldMapController::ShowMap(const QList<TFieldMapEntry> &entries) {
    // Recorded first, so a later DestChanged for the same table keeps the map shown here.
    m_mappedTable = MappedTableOf(TableDest());
    const QStringList columns = SourceColumns();
    View().FillSourceColumns(columns);
    ReadDestFields();
    if (entries.isEmpty()) {
        View().AutoMap();
        return;
    }
    // Entries are matched to columns by name without regard to case, first match first; with
    // entries for "A" and "C" and columns A, B, C, row B is excluded and has no field.
    for (int row = 0; row < columns.size(); ++row) {
        TFieldMapRow values;
        values.SourceColumn = columns.at(row);
        values.Included = false;
        for (const TFieldMapEntry &entry : entries) {
            if (entry.SourceName.compare(columns.at(row), Qt::CaseInsensitive) == 0) {
                // Entries carry no NULLIF text, so each matched row's NULLIF is cleared.
                values = {entry.Included, entry.SourceName, entry.DestName, entry.DateFormat, QString()};
                break;
            }
        }
        View().SetRow(row, values);
    }
}

QList<TFieldMapEntry> TTableFieldMapController::MapEntries() const {
    QList<TFieldMapEntry> entries;
    for (int row = 0; row < View().RowCount(); ++row) {
        const TFieldMapRow values = View().Row(row);
        TFieldMapEntry entry;
        entry.Included = values.Included;
        entry.SourceName = values.SourceColumn;
        // Only included rows keep their field and format, so an excluded row cannot leave a stale
        // mapping.
        if (values.Included) {
            entry.DestName = values.DestField;
            entry.DateFormat = values.Format;
        }
        entries.append(entry);
    }
    return entries;
}

void TTableFieldMapController::DoSaveSessionOptions() {
    // Assumes the controller has source options; the dereference is unchecked.
    TSourceOptions &source = *SourceOptions();
    TTableDestOptions &dest = TableDest();
    const bool mapping = View().MapColumns();
    source.SetMapColumns(mapping);
    // The flag is saved even when off; the destination columns and source selections then stay as
    // they were.
    if (!mapping)
        return;
    QList<int> positions;
    QStringList names;
    // The destination columns are rebuilt in row order, so the n-th column belongs to the n-th
    // included row, and positions holds those 0-based grid rows.
    dest.ClearColumns();
    for (int row = 0; row < View().RowCount(); ++row) {
        const TFieldMapRow values = View().Row(row);
        if (!values.Included)
            continue;
        positions.append(row);
        names.append(values.SourceColumn);
        dest.AddColumn({values.DestField, values.Format, values.NullIf});
    }
    source.SetSelectedColumns(positions);
    source.SetSelectedColumnNames(names);
}

void TTableFieldMapController::DoLoadSessionOptions() {
    TSourceOptions &source = *SourceOptions();
    if (source.ColumnNames().isEmpty()) {
        // A loaded session names only the columns it converts; the rows excluded come from the source.
        try {
            source.RefreshSample();
        } catch (const std::exception &) {
            // A source that cannot be read now shows the columns the session names.
        }
    }
    TTableDestOptions &dest = TableDest();
    // Without the checkbox mapping is forced on, whatever the session says.
    View().SetMapColumns(source.MapColumns() || !CastUIPackage<TFieldMapUIPackage>(UIPackage()).cbMapColumns);
    if (!View().MapColumns())
        return;
    const QStringList columns = SourceColumns();
    // The stored fields belong to the included rows in order; reading the structure must not lose them.
    QList<TFieldMapRow> stored;
    // Each stored column becomes an included row with no source name yet; the loop below pairs
    // them with rows.
    for (int i = 0; i < dest.ColumnCount(); ++i)
        stored.append(
            {true, QString(), dest.ColumnName(i), dest.ColumnDateFormat(i), dest.ColumnNullText(i)});
    View().FillSourceColumns(columns);
    ReadDestFields();
    // Recorded so the first DestChanged for this same table keeps the loaded map.
    m_mappedTable = MappedTableOf(dest);
    const QStringList &selected = source.SelectedColumnNames();
    int next = 0;
    for (int row = 0; row < columns.size(); ++row) {
        TFieldMapRow values;
        values.SourceColumn = columns.at(row);
        // With selected A and C, stored X and Y and columns A, B, C: A gets X, B is excluded and C
        // gets Y. With no selected names every row takes the next stored column, and rows beyond
        // them stay included with no field.
        if (!selected.isEmpty() && IndexOfName(selected, columns.at(row)) < 0) {
            values.Included = false;
        } else if (next < stored.size()) {
            const TFieldMapRow &field = stored.at(next++);
            values.DestField = field.DestField;
            values.Format = field.Format;
            values.NullIf = field.NullIf;
        }
        View().SetRow(row, values);
    }
}

bool TTableFieldMapController::CheckOptions() {
    const TTableDestOptions &dest = TableDest();
    const QString key = dest.UpdateKey();
    // A key left behind by an earlier Update choice does not bind an Append or a Replace.
    const bool keyed =
        dest.LoadType() == TDestTableOptions::Update || dest.LoadType() == TDestTableOptions::Upsert;
    // The key binds only Update and Upsert loads with mapping on.
    if (!keyed || key.isEmpty() || !View().MapColumns())
        return true;
    for (int row = 0; row < View().RowCount(); ++row) {
        const TFieldMapRow values = View().Row(row);
        // The key must be mapped by an included row; the field name is compared without regard to
        // case.
        if (values.Included && values.DestField.compare(key, Qt::CaseInsensitive) == 0)
            return true;
    }
    // The fault is shown on the grid, since that is where the key has to be mapped.
    ShowControlFault(CastUIPackage<TFieldMapUIPackage>(UIPackage()).grdFields,
                     QStringLiteral("Please check Update Key: ") + key);
    return false;
}

} // namespace tessaline
