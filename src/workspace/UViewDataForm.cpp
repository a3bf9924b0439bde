/*
 * Shows a select statement's rows in a grid through a forward-only query that fetches as many rows
 * at a time as the model reads per block. OpenData uses the connection and dictionary that Bind
 * took from the factory. It detaches the model and closes the old query before reopening, so the
 * grid never reads a cursor that is being replaced. ShowData wraps OpenData in a modal run and
 * detaches and closes the query again once the dialog is dismissed.
 */
#include "workspace/UViewDataForm.h"

#include "db/UDBDictionary.h"
#include "db/UDBObjectFactory.h"
#include "db/access/UUniQuery.h"
#include "ui_UViewDataForm.h"
#include "workspace/UDataSetModel.h"

#include <QHeaderView>

namespace tessaline {

namespace {

// Cap in pixels on a column sized to its contents, so one long value cannot push the other columns
// out of view.
const int MaxColumnWidth = 200;

} // namespace

TViewDataForm::TViewDataForm(QWidget *parent)
    : QDialog(parent), ui(new Ui::TViewDataForm), m_query(std::make_unique<TUniQuery>()) {
    ui->setupUi(this);
    m_query->SetUnidirectional(true);
    m_query->SetFetchRows(TDataSetModel::BlockRows);
    m_query->SetSpecificOption(QStringLiteral("FetchAll"), QStringLiteral("False"));
    m_query->SetTrimFixedChar(false);
    m_model = new TDataSetModel(this);
    ui->grdData->setModel(m_model);
}

TViewDataForm::~TViewDataForm() {
    ui->grdData->setModel(nullptr);
    delete ui;
}

void TViewDataForm::Bind(TDBObjectFactory *factory) {
    m_query->SetConnection(factory->GetConnection());
    m_dictionary = factory->GetDictionary();
}

void TViewDataForm::OpenData(const QString &sql) {
    m_model->Detach();
    m_query->Close();
    m_query->SetSQL(sql);
    // Counting is asked for only when a dictionary exists and accepts this statement; without Bind
    // it stays off and no count is shown.
    m_query->SetQueryRecCount(m_dictionary && m_dictionary->CanUseRecordCount(sql));
    m_query->Open();
    ui->txtCount->clear();
    if (m_query->QueryRecCount()) {
        try {
            ui->txtCount->setText(QString::number(m_query->RecordCount()) + tr(" Records"));
        } catch (const std::exception &) {
            // A statement the server cannot count is still shown, without its number.
            m_query->SetQueryRecCount(false);
        }
    }
    // The viewer only looks: no dictionary, so the model offers no edits.
    m_model->Attach(m_query.get(), sql, nullptr);
    ui->grdData->resizeColumnsToContents();
    for (int column = 0; column < m_model->columnCount(); ++column)
        if (ui->grdData->columnWidth(column) > MaxColumnWidth)
            ui->grdData->setColumnWidth(column, MaxColumnWidth);
}

void TViewDataForm::ShowData(const QString &sql) {
    OpenData(sql);
    exec();
    m_model->Detach();
    m_query->Close();
}

} // namespace tessaline
