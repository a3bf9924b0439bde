/*
 * Shows a tab's current name in a label and pre-fills the edit with it, fully selected so typing
 * replaces it; NewName returns the edit's text untrimmed.
 */
#include "workspace/UTabRenameDlg.h"

#include "ui_UTabRenameDlg.h"

namespace tessaline {

TTabRenameDlg::TTabRenameDlg(QWidget *parent) : QDialog(parent), ui(new Ui::TTabRenameDlg) {
    ui->setupUi(this);
}

TTabRenameDlg::~TTabRenameDlg() {
    delete ui;
}

void TTabRenameDlg::SetCurrentName(const QString &name) {
    ui->lblCurrentName->setText(tr("Current Tab name: ") + name);
    ui->edtNewName->setText(name);
    ui->edtNewName->selectAll();
}

QString TTabRenameDlg::NewName() const {
    return ui->edtNewName->text();
}

} // namespace tessaline
