/*
 * The page's generated form is laid out in the work panel the wizard dialog adds.
 */
#include "wizard/UItemMapDlg.h"

#include "ui_UItemMapDlg.h"

namespace tessaline {

TItemMapDlg::TItemMapDlg(QWidget *parent) : TWizardDlg(parent), ui(new Ui::TItemMapDlg) {
    ui->setupUi(AddWorkPanel());
}

TItemMapDlg::~TItemMapDlg() {
    delete ui;
}

} // namespace tessaline
