/*
 * Sets the preview summary page's designer form up inside the summary base's work panel, and
 * deletes it with the page.
 */
#include "wizard/UPreviewSummaryDlg.h"

#include "ui_UPreviewSummaryDlg.h"

namespace tessaline {

TPreviewSummaryDlg::TPreviewSummaryDlg(QWidget *parent)
    : TSummaryDlg(parent), ui(new Ui::TPreviewSummaryDlg) {
    ui->setupUi(AddWorkPanel());
}

TPreviewSummaryDlg::~TPreviewSummaryDlg() {
    delete ui;
}

} // namespace tessaline
