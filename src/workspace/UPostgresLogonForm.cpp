/*
 * Copies a TPostgresDBLogonOption to and from the form's edits for the TDBLogonForm base, and
 * requires server, port, database and user before a logon. Unlike the other text, the password is
 * saved untrimmed.
 */
#include "workspace/UPostgresLogonForm.h"

#include "kinds/postgres/UPostgresDBLogonOption.h"
#include "ui_UPostgresLogonForm.h"

#include <QIntValidator>

namespace tessaline {

TPostgresLogonForm::TPostgresLogonForm(QWidget *parent)
    : TDBLogonForm(parent), ui(new Ui::TPostgresLogonForm) {
    ui->setupUi(this);
    // Ports are limited to 0 to 65535; the validator is deleted with its edit.
    ui->edtPort->setValidator(new QIntValidator(0, 65535, ui->edtPort));
}

TPostgresLogonForm::~TPostgresLogonForm() {
    delete ui;
}

bool TPostgresLogonForm::ValidateInput() {
    // The password is not in the list, so an empty password passes validation.
    return ValidateRequired({
        {ui->edtServer, QStringLiteral("Please input Server.")},
        {ui->edtPort, QStringLiteral("Please input Port.")},
        {ui->edtDatabase, QStringLiteral("Please input Database.")},
        {ui->edtUsername, QStringLiteral("Please input Username.")},
    });
}

void TPostgresLogonForm::LoadFromOption(TDBLogonOption &option) {
    const auto &postgres = dynamic_cast<const TPostgresDBLogonOption &>(option);
    ui->edtServer->setText(postgres.Server());
    // Uses the stored port, or the option's DefaultPort through PortOrDefault.
    ui->edtPort->setText(PortOrDefault(postgres.Port(), TPostgresDBLogonOption::DefaultPort));
    ui->edtDatabase->setText(postgres.Database());
    ui->edtUsername->setText(postgres.Username());
    ui->edtPassword->setText(postgres.Password());
    ui->chkSavePassword->setChecked(postgres.SavePassword());
}

void TPostgresLogonForm::SaveToOption(TDBLogonOption &option) {
    auto &postgres = dynamic_cast<TPostgresDBLogonOption &>(option);
    postgres.SetServer(ui->edtServer->text().trimmed());
    // The port is saved as typed; no default is applied on save.
    postgres.SetPort(ui->edtPort->text().trimmed());
    postgres.SetDatabase(ui->edtDatabase->text().trimmed());
    postgres.SetUsername(ui->edtUsername->text().trimmed());
    // A password may begin or end with blanks.
    postgres.SetPassword(ui->edtPassword->text());
    postgres.SetSavePassword(ui->chkSavePassword->isChecked());
}

} // namespace tessaline
