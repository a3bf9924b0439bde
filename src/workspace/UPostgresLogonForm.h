#pragma once

#include "workspace/UDBLogonForm.h"

namespace Ui {
class TPostgresLogonForm;
}

namespace tessaline {

//! The PostgreSQL logon form: server, port, database, user and password. Main thread only.
class TPostgresLogonForm : public TDBLogonForm {
    Q_OBJECT

public:
    explicit TPostgresLogonForm(QWidget *parent = nullptr);
    ~TPostgresLogonForm() override;

protected:
    bool ValidateInput() override;
    void LoadFromOption(TDBLogonOption &option) override;
    void SaveToOption(TDBLogonOption &option) override;

private:
    Ui::TPostgresLogonForm *ui;
};

} // namespace tessaline
