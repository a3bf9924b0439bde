/*
 * Declares the source query wizard page, which reaches its generated designer form through a raw
 * pointer to the Ui class.
 */
#pragma once

#include "wizard/UWizardDlg.h"

namespace Ui {
class TOpenQueryDlg;
}

namespace tessaline {

//! The source query page.
class TOpenQueryDlg : public TWizardDlg {
    Q_OBJECT

public:
    explicit TOpenQueryDlg(QWidget *parent = nullptr);
    ~TOpenQueryDlg() override;

private:
    Ui::TOpenQueryDlg *ui;
};

} // namespace tessaline
