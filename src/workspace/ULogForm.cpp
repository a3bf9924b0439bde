#include "workspace/ULogForm.h"

#include "ui_ULogForm.h"

#include <QFontDatabase>

namespace tessaline {

TLogForm::TLogForm(const QString &text, QWidget *parent) : QDialog(parent), ui(new Ui::TLogForm) {
    ui->setupUi(this);
    // Log lines are columns of time stamps, levels and tabs.
    ui->memLog->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Eight columns a tab stop line up the levels after the 23 characters of a time stamp.
    ui->memLog->setTabStopDistance(ui->memLog->fontMetrics().horizontalAdvance(QString(8, u' ')));
    ui->memLog->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    ui->memLog->moveCursor(QTextCursor::End);
}

void TLogForm::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // Only a laid-out view knows how far down the end is.
    ui->memLog->ensureCursorVisible();
}

TLogForm::~TLogForm() {
    delete ui;
}

} // namespace tessaline
