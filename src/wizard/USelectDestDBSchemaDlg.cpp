/*
 * Sets the destination schema page's designer form up inside the wizard's work panel, and deletes
 * it with the page.
 */
#include "wizard/USelectDestDBSchemaDlg.h"

#include "ui_USelectDestDBSchemaDlg.h"

namespace tessaline {

TSelectDestDBSchemaDlg::TSelectDestDBSchemaDlg(QWidget *parent)
    : TWizardDlg(parent), ui(new Ui::TSelectDestDBSchemaDlg) {
    ui->setupUi(AddWorkPanel());
}

TSelectDestDBSchemaDlg::~TSelectDestDBSchemaDlg() {
    delete ui;
}

} // namespace tessaline
