#pragma once

#include "wizard/UConvertDlg.h"

namespace Ui {
class TOutputDlg;
}

namespace tessaline {

//! The convert page of one item.
class TOutputDlg : public TConvertDlg {
    Q_OBJECT

public:
    explicit TOutputDlg(QWidget *parent = nullptr);
    ~TOutputDlg() override;

private:
    Ui::TOutputDlg *ui;
};

} // namespace tessaline
