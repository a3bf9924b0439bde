#pragma once

#include "wizard/USummaryDlg.h"

namespace Ui {
class TSimpleSummaryDlg;
}

namespace tessaline {

//! The summary page of sessions without a preview.
class TSimpleSummaryDlg : public TSummaryDlg {
    Q_OBJECT

public:
    explicit TSimpleSummaryDlg(QWidget *parent = nullptr);
    ~TSimpleSummaryDlg() override;

private:
    Ui::TSimpleSummaryDlg *ui;
};

} // namespace tessaline
