#include "wizard/UOutputAllDlg.h"

#include "ui_UOutputAllDlg.h"

#include <QHeaderView>

namespace tessaline {

TOutputAllDlg::TOutputAllDlg(QWidget *parent) : TConvertDlg(parent), ui(new Ui::TOutputAllDlg) {
    ui->setupUi(AddWorkPanel());
    // Names share the width; a result and a count are short.
    QHeaderView *header = ui->grdTables->horizontalHeader();
    for (int column : {0, 1})
        header->setSectionResizeMode(column, QHeaderView::Stretch);
    ui->grdTables->setColumnWidth(2, 64);
    ui->grdTables->setColumnWidth(3, 64);
    ui->grdTables->verticalHeader()->setDefaultSectionSize(ui->grdTables->fontMetrics().height() + 6);
}

TOutputAllDlg::~TOutputAllDlg() {
    delete ui;
}

} // namespace tessaline
