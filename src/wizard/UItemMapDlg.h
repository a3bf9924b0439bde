#pragma once

#include "wizard/UWizardDlg.h"

namespace Ui {
class TItemMapDlg;
}

namespace tessaline {

//! The page that pairs each chosen source table with a destination table.
class TItemMapDlg : public TWizardDlg {
    Q_OBJECT

public:
    explicit TItemMapDlg(QWidget *parent = nullptr);
    ~TItemMapDlg() override;

private:
    Ui::TItemMapDlg *ui;
};

} // namespace tessaline
