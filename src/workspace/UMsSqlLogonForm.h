#pragma once

#include "workspace/UDBLogonForm.h"

namespace Ui {
class TMsSqlLogonForm;
}

namespace tessaline {

//! The SQL Server logon form: server, port, Windows or SQL Server authentication, and the database,
//! chosen from the server's list when the drop-down opens. Main thread only.
class TMsSqlLogonForm : public TDBLogonForm {
    Q_OBJECT

public:
    explicit TMsSqlLogonForm(QWidget *parent = nullptr);
    ~TMsSqlLogonForm() override;

protected:
    void InitForm() override;
    bool ValidateInput() override;
    void LoadFromOption(TDBLogonOption &option) override;
    void SaveToOption(TDBLogonOption &option) override;

private:
    //! Windows authentication sends no user or password: their controls are off and greyed.
    void ApplyAuthenticationRule();
    //! Reads the server's databases into the drop-down once per database text.
    void ListDatabases();
    bool m_listed = false;
    QString m_listedText;

    Ui::TMsSqlLogonForm *ui;
};

} // namespace tessaline
