/*
 * Fills and reads the Oracle logon form, whose controls depend on the protocol: OCI shows an
 * editable list of TNS aliases, and TCP/IP shows server, port and database edits. ApplyProtocol
 * switches this visibility after each radio click and after an option is loaded, and rereads the
 * alias list only when a radio click calls it. Validation, the failure hint and SaveToOption all
 * read the protocol from the OCI radio button, so the database value comes from the alias combo or
 * from the database edit to match.
 */
#include "workspace/UOracleLogonForm.h"

#include "base/UStrUtils.h"
#include "kinds/oracle/UOracleClient.h"
#include "kinds/oracle/UOracleDBLogonOption.h"
#include "ui_UOracleLogonForm.h"

#include <QIntValidator>

namespace tessaline {

TOracleLogonForm::TOracleLogonForm(QWidget *parent) : TDBLogonForm(parent), ui(new Ui::TOracleLogonForm) {
    ui->setupUi(this);
    ui->edtPort->setValidator(new QIntValidator(0, 65535, ui->edtPort));
    connect(ui->rbOCIConnect, &QRadioButton::clicked, this, &TOracleLogonForm::ApplyProtocol);
    connect(ui->rbTCPIPConnect, &QRadioButton::clicked, this, &TOracleLogonForm::ApplyProtocol);
    // Called directly, sender() is null, so only the visibility is set here and the alias list is
    // left to InitForm.
    ApplyProtocol();
}

TOracleLogonForm::~TOracleLogonForm() {
    delete ui;
}

void TOracleLogonForm::InitForm() {
    QStringList aliases;
    GetTnsAliases(aliases);
    // Cleared first, so that repeated InitForm calls do not list the aliases twice.
    ui->cbbAliases->clear();
    ui->cbbAliases->addItems(aliases);
    TDBLogonForm::InitForm();
    repaint();
}

bool TOracleLogonForm::ValidateInput() {
    const bool oci = IsOci();
    // The entries of the protocol not in use pass a null control in place of their edit, so each
    // protocol names only its own fields.
    return ValidateRequired({
        {ui->edtUsername, QStringLiteral("Please input Username")},
        {ui->edtPassword, QStringLiteral("Please input Password")},
        {oci ? nullptr : ui->edtServer, QStringLiteral("Please input Server IP")},
        {oci ? nullptr : ui->edtPort, QStringLiteral("Please input Port")},
        {oci ? nullptr : ui->edtDatabase, QStringLiteral("Please input Database")},
        {oci ? ui->cbbAliases : nullptr, QStringLiteral("Please select or input Database")},
    });
}

QString TOracleLogonForm::ConnectFailureHint() const {
    // The hint applies only to OCI with no Oracle home; it starts with a line break so that it
    // reads as a separate line after a message.
    if (IsOci() && GetOracleHome().isEmpty())
        return QStringLiteral("\r\nCan not connect with protocol \"OCI Connect\", please try with protocol "
                              "\"TCP/IP Connect\".");
    return QString();
}

void TOracleLogonForm::LoadFromOption(TDBLogonOption &option) {
    const auto &oracle = dynamic_cast<const TOracleDBLogonOption &>(option);
    ui->edtUsername->setText(oracle.Username());
    // A stored protocol that is neither value leaves the radio buttons as they were.
    if (oracle.Protocol() == TOracleDBLogonOption::OciConnect)
        ui->rbOCIConnect->setChecked(true);
    else if (oracle.Protocol() == TOracleDBLogonOption::TcpIpConnect)
        ui->rbTCPIPConnect->setChecked(true);
    ui->edtServer->setText(oracle.Server());
    // Uses the stored port, or 1521 as the fallback passed to PortOrDefault.
    ui->edtPort->setText(PortOrDefault(oracle.Port(), 1521));
    ui->edtPassword->setText(oracle.Password());
    ui->chkSavePassword->setChecked(oracle.SavePassword());
    // IsOci reads the radio button that was just set above, so the protocol must be loaded before
    // the database can go to the right control.
    if (IsOci())
        ui->cbbAliases->setEditText(oracle.Database());
    else
        ui->edtDatabase->setText(oracle.Database());
    // MatchFixedString makes the lookup of the stored mode ignore case.
    const int mode = ui->cbbConnectAs->findText(oracle.Mode(), Qt::MatchFixedString);
    if (mode >= 0)
        ui->cbbConnectAs->setCurrentIndex(mode);
    // The stored text is read through TextToBool; SaveToOption writes it back as "True" or
    // "False".
    ui->chkUseUnicode->setChecked(TextToBool(oracle.UseUnicode()));
    // Called outside a signal, so it sets the visibility but keeps the alias list.
    ApplyProtocol();
}

void TOracleLogonForm::SaveToOption(TDBLogonOption &option) {
    auto &oracle = dynamic_cast<TOracleDBLogonOption &>(option);
    oracle.SetUsername(ui->edtUsername->text().trimmed());
    oracle.SetPassword(ui->edtPassword->text().trimmed());
    oracle.SetSavePassword(ui->chkSavePassword->isChecked());
    oracle.SetProtocol(IsOci() ? TOracleDBLogonOption::OciConnect : TOracleDBLogonOption::TcpIpConnect);
    oracle.SetServer(ui->edtServer->text().trimmed());
    // The port is stored as typed, with no default applied.
    oracle.SetPort(ui->edtPort->text().trimmed());
    // A typed alias counts as much as one picked from the list.
    oracle.SetDatabase(IsOci() ? ui->cbbAliases->currentText() : ui->edtDatabase->text().trimmed());
    oracle.SetMode(ui->cbbConnectAs->currentText());
    oracle.SetUseUnicode(ui->chkUseUnicode->isChecked() ? QStringLiteral("True") : QStringLiteral("False"));
}

void TOracleLogonForm::ApplyProtocol() {
    const bool oci = IsOci();
    for (QWidget *control : {static_cast<QWidget *>(ui->lblServer), static_cast<QWidget *>(ui->edtServer),
                             static_cast<QWidget *>(ui->lblPort), static_cast<QWidget *>(ui->edtPort),
                             static_cast<QWidget *>(ui->edtDatabase)})
        control->setVisible(!oci);
    ui->cbbAliases->setVisible(oci);
    // sender() is set only when a radio button's click signal calls this, so construction and
    // LoadFromOption do not reread the list.
    if (oci && sender()) {
        // The client's aliases may have changed since the form was filled.
        const QString text = ui->cbbAliases->currentText();
        QStringList aliases;
        GetTnsAliases(aliases);
        ui->cbbAliases->clear();
        ui->cbbAliases->addItems(aliases);
        ui->cbbAliases->setEditText(text);
    }
}

bool TOracleLogonForm::IsOci() const {
    return ui->rbOCIConnect->isChecked();
}

} // namespace tessaline
