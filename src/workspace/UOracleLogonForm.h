#pragma once

#include "workspace/UDBLogonForm.h"

namespace Ui {
class TOracleLogonForm;
}

namespace tessaline {

//! The Oracle logon form: a TNS alias through the Oracle client ("OCI Connect") or server, port and
//! SID ("TCP/IP Connect"), user, password, connect mode and Unicode. Main thread only.
class TOracleLogonForm : public TDBLogonForm {
    Q_OBJECT

public:
    explicit TOracleLogonForm(QWidget *parent = nullptr);
    ~TOracleLogonForm() override;

protected:
    void InitForm() override;
    bool ValidateInput() override;
    QString ConnectFailureHint() const override;
    void LoadFromOption(TDBLogonOption &option) override;
    void SaveToOption(TDBLogonOption &option) override;

private:
    //! Shows the controls of the chosen protocol; the alias list is read afresh for OCI.
    void ApplyProtocol();
    bool IsOci() const;

    Ui::TOracleLogonForm *ui;
};

} // namespace tessaline
