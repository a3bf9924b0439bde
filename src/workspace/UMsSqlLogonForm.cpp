/*
 * Fills and reads the SQL Server logon form for its TDBLogonForm base. LoadFromOption copies a
 * stored TMsSqlDBLogonOption into the controls, SaveToOption copies the trimmed control text back,
 * and ValidateInput requires only the server. The authentication choice enables or disables the
 * user and password controls each time its index changes or an option is loaded. Opening the
 * database drop-down calls ListDatabases, which saves the controls into the option with no
 * database named, asks the server for its list and refills the drop-down, keeping the typed name
 * when the server lists it.
 */
#include "workspace/UMsSqlLogonForm.h"

#include "base/UException.h"
#include "db/UDBLogon.h"
#include "kinds/mssql/UMsSqlDBLogonOption.h"
#include "log/UInteraction.h"
#include "ui_UMsSqlLogonForm.h"

#include <QIntValidator>

namespace tessaline {

TMsSqlLogonForm::TMsSqlLogonForm(QWidget *parent) : TDBLogonForm(parent), ui(new Ui::TMsSqlLogonForm) {
    ui->setupUi(this);
    // Ports are limited to 0 to 65535; the validator is parented to the edit, so it is deleted
    // with it.
    ui->edtPort->setValidator(new QIntValidator(0, 65535, ui->edtPort));
    connect(ui->cbbAuthentication, &QComboBox::currentIndexChanged, this,
            &TMsSqlLogonForm::ApplyAuthenticationRule);
    connect(ui->cbbDatabase, &TPopupComboBox::PopupAboutToShow, this, &TMsSqlLogonForm::ListDatabases);
    // Run once here so the controls match the default authentication index before any option is
    // loaded.
    ApplyAuthenticationRule();
}

TMsSqlLogonForm::~TMsSqlLogonForm() {
    delete ui;
}

void TMsSqlLogonForm::InitForm() {
    TDBLogonForm::InitForm();
    // The server defaults to localhost only when the recent list is empty, so a remembered logon
    // is never overwritten.
    if (ui->cbbRecentDatabases->count() == 0)
        ui->edServer->setText(QStringLiteral("localhost"));
}

bool TMsSqlLogonForm::ValidateInput() {
    return ValidateRequired({{ui->edServer, QStringLiteral("Please input Server.")}});
}

void TMsSqlLogonForm::LoadFromOption(TDBLogonOption &option) {
    const auto &mssql = dynamic_cast<const TMsSqlDBLogonOption &>(option);
    ui->edUsername->setText(mssql.Username());
    ui->edPassword->setText(mssql.Password());
    ui->chkSavePassword->setChecked(mssql.SavePassword());
    ui->edServer->setText(mssql.Server());
    ui->edtPort->setText(PortOrDefault(mssql.Port(), TMsSqlDBLogonOption::DefaultPort));
    ui->cbbDatabase->setEditText(mssql.Database());
    // findText gives -1 for a stored text that is not in the list; the current choice then stays
    // as it is.
    const int authentication = ui->cbbAuthentication->findText(mssql.Authentication());
    if (authentication >= 0)
        ui->cbbAuthentication->setCurrentIndex(authentication);
    ApplyAuthenticationRule();
}

void TMsSqlLogonForm::SaveToOption(TDBLogonOption &option) {
    auto &mssql = dynamic_cast<TMsSqlDBLogonOption &>(option);
    mssql.SetUsername(ui->edUsername->text().trimmed());
    mssql.SetPassword(ui->edPassword->text().trimmed());
    mssql.SetServer(ui->edServer->text().trimmed());
    mssql.SetDatabase(ui->cbbDatabase->currentText().trimmed());
    mssql.SetSavePassword(ui->chkSavePassword->isChecked());
    mssql.SetPort(PortOrDefault(ui->edtPort->text(), TMsSqlDBLogonOption::DefaultPort));
    mssql.SetAuthentication(ui->cbbAuthentication->currentText());
}

void TMsSqlLogonForm::ApplyAuthenticationRule() {
    // The first entry of the authentication list is taken to be Windows authentication.
    const bool windows = ui->cbbAuthentication->currentIndex() == 0;
    for (QWidget *control : {static_cast<QWidget *>(ui->edUsername), static_cast<QWidget *>(ui->edPassword),
                             static_cast<QWidget *>(ui->chkSavePassword)})
        control->setEnabled(!windows);
    // A disabled edit takes the greyed colours of the style.
}

void TMsSqlLogonForm::ListDatabases() {
    // Reopening the drop-down with an unchanged text does not query the server again; editing the
    // text forces a new list.
    if (m_listed && ui->cbbDatabase->currentText() == m_listedText)
        return;
    // Stops before any server call when there is no logon object or the required fields are empty.
    if (!Logon() || !ValidateInput())
        return;
    // Kept before clear() wipes the edit text, so the name can be chosen again afterwards.
    const QString current = ui->cbbDatabase->currentText();
    QStringList names;
    try {
        SaveControls();
        // The server lists its databases to a logon that names none.
        OptionAs<TMsSqlDBLogonOption>().SetDatabase(QString());
        AskingHostKeys([this, &names] { names = Logon()->ListDatabases(); });
    } catch (const Exception &e) {
        // On failure the drop-down keeps its old items and m_listed is not set, so the next
        // opening tries again.
        Interaction().ShowError(e.Message());
        return;
    }
    ui->cbbDatabase->clear();
    ui->cbbDatabase->addItems(names);
    const int index = ui->cbbDatabase->findText(current);
    // For example, when the typed "Sales" is listed at index 3, index 3 is chosen; when it is not
    // listed, the first name is chosen.
    ui->cbbDatabase->setCurrentIndex(index >= 0 ? index : 0);
    m_listed = true;
    // Records the text after the refill, which is what the check at the top compares against.
    m_listedText = ui->cbbDatabase->currentText();
}

} // namespace tessaline
