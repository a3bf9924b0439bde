/*
 * Sets the source table page's designer form up inside the wizard's work panel, and deletes it on
 * destruction.
 */
#include "wizard/UOpenTableDlg.h"

#include "ui_UOpenTableDlg.h"

namespace tessaline {

TOpenTableDlg::TOpenTableDlg(QWidget *parent) : TWizardDlg(parent), ui(new Ui::TOpenTableDlg) {
    ui->setupUi(AddWorkPanel());
}

TOpenTableDlg::~TOpenTableDlg() {
    delete ui;
}

} // namespace tessaline
