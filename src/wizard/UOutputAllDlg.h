#pragma once

#include "wizard/UConvertDlg.h"

namespace Ui {
class TOutputAllDlg;
}

namespace tessaline {

//! The convert page of many items, with the progress over all of them.
class TOutputAllDlg : public TConvertDlg {
    Q_OBJECT

public:
    explicit TOutputAllDlg(QWidget *parent = nullptr);
    ~TOutputAllDlg() override;

private:
    Ui::TOutputAllDlg *ui;
};

} // namespace tessaline
