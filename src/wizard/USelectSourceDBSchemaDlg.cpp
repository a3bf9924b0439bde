/*
 * Sets the source schema page's form up in the wizard's work panel and hides the inherited Back
 * button, then deletes the form with the page.
 */
#include "wizard/USelectSourceDBSchemaDlg.h"

#include "ui_USelectSourceDBSchemaDlg.h"

#include <QPushButton>

namespace tessaline {

TSelectSourceDBSchemaDlg::TSelectSourceDBSchemaDlg(QWidget *parent)
    : TWizardDlg(parent), ui(new Ui::TSelectSourceDBSchemaDlg) {
    ui->setupUi(AddWorkPanel());
    BackButton()->hide();
}

TSelectSourceDBSchemaDlg::~TSelectSourceDBSchemaDlg() {
    delete ui;
}

} // namespace tessaline
