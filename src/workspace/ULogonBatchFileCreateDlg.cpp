/*
 * Builds and runs the "Create Batch File" dialog, which edits a caller-owned TLogonBatchOptions in
 * place. The constructor copies panel texts and file names from the options into the widgets. The
 * browse buttons only refill the boxes. Confirm writes the trimmed boxes back, validates, creates
 * the files and then either schedules the batch file through a workspace hook or opens it on the
 * desktop. CreateBatchFile is the main window's entry point and hands off to the session manager's
 * batch file creator; ShowLogonBatchFileCreateDlg is the modal runner.
 */
#include "workspace/ULogonBatchFileCreateDlg.h"

#include "base/UAppGlobals.h"
#include "log/UInteraction.h"
#include "session/ULogonBatchFileCreator.h"
#include "session/USessionManager.h"
#include "ui_ULogonBatchFileCreateDlg.h"
#include "wizard/UFileChooser.h"
#include "workspace/UConvertStarts.h"
#include "workspace/USupportServices.h"
#include "workspace/UWorkspaceHooks.h"

#include <QApplication>

namespace tessaline {

namespace {

//! Every session type, then each on its own.
QString SessionFilesFilter() {
    // The combined "all session files" pattern comes first, so it is the filter the file chooser
    // starts with.
    QStringList patterns;
    QStringList filters;
    // With two starts whose extensions are a and b, the result is "Session files (*.a *.b);;"
    // followed by each start's own filter, in ConvertStarts order.
    for (const TConvertStart &start : ConvertStarts()) {
        patterns << QStringLiteral("*.") + start.DefaultExt;
        filters << start.Filter;
    }
    return QObject::tr("Session files (%1)").arg(patterns.join(u' ')) + QStringLiteral(";;") +
           filters.join(QStringLiteral(";;"));
}

//! The files the creator writes: shell scripts here, batch files on Windows.
QString BatchFilesFilter() {
#ifdef Q_OS_WIN
    // The extension matches the one BrowseBatchFile passes as the default, so a name typed without
    // one gets it.
    return QStringLiteral("Batch files (*.bat)");
#else
    return QObject::tr("Shell scripts (*.sh)");
#endif
}

} // namespace

// The options are held by reference, so they must outlive the dialog, and every change Confirm
// makes is seen by the caller.
TLogonBatchFileCreateDlg::TLogonBatchFileCreateDlg(TLogonBatchOptions &options, QWidget *parent)
    : QDialog(parent), ui(new Ui::TLogonBatchFileCreateDlg), m_options(options) {
    ui->setupUi(this);
    ui->grpSourceDB->setTitle(m_options.SourcePanelTitle());
    ui->lblSourceDB->setText(m_options.SourcePanelText());
    ui->grpTargetDB->setTitle(m_options.TargetPanelTitle());
    ui->lblTargetDB->setText(m_options.TargetPanelText());
    ui->edtSessionFile->setText(m_options.SessionFile());
    ui->edtLogFile->setText(m_options.LogFile());
    ui->edtBatchFile->setText(m_options.BatchFile());
    // Each browse button replaces only its own box; nothing reaches the options until Confirm.
    connect(ui->btnSessionFile, &QToolButton::clicked, this, &TLogonBatchFileCreateDlg::BrowseSessionFile);
    connect(ui->btnLogFile, &QToolButton::clicked, this, &TLogonBatchFileCreateDlg::BrowseLogFile);
    connect(ui->btnBatchFile, &QToolButton::clicked, this, &TLogonBatchFileCreateDlg::BrowseBatchFile);
    // Both buttons share Confirm and differ only in what happens to the batch file after it is
    // written.
    connect(ui->btnOK, &QPushButton::clicked, this, [this] { Confirm(false); });
    connect(ui->btnCreateAndSchedule, &QPushButton::clicked, this, [this] { Confirm(true); });
}

TLogonBatchFileCreateDlg::~TLogonBatchFileCreateDlg() {
    delete ui;
}

void TLogonBatchFileCreateDlg::Confirm(bool schedule) {
    // Blanks around a name are slips of typing; a name of blanks alone is no name.
    m_options.SetSessionFile(ui->edtSessionFile->text().trimmed());
    m_options.SetLogFile(ui->edtLogFile->text().trimmed());
    m_options.SetBatchFile(ui->edtBatchFile->text().trimmed());
    // On failure the message is shown and the dialog stays open with the user's text, so it can be
    // corrected and confirmed again.
    if (!m_options.Validate()) {
        Interaction().ShowMessage(m_options.ErrorMessage());
        return;
    }
    // Runs only after validation has passed.
    m_options.Create();
    const QString batchFile = m_options.BatchFile();
    if (schedule) {
        // The hook takes the batch file as a second argument; the lambda binds it so the call fits
        // the one-argument form RunWorkspaceHook takes. With no hook set, null is passed on
        // together with the caption.
        const auto &scheduleHook = WorkspaceHooks().ScheduleBatchFile;
        RunWorkspaceHook(scheduleHook ? std::function<void(QWidget *)>(
                                            [&](QWidget *parent) { scheduleHook(parent, batchFile); })
                                      : nullptr,
                         this, tr("Scheduled Tasks"));
    } else {
        Interaction().ShowMessage(QStringLiteral("File ") + batchFile + QStringLiteral(" Created."));
        OpenFileWithDesktop(batchFile);
    }
    // Reached only once the files exist, whichever button was pressed.
    accept();
}

void TLogonBatchFileCreateDlg::BrowseSessionFile() {
    const QString file = ChooseFile(this, TFileChoice::Open, QStringLiteral("uld"), SessionFilesFilter(),
                                    ui->edtSessionFile->text());
    // An empty result means the chooser was cancelled, so the box keeps its old text.
    if (!file.isEmpty())
        ui->edtSessionFile->setText(file);
}

void TLogonBatchFileCreateDlg::BrowseLogFile() {
    const QString file = ChooseFile(this, TFileChoice::Save, QStringLiteral("log"), tr("Log files (*.log)"),
                                    ui->edtLogFile->text());
    if (!file.isEmpty())
        ui->edtLogFile->setText(file);
}

void TLogonBatchFileCreateDlg::BrowseBatchFile() {
    // mid(1) drops the first character of the extension, so a value such as ".bat" becomes "bat".
    const QString file = ChooseFile(this, TFileChoice::Save, BatchFileExtension().mid(1), BatchFilesFilter(),
                                    ui->edtBatchFile->text());
    if (!file.isEmpty())
        ui->edtBatchFile->setText(file);
}

void ShowLogonBatchFileCreateDlg(TLogonBatchOptions &options) {
    // Stack-allocated and modal; the result of exec is ignored because the outcome is left in the
    // options.
    TLogonBatchFileCreateDlg dialog(options, QApplication::activeWindow());
    dialog.exec();
}

// The parent is not used. A missing session manager and a manager without a creator both lead to
// the same "not available" message.
void CreateBatchFile(QWidget *) {
    const TSessionManager *sessions = AppGlobals().SessionManager;
    if (sessions && sessions->BatchFileCreator())
        sessions->BatchFileCreator()->CreateBatchFile();
    else
        Interaction().ShowMessage(NotAvailableMessage(QObject::tr("Create Batch File")));
}

} // namespace tessaline
