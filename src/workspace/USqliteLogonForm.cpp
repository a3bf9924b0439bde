/*
 * Binds the SQLite logon option's database path to a single edit. Loading shows the stored path
 * with native separators. Saving trims the text and converts it back to forward slashes. The tool
 * button fills the edit from a save-style file dialog, and validation only requires the edit to be
 * non-empty.
 */
#include "workspace/USqliteLogonForm.h"

#include "kinds/sqlite/USqliteDBLogonOption.h"
#include "ui_USqliteLogonForm.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace tessaline {

TSqliteLogonForm::TSqliteLogonForm(QWidget *parent) : TDBLogonForm(parent), ui(new Ui::TSqliteLogonForm) {
    ui->setupUi(this);
    connect(ui->btnDatabase, &QToolButton::clicked, this, &TSqliteLogonForm::ChooseFile);
}

TSqliteLogonForm::~TSqliteLogonForm() {
    delete ui;
}

bool TSqliteLogonForm::ValidateInput() {
    return ValidateRequired({{ui->edtDatabase, QStringLiteral("Please choose Database.")}});
}

// The reference dynamic_cast throws std::bad_cast for an option of any other kind instead of
// yielding null, so callers must pass the SQLite option; SaveToOption does the same.
void TSqliteLogonForm::LoadFromOption(TDBLogonOption &option) {
    ui->edtDatabase->setText(
        QDir::toNativeSeparators(dynamic_cast<const TSqliteDBLogonOption &>(option).Database()));
}

void TSqliteLogonForm::SaveToOption(TDBLogonOption &option) {
    dynamic_cast<TSqliteDBLogonOption &>(option).SetDatabase(
        QDir::fromNativeSeparators(ui->edtDatabase->text().trimmed()));
}

void TSqliteLogonForm::ChooseFile() {
    // A file that does not exist yet becomes a new database, so the chooser does not insist on one.
    const QString fileName =
        QFileDialog::getSaveFileName(this, tr("SQLite Database"), ui->edtDatabase->text(),
                                     tr("SQLite databases (*.db *.sqlite *.sqlite3 *.db3);;All files (*)"),
                                     nullptr, QFileDialog::DontConfirmOverwrite);
    // A cancelled dialog returns an empty name, which leaves the typed text untouched.
    if (!fileName.isEmpty())
        ui->edtDatabase->setText(QDir::toNativeSeparators(fileName));
}

} // namespace tessaline
