#pragma once

#include "workspace/UDBLogonForm.h"

namespace Ui {
class TSqliteLogonForm;
}

namespace tessaline {

//! The SQLite logon form: the database file, typed or chosen. Main thread only.
class TSqliteLogonForm : public TDBLogonForm {
    Q_OBJECT

public:
    explicit TSqliteLogonForm(QWidget *parent = nullptr);
    ~TSqliteLogonForm() override;

protected:
    bool ValidateInput() override;
    void LoadFromOption(TDBLogonOption &option) override;
    void SaveToOption(TDBLogonOption &option) override;

private:
    void ChooseFile();

    Ui::TSqliteLogonForm *ui;
};

} // namespace tessaline
