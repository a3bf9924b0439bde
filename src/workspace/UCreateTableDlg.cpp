/*
 * Lets the user design a new table in two grids, one for columns and one for indexes, check it and
 * create it through a table creator. The creator must be set with SetTableCreator before any
 * filling, validation or SQL view, since those read its type list, name rules and limits. The
 * grids are filled from a table description or a field list. They are read back into a temporary
 * TTableInfo that is lent to the creator only while it builds or runs statements. OK closes the
 * dialog only once creation succeeds, and ExecuteCreateDestTable wires all of this up and returns
 * the new table's name.
 */
#include "workspace/UCreateTableDlg.h"

#include "base/UException.h"
#include "base/UStrUtils.h"
#include "db/UDBDictionary.h"
#include "db/UDBObjectFactory.h"
#include "log/UInteraction.h"
#include "schema/UDestTableCreator.h"
#include "schema/UTableCreator.h"
#include "ui_UCreateTableDlg.h"
#include "workspace/USqlMessageForm.h"

#include <QComboBox>
#include <QMenu>
#include <QRegularExpression>
#include <QStyledItemDelegate>
#include <Qsci/qsciscintilla.h>

namespace tessaline {

namespace {

// Positions of the grids' columns.
enum ColumnsColumn { ccName, ccType, ccDefault, ccNotNull, ccPrimaryKey, ccAutoIncrement };
enum IndexesColumn { icName, icColumns, icKind };

// Index kinds as stored in a table description and shown in the kind column; any other text read
// in is treated as NON_UNIQUE.
const QString Unique = QStringLiteral("UNIQUE");
const QString NonUnique = QStringLiteral("NON_UNIQUE");
// First entry of the field type mode box. Choosing it puts back the type each column had when it
// was added.
const QString AutoDetect = QStringLiteral("Auto Detect");

// Flags in a TTableInfo are text: true is "-1" and false is "0".
QString BoolText(bool value) {
    return value ? QStringLiteral("-1") : QStringLiteral("0");
}

//! A drop-down editor over a fixed list of choices, with or without free text.
class TChoiceDelegate : public QStyledItemDelegate {
public:
    // editable lets the combo box take text that is not among Choices. The column type editor
    // allows this; the index kind editor does not.
    TChoiceDelegate(bool editable, QObject *parent) : QStyledItemDelegate(parent), m_editable(editable) {}

    // Read each time an editor is opened, so a change affects only editors created afterwards.
    QStringList Choices;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override {
        auto *editor = new QComboBox(parent);
        editor->setEditable(m_editable);
        editor->addItems(Choices);
        return editor;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override {
        // An editable box shows the cell's text even when it is not one of the choices; a
        // non-editable one selects the matching choice if there is one.
        static_cast<QComboBox *>(editor)->setCurrentText(index.data(Qt::EditRole).toString());
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override {
        model->setData(index, static_cast<QComboBox *>(editor)->currentText(), Qt::EditRole);
    }

private:
    bool m_editable;
};

} // namespace

TCreateTableDlg::TCreateTableDlg(QWidget *parent)
    : QDialog(parent), ui(new Ui::TCreateTableDlg), m_fieldList(TNameCase::Insensitive) {
    ui->setupUi(this);
    SetupSqlView(ui->synSql);
    // The type choices stay empty until SetTableCreator copies in the creator's type list.
    auto *types = new TChoiceDelegate(true, this);
    ui->grdColumns->setItemDelegateForColumn(ccType, types);
    auto *kinds = new TChoiceDelegate(false, this);
    kinds->Choices = {Unique, NonUnique};
    ui->grdIndexes->setItemDelegateForColumn(icKind, kinds);
    for (QTableWidget *grid : {ui->grdColumns, ui->grdIndexes})
        grid->horizontalHeader()->setStretchLastSection(true);
    ui->grdColumns->setColumnWidth(ccName, 150);
    ui->grdColumns->setColumnWidth(ccType, 140);
    ui->grdIndexes->setColumnWidth(icName, 180);
    ui->grdIndexes->setColumnWidth(icColumns, 240);

    auto *views = new QMenu(ui->btnChangeView);
    views->addAction(tr("View SQL"), this, &TCreateTableDlg::ShowSql);
    views->addAction(tr("View Form"), this, &TCreateTableDlg::ShowForm);
    ui->btnChangeView->setMenu(views);
    // A plain click toggles between the form and the SQL; the button's menu picks one of them
    // directly.
    connect(ui->btnChangeView, &QToolButton::clicked, this, [this] {
        if (ui->pnlSql->isVisible())
            ShowForm();
        else
            ShowSql();
    });
    connect(ui->btnOK, &QPushButton::clicked, this, &TCreateTableDlg::accept);
    connect(ui->btnCancel, &QPushButton::clicked, this, &TCreateTableDlg::reject);
    connect(ui->btnInsertColumn, &QToolButton::clicked, this, [this] { InsertRow(ui->grdColumns); });
    connect(ui->btnInsertIndex, &QToolButton::clicked, this, [this] { InsertRow(ui->grdIndexes); });
    connect(ui->btnDeleteColumn, &QToolButton::clicked, this,
            [this] { DeleteRow(ui->grdColumns, QStringLiteral("COLUMN")); });
    connect(ui->btnDeleteIndex, &QToolButton::clicked, this,
            [this] { DeleteRow(ui->grdIndexes, QStringLiteral("INDEX")); });
    connect(ui->cbbFieldTypeMode, &QComboBox::currentIndexChanged, this,
            &TCreateTableDlg::FieldTypeModeChanged);
    // Every cell edit passes through ColumnChanged, but only unchecking Not Null has an effect
    // there.
    connect(ui->grdColumns, &QTableWidget::cellChanged, this, &TCreateTableDlg::ColumnChanged);
}

TCreateTableDlg::~TCreateTableDlg() {
    delete ui;
}

void TCreateTableDlg::SetViewMode() {
    // View mode only hides the row buttons and makes OK close without validating or creating.
    m_viewMode = true;
    for (QWidget *button : {ui->btnInsertColumn, ui->btnDeleteColumn, ui->btnInsertIndex, ui->btnDeleteIndex})
        button->hide();
}

void TCreateTableDlg::SetTableCreator(TTableCreator *creator) {
    m_creator = creator;
    // The type column's delegate is the TChoiceDelegate made in the constructor, and it now offers
    // the creator's types.
    static_cast<TChoiceDelegate *>(ui->grdColumns->itemDelegateForColumn(ccType))->Choices =
        creator->TypeList;
    // Columns and the indexes page that the creator cannot handle are hidden rather than removed,
    // so the column positions in ColumnsColumn stay valid.
    ui->grdColumns->setColumnHidden(ccAutoIncrement, !creator->SupportsAutoIncrement());
    ui->grdColumns->setColumnHidden(ccDefault, !creator->SupportsDefaultValue());
    ui->grdColumns->setColumnHidden(ccNotNull, !creator->SupportsNotNull());
    ui->pcTable->setTabVisible(ui->pcTable->indexOf(ui->tsIndexes), creator->SupportsIndexes());
    // Blocks currentIndexChanged while the box is rebuilt, so FieldTypeModeChanged does not
    // overwrite the column types. Auto Detect always ends up first, at index 0.
    const QSignalBlocker quiet(ui->cbbFieldTypeMode);
    ui->cbbFieldTypeMode->clear();
    ui->cbbFieldTypeMode->addItem(AutoDetect);
    ui->cbbFieldTypeMode->addItems(creator->FieldTypeModes);
}

void TCreateTableDlg::SetDictionary(TDBDictionary *dictionary) {
    const bool schemas = dictionary->SupportsSchemas();
    ui->lblSchema->setVisible(schemas);
    ui->cbbSchema->setVisible(schemas);
    ui->cbbSchema->clear();
    // Without schema support the box stays hidden and empty, so GridTableInfo later passes an
    // empty schema name.
    if (!schemas)
        return;
    ui->cbbSchema->addItems(dictionary->GetSchemas());
    // The dictionary's current schema wins, then its default. A name not in the list leaves the
    // selection unchanged.
    SelectSchema(dictionary->CurrentSchema().isEmpty() ? dictionary->GetDefaultSchema()
                                                       : dictionary->CurrentSchema());
}

void TCreateTableDlg::SelectSchema(const QString &name) {
    const int index = ui->cbbSchema->findText(name);
    if (index >= 0)
        ui->cbbSchema->setCurrentIndex(index);
}

void TCreateTableDlg::SetTableName(const QString &name) {
    // Without a creator the name is kept exactly as given.
    ui->edtTableName->setText(m_creator ? m_creator->NormalizeTableName(name) : name);
}

QString TCreateTableDlg::TableName() const {
    return ui->edtTableName->text().trimmed();
}

void TCreateTableDlg::ClearGrids() {
    ui->grdColumns->setRowCount(0);
    ui->grdIndexes->setRowCount(0);
    // Also forgets the detected types, so Auto Detect afterwards knows only the columns added
    // since.
    m_detectedTypes.clear();
}

void TCreateTableDlg::FillFromTableInfo(const TTableInfo &tableInfo) {
    SelectSchema(tableInfo.SchemaName);
    SetTableName(tableInfo.TableName);
    ClearGrids();
    // A description without fields leaves the grids empty and skips its indexes and the type mode.
    if (tableInfo.FieldNames.isEmpty())
        return;
    for (const QString &field : tableInfo.FieldNames) {
        const QString type = tableInfo.FieldTypes.Values(field);
        // Each field's name is normalized by the creator and made unique among the rows, and a
        // field without a type gets the creator's default type. For example, two fields that both
        // normalize to ID become ID and ID_001.
        AddColumn(m_creator->NormalizeFieldName(field), type.isEmpty() ? m_creator->DefaultFieldType : type,
                  tableInfo.DefaultValues.Values(field), TextToBool(tableInfo.NotNulls.Values(field)),
                  TextToBool(tableInfo.PrimaryKeys.Values(field)),
                  TextToBool(tableInfo.Identities.Values(field)));
    }
    // Auto Detect is chosen after the rows are in, so it keeps the types just read, since that
    // mode restores exactly those.
    ui->cbbFieldTypeMode->setCurrentText(AutoDetect);
    for (const QString &index : tableInfo.IndexColumns.Names()) {
        // Any kind other than UNIQUE, an empty one included, becomes NON_UNIQUE.
        const QString kind = tableInfo.IndexKinds.Values(index) == Unique ? Unique : NonUnique;
        AddIndex(index, m_creator->ApplyNameCase(tableInfo.IndexColumns.Values(index)), kind);
    }
    // VisitPages ends with the columns page current.
    VisitPages();
}

void TCreateTableDlg::FillFromFieldList() {
    ClearGrids();
    if (m_fieldList.IsEmpty())
        return;
    for (int i = 0; i < m_fieldList.Count(); ++i) {
        // A line without a name part is used whole as the name. Its value part, if any, becomes
        // the type, and the creator's default type is used when it is empty.
        const QString name = m_fieldList.Name(i).isEmpty() ? m_fieldList.Line(i) : m_fieldList.Name(i);
        const QString type = m_fieldList.Value(i);
        AddColumn(m_creator->NormalizeFieldName(name), type.isEmpty() ? m_creator->DefaultFieldType : type,
                  QString(), false, false, false);
    }
    ui->cbbFieldTypeMode->setCurrentText(AutoDetect);
    VisitPages();
}

QString TCreateTableDlg::UniqueColumnName(const QString &name) const {
    QStringList used;
    for (int row = 0; row < ui->grdColumns->rowCount(); ++row)
        used.append(Cell(ui->grdColumns, row, ccName));
    // A name taken gets a three-digit counter; one that already ends in a counter counts on from it.
    static const QRegularExpression counted(QStringLiteral("^(.*)_(\\d{3})$"));
    QString result = name;
    // Loops until the name is free, comparing names exactly, case included.
    while (used.contains(result)) {
        const QRegularExpressionMatch match = counted.match(result);
        const QString base = match.hasMatch() ? match.captured(1) : result;
        const int counter = match.hasMatch() ? match.captured(2).toInt() + 1 : 1;
        // The base is cut to the creator's maximum length minus 4 so the underscore and three
        // digits still fit. For example, with NAME taken the result is NAME_001; if NAME_001 is
        // taken too, the match gives base NAME and counter 2, so NAME_002.
        result = base.left(m_creator->GetMaxFieldNameLength() - 4) + u'_' +
                 QStringLiteral("%1").arg(counter, 3, 10, QLatin1Char('0'));
    }
    return result;
}

void TCreateTableDlg::AddColumn(const QString &name, const QString &type, const QString &defaultValue,
                                bool notNull, bool primaryKey, bool autoIncrement) {
    // m_filling keeps ColumnChanged out while the row is built. Setting the Not Null check fires
    // cellChanged before the Primary Key and Auto Increment cells exist, and ColumnChanged would
    // reach for those missing items.
    m_filling = true;
    const QString unique = UniqueColumnName(name);
    const int row = ui->grdColumns->rowCount();
    ui->grdColumns->insertRow(row);
    ui->grdColumns->setItem(row, ccName, new QTableWidgetItem(unique));
    ui->grdColumns->setItem(row, ccType, new QTableWidgetItem(type));
    ui->grdColumns->setItem(row, ccDefault, new QTableWidgetItem(defaultValue));
    SetCheck(row, ccNotNull, notNull);
    SetCheck(row, ccPrimaryKey, primaryKey);
    SetCheck(row, ccAutoIncrement, autoIncrement);
    // The type is recorded under the name actually used, which is the key Auto Detect later looks
    // up.
    m_detectedTypes.insert(unique, type);
    m_filling = false;
}

void TCreateTableDlg::AddIndex(const QString &name, const QString &columns, const QString &kind) {
    const int row = ui->grdIndexes->rowCount();
    ui->grdIndexes->insertRow(row);
    ui->grdIndexes->setItem(row, icName, new QTableWidgetItem(name));
    ui->grdIndexes->setItem(row, icColumns, new QTableWidgetItem(columns));
    ui->grdIndexes->setItem(row, icKind, new QTableWidgetItem(kind));
}

void TCreateTableDlg::VisitPages() {
    // The indexes page, when visible, is made current once before the columns page is made current
    // again.
    if (ui->pcTable->isTabVisible(ui->pcTable->indexOf(ui->tsIndexes)))
        ui->pcTable->setCurrentWidget(ui->tsIndexes);
    ui->pcTable->setCurrentWidget(ui->tsColumns);
}

void TCreateTableDlg::SetCheck(int row, int column, bool checked) {
    auto *item = new QTableWidgetItem;
    // The cell holds no editable text; only its check box can change.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    ui->grdColumns->setItem(row, column, item);
}

bool TCreateTableDlg::Checked(int row, int column) const {
    const QTableWidgetItem *item = ui->grdColumns->item(row, column);
    // A missing cell counts as unchecked.
    return item && item->checkState() == Qt::Checked;
}

QString TCreateTableDlg::Cell(QTableWidget *grid, int row, int column) const {
    const QTableWidgetItem *item = grid->item(row, column);
    // Text is trimmed and a missing cell reads as empty, so a name or type of only spaces counts
    // as empty in Validate.
    return item ? item->text().trimmed() : QString();
}

void TCreateTableDlg::FieldTypeModeChanged(int index) {
    // Ignores a cleared box (index -1) and any change made while a row is being added.
    if (index < 0 || m_filling)
        return;
    const QString mode = ui->cbbFieldTypeMode->itemText(index);
    for (int row = 0; row < ui->grdColumns->rowCount(); ++row) {
        // Auto Detect looks the type up by the name now in the cell, so a renamed or newly
        // inserted column gets an empty type. Any other mode sets that one type on every row.
        const QString type =
            mode == AutoDetect ? m_detectedTypes.value(Cell(ui->grdColumns, row, ccName)) : mode;
        ui->grdColumns->setItem(row, ccType, new QTableWidgetItem(type));
    }
}

void TCreateTableDlg::ColumnChanged(int row, int column) {
    // Acts only when Not Null has just been unchecked outside of filling.
    if (m_filling || column != ccNotNull || Checked(row, ccNotNull))
        return;
    // A key or a counter column cannot take NULL, so it stops being one.
    ui->grdColumns->item(row, ccPrimaryKey)->setCheckState(Qt::Unchecked);
    ui->grdColumns->item(row, ccAutoIncrement)->setCheckState(Qt::Unchecked);
}

void TCreateTableDlg::InsertRow(QTableWidget *grid) {
    int current = grid->currentRow();
    // A current row at or past the end is treated as the last row.
    if (current >= grid->rowCount())
        current = grid->rowCount() - 1;
    // The new row goes just below the current one, or first when the grid is empty or no row is
    // current. For example, with three rows and row 1 current, the new row becomes row 2.
    const int row = grid->rowCount() > 0 && current >= 0 ? current + 1 : 0;
    grid->insertRow(row);
    if (grid == ui->grdColumns) {
        // Same guard as in AddColumn: the unchecked Not Null is set before the cells ColumnChanged
        // would touch exist.
        m_filling = true;
        for (int column : {ccName, ccType, ccDefault})
            grid->setItem(row, column, new QTableWidgetItem);
        for (int column : {ccNotNull, ccPrimaryKey, ccAutoIncrement})
            SetCheck(row, column, false);
        m_filling = false;
    } else {
        for (int column : {icName, icColumns})
            grid->setItem(row, column, new QTableWidgetItem);
        // A new index starts as NON_UNIQUE.
        grid->setItem(row, icKind, new QTableWidgetItem(NonUnique));
    }
    grid->setCurrentCell(row, 0);
}

void TCreateTableDlg::DeleteRow(QTableWidget *grid, const QString &what) {
    if (grid->rowCount() == 0)
        return;
    int current = grid->currentRow();
    if (current >= grid->rowCount())
        current = grid->rowCount() - 1;
    // With no row selected the user is asked to pick one, for example "Please select the COLUMN
    // you want to delete."
    if (current < 0) {
        Interaction().ShowMessage(QStringLiteral("Please select the ") + what +
                                  QStringLiteral(" you want to delete."));
        return;
    }
    grid->removeRow(current);
}

std::unique_ptr<TTableInfo> TCreateTableDlg::GridTableInfo() const {
    // Builds a fresh description from the grids as they stand, with each row's values keyed by its
    // trimmed name.
    auto info = std::make_unique<TTableInfo>();
    info->SchemaName = ui->cbbSchema->currentText();
    info->TableName = TableName();
    for (int row = 0; row < ui->grdColumns->rowCount(); ++row) {
        const QString name = Cell(ui->grdColumns, row, ccName);
        info->FieldNames.append(name);
        info->FieldTypes.SetValue(name, Cell(ui->grdColumns, row, ccType));
        info->NotNulls.SetValue(name, BoolText(Checked(row, ccNotNull)));
        info->PrimaryKeys.SetValue(name, BoolText(Checked(row, ccPrimaryKey)));
        info->Identities.SetValue(name, BoolText(Checked(row, ccAutoIncrement)));
        info->DefaultValues.SetValue(name, Cell(ui->grdColumns, row, ccDefault));
    }
    for (int row = 0; row < ui->grdIndexes->rowCount(); ++row) {
        const QString name = Cell(ui->grdIndexes, row, icName);
        info->IndexColumns.SetValue(name, Cell(ui->grdIndexes, row, icColumns));
        // The kind is normalized the same way as when reading, so only the exact text UNIQUE stays
        // unique.
        info->IndexKinds.SetValue(name, Cell(ui->grdIndexes, row, icKind) == Unique ? Unique : NonUnique);
    }
    return info;
}

void TCreateTableDlg::ShowSql() {
    // The button's caption names the view now on screen.
    ui->btnChangeView->setText(tr("View SQL"));
    const std::unique_ptr<TTableInfo> info = GridTableInfo();
    // The description lives only in this call. The creator holds it just while building the
    // statements and is cleared before the description is destroyed.
    m_creator->SetTableInfo(info.get());
    m_creator->BuildStatements();
    m_creator->SetTableInfo(nullptr);
    ui->synSql->setText(m_creator->GetFullSQL());
    ui->pnlDesign->hide();
    ui->pnlSql->show();
}

void TCreateTableDlg::ShowForm() {
    ui->btnChangeView->setText(tr("View Form"));
    ui->pnlSql->hide();
    ui->pnlDesign->show();
}

// Checks run in order: table name, at least one column, then each column row and each index row
// from the top. The first problem found is returned as a message, and its cell is made current and
// focused. An empty result means every check passed.
QString TCreateTableDlg::Validate() {
    const QString table = TableName();
    if (table.isEmpty()) {
        ui->edtTableName->setFocus();
        return QStringLiteral("Please input Table Name");
    }
    if (const QString message = m_creator->ValidateTableName(table); !message.isEmpty()) {
        ui->edtTableName->setFocus();
        return message;
    }
    QTableWidget *columns = ui->grdColumns;
    if (columns->rowCount() == 0) {
        ui->pcTable->setCurrentWidget(ui->tsColumns);
        columns->setFocus();
        return QStringLiteral("No Field, Please add");
    }
    const auto faultAt = [this](QTableWidget *grid, int row, int column, const QString &message) {
        ui->pcTable->setCurrentWidget(grid == ui->grdColumns ? ui->tsColumns : ui->tsIndexes);
        grid->setCurrentCell(row, column);
        grid->setFocus();
        return message;
    };
    for (int i = 0; i < columns->rowCount(); ++i) {
        const QString r = QString::number(i + 1);
        const QString name = Cell(columns, i, ccName);
        if (name.isEmpty())
            return faultAt(columns, i, ccName, QStringLiteral("Please input Field Name, Row: ") + r);
        if (const QString message = m_creator->ValidateFieldName(name); !message.isEmpty())
            return faultAt(columns, i, ccName, message + QStringLiteral(" Row: ") + r);
        const QString type = Cell(columns, i, ccType);
        if (type.isEmpty())
            return faultAt(columns, i, ccType, QStringLiteral("Please select Data Type, Row: ") + r);
        // A primary key on a type in the creator's LOB list is refused, with the type matched
        // ignoring case.
        if (Checked(i, ccPrimaryKey) && m_creator->LobTypes.contains(type, Qt::CaseInsensitive))
            return faultAt(columns, i, ccPrimaryKey,
                           QStringLiteral("can not set primary key to data type ") + type);
        // Each row is compared only with the rows above it, so a duplicate is reported at its
        // second occurrence. For example, rows 2 and 5 both named ID give "... at row 2 and row
        // 5".
        for (int j = 0; j < i; ++j)
            if (Cell(columns, j, ccName) == name)
                return faultAt(columns, i, ccName,
                               QStringLiteral("Duplicate column name \"") + name +
                                   QStringLiteral("\" at row ") + QString::number(j + 1) +
                                   QStringLiteral(" and row ") + r);
    }
    QTableWidget *indexes = ui->grdIndexes;
    for (int i = 0; i < indexes->rowCount(); ++i) {
        const QString r = QString::number(i + 1);
        const QString name = Cell(indexes, i, icName);
        if (name.isEmpty())
            return faultAt(indexes, i, icName, QStringLiteral("Please input Index Name, Row: ") + r);
        if (const QString message = m_creator->ValidateIndexName(name); !message.isEmpty())
            return faultAt(indexes, i, icName, message + QStringLiteral(" Row: ") + r);
        if (Cell(indexes, i, icColumns).isEmpty())
            return faultAt(indexes, i, icColumns, QStringLiteral("Please input Columns, Row: ") + r);
        for (int j = 0; j < i; ++j)
            if (Cell(indexes, j, icName) == name)
                return faultAt(indexes, i, icName,
                               QStringLiteral("Duplicate index name \"") + name +
                                   QStringLiteral("\" at row ") + QString::number(j + 1) +
                                   QStringLiteral(" and row ") + r);
    }
    return QString();
}

bool TCreateTableDlg::CreateTable() {
    const std::unique_ptr<TTableInfo> info = GridTableInfo();
    m_creator->SetTableInfo(info.get());
    bool created = false;
    QString failure;
    // Only std::exception is caught. Its message is kept to show with the SQL, and created stays
    // false.
    try {
        created = m_creator->CreateTableAndIndexes();
    } catch (const std::exception &e) {
        failure = ExceptionMessage(e);
    }
    // The creator drops the local description before the message form is shown.
    m_creator->SetTableInfo(nullptr);
    if (!m_messageForm)
        m_messageForm = std::make_unique<TSqlMessageForm>(this);
    m_messageForm->SetMessage(created ? tr("Table created.") : tr("Table create failed."));
    QString sql = m_creator->GetFullSQL();
    // The database's own words tell the user what to correct.
    if (!failure.isEmpty())
        sql += QStringLiteral("\r\n\r\n-- ") +
               failure.split(QRegularExpression(QStringLiteral("\r?\n"))).join(QStringLiteral("\r\n-- "));
    // Failure text is added as SQL comment lines. A two-line message adds a blank line, then each
    // of its lines prefixed with "-- ".
    m_messageForm->SetSql(sql);
    // Modal, so the result is returned only after the user closes the message form.
    m_messageForm->exec();
    return created;
}

void TCreateTableDlg::accept() {
    if (m_viewMode) {
        QDialog::accept();
        return;
    }
    // Cleared first so a failed validation or creation reports nothing created.
    m_created = false;
    if (const QString message = Validate(); !message.isEmpty()) {
        Interaction().ShowMessage(message);
        return;
    }
    // On failure the dialog stays open, so the user can correct the design and try again.
    m_created = CreateTable();
    if (m_created)
        QDialog::accept();
}

void TCreateTableDlg::reject() {
    m_created = false;
    QDialog::reject();
}

// True only when the dialog created a table. No schema is preselected, and with a null description
// the grids start empty.
bool ExecuteCreateTable(QWidget *parent, TDBObjectFactory *factory, const TTableInfo *description) {
    return !ExecuteCreateDestTable(parent, factory, QString(), description, TNameValueList()).isEmpty();
}

// Returns the created table's trimmed name, or an empty string when the user cancels or no
// creation succeeded.
QString ExecuteCreateDestTable(QWidget *parent, TDBObjectFactory *factory, const QString &schema,
                               const TTableInfo *description, const TNameValueList &columns) {
    TNewTableCreator newTable(factory);
    TCreateTableDlg dialog(parent);
    // The creator and the schemas must be in place before filling. Filling normalizes names with
    // the creator and selects the description's schema in the schema box.
    dialog.SetTableCreator(&newTable.Creator());
    dialog.SetDictionary(factory->GetDictionary());
    if (!schema.isEmpty())
        dialog.SelectSchema(schema);
    // A description takes precedence, and the column list is used only without one.
    if (description) {
        dialog.FillFromTableInfo(*description);
    } else {
        dialog.SetFieldList(columns);
        dialog.FillFromFieldList();
    }
    dialog.exec();
    return dialog.Created() ? dialog.TableName() : QString();
}

} // namespace tessaline
