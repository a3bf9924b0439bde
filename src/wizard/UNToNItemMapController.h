#pragma once

#include "wizard/UConvertControllers.h"
#include "wizard/UDataConvertView.h"
#include "wizard/UTableFieldMapController.h"

#include <memory>

#include <QStringList>

class QComboBox;
class QTableWidget;

namespace tessaline {

class TItemMapUIPackage;
class TMapFieldsDlg;
class TNItemDestSetOptions;
class TNItemSourceSetOptions;
class TNToNItemMapOptions;
class TTableItemMapDestColumnOptions;

//! The column map dialog of one source table and its destination table: the column map of the
//! destination page over the source set's and destination set's current item.
class TFieldsMapper {
public:
    TFieldsMapper(TSourceOptions &source, TDestOptions &dest);
    ~TFieldsMapper();
    TFieldsMapper(const TFieldsMapper &) = delete;
    TFieldsMapper &operator=(const TFieldsMapper &) = delete;

    //! The automatic map of the current pair, as a fields map text.
    QString AutoMap();
    //! Puts the stored map (none: the automatic map) into the dialog, not yet shown.
    void Prepare(const QString &stored);
    //! Shows the prepared dialog; on OK gives the map the user made as a fields map text.
    bool Edit(QWidget *parent, QString &result);
    TMapFieldsDlg &Dialog() const { return *m_dialog; }

private:
    std::unique_ptr<TMapFieldsDlg> m_dialog;
    std::unique_ptr<TFieldMapUIPackage> m_package;
    std::unique_ptr<TTableFieldMapController> m_controller;
};

//! The grid of the item map: per source table its destination table (an existing one or "To Be
//! Created"), its column map button, and the run's result and rows.
class TItemMapView : public TDataConvertView {
public:
    //! Grid columns by position.
    enum TColumn { IncludeColumn, SourceItemColumn, DestItemColumn, FieldsColumn, ResultColumn, RowsColumn };

    explicit TItemMapView(TItemMapUIPackage &package);

    //! One included row per source name, each offering the destination list.
    void FillSources(const QStringList &names);
    //! The destinations every row offers; a row keeps its choice when the list still has it.
    void SetDestList(const QStringList &names);
    const QStringList &DestList() const { return m_destList; }
    int RowCount() const;
    QString SourceName(int row) const;
    QString DestName(int row) const;
    void SetDestName(int row, const QString &name);
    bool Included(int row) const;
    void SetIncluded(int row, bool included);
    void SelectRow(int row);
    void ShowFault(int row, const QString &message);
    bool Validate() override;

    //! The "..." of a source item and the picture of a row's column map.
    std::function<void(int row)> OnSourceClick;
    std::function<void(int row)> OnFieldsClick;
    //! The user chose another destination for the row.
    std::function<void(int row)> OnDestChosen;

private:
    QComboBox *DestBox(int row) const;

    TItemMapUIPackage &m_package;
    QTableWidget *m_grid;
    QStringList m_destList;
};

//! Pairs the chosen source tables with destination tables (TNToNItemMapOptions) and keeps the
//! column map of every pair.
class TNToNItemMapController : public TItemMapController {
public:
    TNToNItemMapController();
    ~TNToNItemMapController() override;

    void SourceChanged() override;
    void DestChanged() override;
    void AfterConvert() override;
    //! The column map dialog of the row.
    void EditFields(int row);
    //! Makes the row's pair current and puts its map into the column map dialog without showing
    //! it; false, with the message shown, when the row cannot have one.
    bool PrepareFields(int row);
    TFieldsMapper *FieldsMapper() const { return m_mapper.get(); }

protected:
    void InitUI() override;
    void DoLoadSessionOptions() override;
    void DoSaveSessionOptions() override;
    bool CheckOptions() override;

private:
    TItemMapView &View() const;
    TNToNItemMapOptions &MapOptions() const;
    TNItemSourceSetOptions &SourceSet() const;
    TNItemDestSetOptions &DestSet() const;
    TTableItemMapDestColumnOptions &DestColumns() const;
    //! The tables of the destination schema, then "To Be Created".
    QStringList DestList() const;
    //! Each row gets the destination table of its source's name, else "To Be Created".
    void AssignDestinations();
    //! The source set and the destination set point at the row's pair.
    void MakeCurrent(int row);
    //! Stores the automatic column map of the row's pair.
    void StoreAutoMap(int row);
    //! Stores the automatic column map of every row with an existing destination; with onlyMissing
    //! the rows that have a stored map keep it.
    void MapAllRows(bool onlyMissing);
    bool HasDestTable(int row) const;
    void ShowSourceData(int row);
    //! A new destination of the row gets the automatic map of its own columns.
    void DestChosen(int row);

    std::unique_ptr<TFieldsMapper> m_mapper;
};

} // namespace tessaline
