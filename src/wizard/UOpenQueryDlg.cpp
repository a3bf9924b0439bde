/*
 * Sets the source query page's designer form up inside the wizard's work panel, and deletes it on
 * destruction.
 */
#include "wizard/UOpenQueryDlg.h"

#include "ui_UOpenQueryDlg.h"

namespace tessaline {

TOpenQueryDlg::TOpenQueryDlg(QWidget *parent) : TWizardDlg(parent), ui(new Ui::TOpenQueryDlg) {
    ui->setupUi(AddWorkPanel());
}

TOpenQueryDlg::~TOpenQueryDlg() {
    delete ui;
}

} // namespace tessaline
