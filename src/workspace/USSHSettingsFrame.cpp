/*
 * Binds the SSH group of a logon form to a TDBLogonOption. LoadFromOption fills the controls from
 * the option and SaveToOption writes them back. UpdateControls keeps the enabled states and the
 * password label in step with the tunnel check box and the key-file choice. The expand button and
 * SetExpanded share the group's visibility. FirstFault checks the required fields only when a
 * tunnel is asked for, and opens the group on the first empty one.
 */
#include "workspace/USSHSettingsFrame.h"

#include "db/UDBLogonOption.h"
#include "ui_USSHSettingsFrame.h"

#include <QDir>
#include <QFileDialog>
#include <QIntValidator>

namespace tessaline {

TSSHSettingsFrame::TSSHSettingsFrame(QWidget *parent) : QWidget(parent), ui(new Ui::TSSHSettingsFrame) {
    ui->setupUi(this);
    // The validator keeps typed digits in 1..65535 but still lets the field be empty. SaveToOption
    // covers that case with the default port.
    ui->edtSSHPort->setValidator(new QIntValidator(1, 65535, ui->edtSSHPort));
    connect(ui->btnSSHExpand, &QToolButton::toggled, this, &TSSHSettingsFrame::SetExpanded);
    connect(ui->chkUseSSH, &QCheckBox::toggled, this, &TSSHSettingsFrame::UpdateControls);
    connect(ui->rbSSHKeyFile, &QRadioButton::toggled, this, &TSSHSettingsFrame::UpdateControls);
    connect(ui->btnSSHKeyFile, &QToolButton::clicked, this, &TSSHSettingsFrame::ChooseKeyFile);
    // Starts closed, with the enabled states matching the check states the form was built with.
    SetExpanded(false);
    UpdateControls();
}

TSSHSettingsFrame::~TSSHSettingsFrame() {
    delete ui;
}

bool TSSHSettingsFrame::IsExpanded() const {
    return ui->btnSSHExpand->isChecked();
}

void TSSHSettingsFrame::SetExpanded(bool expanded) {
    // Setting the check state emits toggled, which is connected back to this method; blocking it
    // stops the call from re-entering itself.
    const QSignalBlocker blocker(ui->btnSSHExpand);
    ui->btnSSHExpand->setChecked(expanded);
    ui->btnSSHExpand->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
    ui->grpSSH->setVisible(expanded);
}

void TSSHSettingsFrame::LoadFromOption(const TDBLogonOption &option) {
    const TSSHConnectionOption &ssh = option.SSHOption();
    ui->chkUseSSH->setChecked(option.UseSSH());
    ui->edtSSHHost->setText(ssh.SSHHost());
    ui->edtSSHPort->setText(QString::number(ssh.SSHPort()));
    ui->edtSSHUsername->setText(ssh.SSHUserName());
    // Any authentication other than PublicKeyKind shows as a password logon.
    const bool byKey = ssh.SSHAuthentication() == PublicKeyKind;
    ui->rbSSHKeyFile->setChecked(byKey);
    ui->rbSSHPassword->setChecked(!byKey);
    // The path is shown with native separators; SaveToOption turns it back to '/' form.
    ui->edtSSHKeyFile->setText(QDir::toNativeSeparators(ssh.SSHKeyFile()));
    ui->edtSSHPassword->setText(ssh.SSHPassword());
    ui->chkSSHSavePassword->setChecked(ssh.SSHSavePassword());
    // A logon through a tunnel shows where it goes.
    if (option.UseSSH())
        SetExpanded(true);
    // Called here as well because setChecked emits toggled only when a state really changes.
    UpdateControls();
}

void TSSHSettingsFrame::SaveToOption(TDBLogonOption &option) const {
    TSSHConnectionOption &ssh = option.SSHOption();
    option.SetUseSSH(ui->chkUseSSH->isChecked());
    ssh.SetSSHHost(ui->edtSSHHost->text().trimmed());
    bool isNumber = false;
    // Empty or unreadable text leaves isNumber false, so the option gets DefaultSSHPort instead of
    // 0.
    const int port = ui->edtSSHPort->text().trimmed().toInt(&isNumber);
    ssh.SetSSHPort(isNumber ? port : TSSHConnectionOption::DefaultSSHPort);
    ssh.SetSSHUserName(ui->edtSSHUsername->text().trimmed());
    const bool byKey = ui->rbSSHKeyFile->isChecked();
    ssh.SetSSHAuthentication(byKey ? PublicKeyKind : PasswordKind);
    // A password logon stores no key file, whatever the field still holds.
    ssh.SetSSHKeyFile(byKey ? QDir::fromNativeSeparators(ui->edtSSHKeyFile->text().trimmed()) : QString());
    // The password is not trimmed, since blanks may be part of it.
    ssh.SetSSHPassword(ui->edtSSHPassword->text());
    ssh.SetSSHSavePassword(ui->chkSSHSavePassword->isChecked());
}

std::pair<QWidget *, QString> TSSHSettingsFrame::FirstFault() {
    if (!ui->chkUseSSH->isChecked())
        return {};
    // The key-file entry is null for a password logon, so the loop skips it. The order of the
    // entries decides which fault is reported first.
    const std::pair<QLineEdit *, QString> required[] = {
        {ui->edtSSHHost, QStringLiteral("Please input SSH Host.")},
        {ui->edtSSHPort, QStringLiteral("Please input SSH Port.")},
        {ui->edtSSHUsername, QStringLiteral("Please input SSH Username.")},
        {ui->rbSSHKeyFile->isChecked() ? ui->edtSSHKeyFile : nullptr,
         QStringLiteral("Please choose SSH Key File.")},
    };
    for (const auto &[edit, message] : required) {
        if (edit && edit->text().trimmed().isEmpty()) {
            // A fault is shown where the user can see it.
            SetExpanded(true);
            return {edit, message};
        }
    }
    return {};
}

void TSSHSettingsFrame::UpdateControls() {
    const bool use = ui->chkUseSSH->isChecked();
    const bool byKey = ui->rbSSHKeyFile->isChecked();
    for (QWidget *control :
         {static_cast<QWidget *>(ui->edtSSHHost), static_cast<QWidget *>(ui->edtSSHPort),
          static_cast<QWidget *>(ui->edtSSHUsername), static_cast<QWidget *>(ui->rbSSHPassword),
          static_cast<QWidget *>(ui->rbSSHKeyFile), static_cast<QWidget *>(ui->edtSSHPassword),
          static_cast<QWidget *>(ui->chkSSHSavePassword)})
        control->setEnabled(use);
    // The key-file field and its browse button need both a tunnel and key authentication.
    ui->edtSSHKeyFile->setEnabled(use && byKey);
    ui->btnSSHKeyFile->setEnabled(use && byKey);
    // With a key file the password unlocks the key.
    ui->lblSSHPassword->setText(byKey ? tr("Passphrase") : tr("SSH Password"));
}

void TSSHSettingsFrame::ChooseKeyFile() {
    // With an empty field the dialog starts in the home directory's .ssh folder; otherwise it
    // starts at the current text.
    const QString start = ui->edtSSHKeyFile->text().isEmpty() ? QDir::homePath() + QStringLiteral("/.ssh")
                                                              : ui->edtSSHKeyFile->text();
    const QString fileName = QFileDialog::getOpenFileName(this, tr("SSH Private Key File"), start);
    // A cancelled dialog returns an empty name and leaves the field as it was.
    if (!fileName.isEmpty())
        ui->edtSSHKeyFile->setText(QDir::toNativeSeparators(fileName));
}

} // namespace tessaline
