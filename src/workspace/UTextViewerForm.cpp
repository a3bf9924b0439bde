/*
 * A modal read-only text dialog: the constructor gives its text box the system's fixed-width font,
 * and ShowText fills it, moves the cursor to the start and blocks until closed.
 */
#include "workspace/UTextViewerForm.h"

#include "ui_UTextViewerForm.h"

#include <QFontDatabase>

namespace tessaline {

TTextViewerForm::TTextViewerForm(QWidget *parent) : QDialog(parent), ui(new Ui::TTextViewerForm) {
    ui->setupUi(this);
    ui->memLog->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
}

TTextViewerForm::~TTextViewerForm() {
    delete ui;
}

void TTextViewerForm::ShowText(const QString &text) {
    ui->memLog->setPlainText(text);
    ui->memLog->moveCursor(QTextCursor::Start);
    exec();
}

} // namespace tessaline
