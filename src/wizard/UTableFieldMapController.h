#pragma once

#include "wizard/UConvertControllers.h"
#include "wizard/UDataConvertView.h"
#include "wizard/UUIPackage.h"

#include <functional>

#include <QStringList>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QTableWidget;
class QTableWidgetItem;

namespace tessaline {

class TTableDestOptions;
struct TFieldMapEntry;

//! The column map: "grdFields", "btnSelectAll", "btnSelectNone" and, when the page has it, "cbMapColumns".
class TFieldMapUIPackage : public TPartUIPackage {
public:
    void Bind(QWidget *owner) override;

    QCheckBox *cbMapColumns = nullptr;
    QTableWidget *grdFields = nullptr;
    QAbstractButton *btnSelectAll = nullptr;
    QAbstractButton *btnSelectNone = nullptr;
};

//! Position of the name in the names without regard to case, -1 when absent.
int IndexOfName(const QStringList &names, const QString &name);
//! A grid cell of an include box, checked.
QTableWidgetItem *NewIncludeItem();
//! A grid cell the user selects but does not edit.
QTableWidgetItem *NewFixedItem(const QString &text);

//! One row of the column map.
struct TFieldMapRow {
    bool Included = true;
    QString SourceColumn;
    QString DestField;
    QString Format;
    QString NullIf;
};

//! The grid of source columns with their destination fields, formats and NULLIF texts.
class TTableFieldMapView : public TDataConvertView {
public:
    //! Grid columns by position.
    enum TColumn { IncludeColumn, SourceColumn, DestFieldColumn, FormatColumn, NullIfColumn };
    //! The format proposed for a destination field from the sample values of a row's source column.
    using TFormatSuggester = std::function<QString(const QString &destField, int row)>;

    explicit TTableFieldMapView(TFieldMapUIPackage &package);

    void SetFormatSuggester(TFormatSuggester suggester) { m_suggester = std::move(suggester); }
    //! One included row per source column, without destination field, NULLIF "NULL".
    void FillSourceColumns(const QStringList &names);
    //! The destination fields offered in every row, and the format choices (none hides the column).
    void SetDestFields(const QStringList &fields, const QStringList &formats);
    const QStringList &DestFields() const { return m_destFields; }
    //! Maps each row to the destination field of its name, of its name with ".", ":", "\" and "/"
    //! as "_", or, when both sides have as many columns, to the field at its position.
    void AutoMap();
    void SelectAll(bool included);

    bool MapColumns() const;
    void SetMapColumns(bool on);
    int RowCount() const;
    TFieldMapRow Row(int row) const;
    void SetRow(int row, const TFieldMapRow &values);
    void SelectRow(int row);
    bool Validate() override;

private:
    QComboBox *DestFieldBox(int row) const;
    QComboBox *FormatBox(int row) const;
    void SetDestField(int row, const QString &field);
    void DestFieldChosen(int row);
    void ShowMapping();
    //! A change the user made in a row's cells.
    void CellEdited();

    TFieldMapUIPackage &m_package;
    TFormatSuggester m_suggester;
    QStringList m_destFields;
    QStringList m_formats;
};

//! The column map of a destination table: source columns of the item's source options to the fields
//! of its TTableDestOptions.
class TTableFieldMapController : public TFieldMapController {
public:
    void SourceChanged() override;
    void DestChanged() override;
    //! Rows of the source's columns with the destination's fields to choose from, set from the
    //! entries of a stored map (by source column); without entries, the automatic map.
    void ShowMap(const QList<TFieldMapEntry> &entries);
    //! One entry per row; an excluded row has no destination field and no format.
    QList<TFieldMapEntry> MapEntries() const;

protected:
    void InitUI() override;
    void DoLoadSessionOptions() override;
    void DoSaveSessionOptions() override;
    bool CheckOptions() override;

private:
    TTableFieldMapView &View() const;
    TTableDestOptions &TableDest() const;
    //! The source's columns as last read, else as the session names them.
    QStringList SourceColumns() const;
    //! Reads the destination table's fields into the grid's choices.
    void ReadDestFields();

    //! The destination table the rows were last mapped to, "schema.table".
    QString m_mappedTable;
};

} // namespace tessaline
