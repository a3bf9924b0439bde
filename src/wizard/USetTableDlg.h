#pragma once

#include "wizard/UWizardDlg.h"

namespace Ui {
class TSetTableDlg;
}

namespace tessaline {

//! The destination table page with its column map.
class TSetTableDlg : public TWizardDlg {
    Q_OBJECT

public:
    explicit TSetTableDlg(QWidget *parent = nullptr);
    ~TSetTableDlg() override;

private:
    Ui::TSetTableDlg *ui;
};

} // namespace tessaline
