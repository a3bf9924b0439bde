/*
 * The destination table wizard page; its designer form is built inside the work panel from
 * AddWorkPanel.
 */
#include "wizard/USetTableDlg.h"

#include "ui_USetTableDlg.h"

namespace tessaline {

TSetTableDlg::TSetTableDlg(QWidget *parent) : TWizardDlg(parent), ui(new Ui::TSetTableDlg) {
    ui->setupUi(AddWorkPanel());
}

TSetTableDlg::~TSetTableDlg() {
    delete ui;
}

} // namespace tessaline
