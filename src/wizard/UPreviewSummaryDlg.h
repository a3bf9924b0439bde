#pragma once

#include "wizard/USummaryDlg.h"

namespace Ui {
class TPreviewSummaryDlg;
}

namespace tessaline {

//! The summary page with a preview of the converted rows.
class TPreviewSummaryDlg : public TSummaryDlg {
    Q_OBJECT

public:
    explicit TPreviewSummaryDlg(QWidget *parent = nullptr);
    ~TPreviewSummaryDlg() override;

private:
    Ui::TPreviewSummaryDlg *ui;
};

} // namespace tessaline
