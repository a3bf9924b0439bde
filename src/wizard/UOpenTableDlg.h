/*
 * Declares the source table wizard page, which reaches its generated designer form through a raw
 * pointer to the Ui class.
 */
#pragma once

#include "wizard/UWizardDlg.h"

namespace Ui {
class TOpenTableDlg;
}

namespace tessaline {

//! The source table page.
class TOpenTableDlg : public TWizardDlg {
    Q_OBJECT

public:
    explicit TOpenTableDlg(QWidget *parent = nullptr);
    ~TOpenTableDlg() override;

private:
    Ui::TOpenTableDlg *ui;
};

} // namespace tessaline
