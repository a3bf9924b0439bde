#pragma once

#include "wizard/UWizardDlg.h"

namespace Ui {
class TSelectDestDBSchemaDlg;
}

namespace tessaline {

//! The destination set page: the target schema of many tables.
class TSelectDestDBSchemaDlg : public TWizardDlg {
    Q_OBJECT

public:
    explicit TSelectDestDBSchemaDlg(QWidget *parent = nullptr);
    ~TSelectDestDBSchemaDlg() override;

private:
    Ui::TSelectDestDBSchemaDlg *ui;
};

} // namespace tessaline
