#pragma once

#include "wizard/UWizardDlg.h"

namespace Ui {
class TSelectSourceDBSchemaDlg;
}

namespace tessaline {

//! The source set page: the first page of the many-table wizards, so it has no Back button.
class TSelectSourceDBSchemaDlg : public TWizardDlg {
    Q_OBJECT

public:
    explicit TSelectSourceDBSchemaDlg(QWidget *parent = nullptr);
    ~TSelectSourceDBSchemaDlg() override;

private:
    Ui::TSelectSourceDBSchemaDlg *ui;
};

} // namespace tessaline
