/*
 * Shows an error message with a critical icon and, below it, a plain-text report made of the
 * message, the program's build version and commit, the current time, system information and the
 * debug memory log. The text held in the details box is what Copy puts on the clipboard and Save
 * writes out, so anything the user changes there goes along. Saving turns the line ends into CR LF
 * and reports a write failure to the user instead of throwing.
 */
#include "workspace/UExceptionReportForm.h"

#include "app/UApp.h"
#include "base/UException.h"
#include "base/UFolders.h"
#include "base/USysInfo.h"
#include "base/UTextFiles.h"
#include "log/UInteraction.h"
#include "log/ULog.h"
#include "log/ULogAppender.h"
#include "ui_UExceptionReportForm.h"
#include "workspace/USupportServices.h"

#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QStyle>

namespace tessaline {

namespace {

QString SystemInfoText() {
    QString text;
    // Without an application instance, only the operating system's name goes into the report.
    if (TApp::HasInstance())
        TApp::Instance()->GetSystemInfo(text);
    else
        text = GetOSName();
    return text;
}

QString DebugLogText() {
    const TMemoryLogAppender *log = TLog::DebugMemoryLog();
    // When there is no debug memory log, the Log section is left empty.
    return log ? log->GetText() : QString();
}

} // namespace

TExceptionReportForm::TExceptionReportForm(const QString &message, QWidget *parent)
    : QDialog(parent), ui(new Ui::TExceptionReportForm) {
    ui->setupUi(this);
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    ui->lblIcon->setPixmap(
        style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, this).pixmap(iconSize));
    ui->lblMessage->setText(message);
    // tr() keeps the placeholders %1 to %6, so a translation can reorder the parts. The
    // multi-argument arg fills them in one pass, so a % sign inside the message or the log is not
    // taken as a placeholder.
    const QString report =
        tr("Error: %1\n\nProgram: Tessaline %2, commit %3\nTime: %4\n\nSystem:\n%5\n\nLog:\n%6")
            .arg(message, ProgramBuildVersion(), ProgramBuildCommit(),
                 QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
                 SystemInfoText(), DebugLogText());
    // Line ends as the program writes its text files, whatever the pieces brought.
    ui->memDetails->setPlainText(QString(report).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    connect(ui->btnCopy, &QPushButton::clicked, this, &TExceptionReportForm::CopyToClipboard);
    connect(ui->btnSave, &QPushButton::clicked, this, &TExceptionReportForm::AskAndSaveReport);
    connect(ui->btnClose, &QPushButton::clicked, this, &QDialog::accept);
    ui->btnClose->setFocus();
}

TExceptionReportForm::~TExceptionReportForm() {
    delete ui;
}

QString TExceptionReportForm::ReportText() const {
    return ui->memDetails->toPlainText();
}

bool TExceptionReportForm::SaveReport(const QString &fileName) {
    const QString failure =
        TryWriteTextFile(QString(ReportText()).replace(u'\n', QStringLiteral("\r\n")), fileName);
    if (failure.isEmpty())
        return true;
    Interaction().ShowError(failure);
    return false;
}

void TExceptionReportForm::CopyToClipboard() {
    QGuiApplication::clipboard()->setText(ReportText());
}

void TExceptionReportForm::AskAndSaveReport() {
    // The suggested name carries a timestamp down to the second, so reports saved at different
    // times are not offered the same name.
    const QString suggested =
        QDir(GetDocumentsFolder())
            .filePath(QStringLiteral("Tessaline-error-") +
                      QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss")) +
                      QStringLiteral(".txt"));
    const QString fileName =
        QFileDialog::getSaveFileName(this, tr("Save report"), suggested, tr("Text files (*.txt)"));
    // An empty name means the user cancelled the dialog.
    if (!fileName.isEmpty())
        SaveReport(fileName);
}

} // namespace tessaline
