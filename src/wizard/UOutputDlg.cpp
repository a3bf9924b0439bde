/*
 * Sets the one-item convert page's form up inside the work panel of the convert page base, and
 * deletes it on destruction.
 */
#include "wizard/UOutputDlg.h"

#include "ui_UOutputDlg.h"

namespace tessaline {

TOutputDlg::TOutputDlg(QWidget *parent) : TConvertDlg(parent), ui(new Ui::TOutputDlg) {
    ui->setupUi(AddWorkPanel());
}

TOutputDlg::~TOutputDlg() {
    delete ui;
}

} // namespace tessaline
