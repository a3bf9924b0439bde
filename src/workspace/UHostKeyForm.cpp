#include "workspace/UHostKeyForm.h"

#include "log/UInteraction.h"
#include "ui_UHostKeyForm.h"

#include <QPushButton>

namespace tessaline {

THostKeyForm::THostKeyForm(QWidget *parent, const QString &server, const QString &fingerprint, int bits)
    : QDialog(parent), ui(new Ui::THostKeyForm) {
    ui->setupUi(this);
    ui->lblServer->setText(server);
    // The label breaks lines at LF; the question's CR LF would show the CR.
    ui->lblQuestion->setText(
        HostKeyQuestion(fingerprint, bits).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // Refusing is the safe answer to a key nobody looked at.
    ui->btnCancel->setDefault(true);
    ui->btnCancel->setFocus();
    connect(ui->btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

THostKeyForm::~THostKeyForm() {
    delete ui;
}

bool THostKeyForm::Ask(QWidget *parent, const QString &server, const QString &fingerprint, int bits) {
    THostKeyForm form(parent, server, fingerprint, bits);
    return form.exec() == QDialog::Accepted;
}

} // namespace tessaline
