/*
 * The summary page without a preview; its designer form is built in the work panel from
 * AddWorkPanel.
 */
#include "wizard/USimpleSummaryDlg.h"

#include "ui_USimpleSummaryDlg.h"

namespace tessaline {

TSimpleSummaryDlg::TSimpleSummaryDlg(QWidget *parent) : TSummaryDlg(parent), ui(new Ui::TSimpleSummaryDlg) {
    ui->setupUi(AddWorkPanel());
}

TSimpleSummaryDlg::~TSimpleSummaryDlg() {
    delete ui;
}

} // namespace tessaline
