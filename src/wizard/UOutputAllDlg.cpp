#include "wizard/UOutputAllDlg.h"

#include "ui_UOutputAllDlg.h"

namespace tessaline {

TOutputAllDlg::TOutputAllDlg(QWidget *parent) : TConvertDlg(parent), ui(new Ui::TOutputAllDlg) {
    ui->setupUi(AddWorkPanel());
}

TOutputAllDlg::~TOutputAllDlg() {
    delete ui;
}

} // namespace tessaline
