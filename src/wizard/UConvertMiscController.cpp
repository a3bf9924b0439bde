/*
 * Binds the log file edit and the error budget spin box, adds a browse action to the edit, and
 * reports edits through DoChange. The controller copies both values between the view and
 * TConvertMiscOptions on load and save. Every change of the log file name is tried at once by
 * writing an empty text to it, and a name that fails is cleared.
 */
#include "wizard/UConvertMiscController.h"

#include "base/UFolders.h"
#include "base/UTextFiles.h"
#include "log/UInteraction.h"
#include "wizard/UConvertUIPackage.h"

#include <QAction>
#include <QDate>
#include <QFileDialog>
#include <QLineEdit>
#include <QSpinBox>
#include <QStyle>

namespace tessaline {

namespace {

// The event name under which each control's change handler is set and watched.
const QString Changed = QStringLiteral("changed");

TConvertMiscView::TFileChooser &FileChooser() {
    // One chooser shared by all views. While it is empty, BrowseLogFile falls back to QFileDialog.
    static TConvertMiscView::TFileChooser chooser;
    return chooser;
}

} // namespace

TConvertMiscView::TConvertMiscView(TConvertMiscUIPackage &package) : m_package(package) {
    QLineEdit *edit = m_package.edtLogFile;
    // A typed name would be tried at every key stroke, each leaving a file behind.
    edit->setReadOnly(true);
    QAction *browse = edit->addAction(edit->style()->standardIcon(QStyle::SP_DialogOpenButton),
                                      QLineEdit::TrailingPosition);
    browse->setObjectName(QStringLiteral("actBrowseLogFile"));
    browse->setToolTip(QObject::tr("Browse"));
    QObject::connect(browse, &QAction::triggered, edit, [this] { BrowseLogFile(); });
    // The default name is set before the textChanged handler is attached, so it is not tried while
    // the view is built.
    edit->setText(DefaultLogFile());
    // A new session starts with the options' budget; 0 would allow any number of errors.
    m_package.edtErrorsToAllow->setValue(TConvertMiscOptions::DefaultErrorsToAllow);

    SetEvent(edit, &QLineEdit::textChanged, Changed, [this] {
        LogFileChanged();
        DoChange(m_package.edtLogFile);
    });
    WatchEvent(edit, Changed);
    SetEvent(m_package.edtErrorsToAllow, &QSpinBox::valueChanged, Changed,
             [this] { DoChange(m_package.edtErrorsToAllow); });
    WatchEvent(m_package.edtErrorsToAllow, Changed);
}

// The current date is part of the name, so each calendar day gets its own default file.
QString TConvertMiscView::DefaultLogFile() {
    return GetAppDataFolder(QStringLiteral("Tessaline")) +
           QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".log");
}

void TConvertMiscView::SetFileChooser(TFileChooser chooser) {
    FileChooser() = std::move(chooser);
}

int TConvertMiscView::ErrorsToAllow() const {
    return m_package.edtErrorsToAllow->value();
}

void TConvertMiscView::SetErrorsToAllow(int count) {
    m_package.edtErrorsToAllow->setValue(count);
}

QString TConvertMiscView::LogFile() const {
    return m_package.edtLogFile->text();
}

void TConvertMiscView::SetLogFile(const QString &fileName) {
    m_package.edtLogFile->setText(fileName);
}

void TConvertMiscView::BrowseLogFile() {
    const QString current = LogFile();
    const QString chosen =
        FileChooser()
            ? FileChooser()(current)
            : QFileDialog::getSaveFileName(m_package.edtLogFile->window(), QObject::tr("Log File"), current,
                                           QObject::tr("Log files (*.log);;All files (*)"));
    // Either chooser returns an empty name on cancel, which keeps the current file.
    if (!chosen.isEmpty())
        SetLogFile(chosen);
}

void TConvertMiscView::LogFileChanged() {
    const QString fileName = LogFile();
    if (fileName.isEmpty())
        return;
    // An empty return means the file could be written; any other text is the reason it could not.
    const QString failure = TryWriteTextFile(QString(), fileName);
    if (failure.isEmpty())
        return;
    Interaction().ShowMessage(QStringLiteral("Can not create log file \"") + fileName +
                              QStringLiteral("\": ") + failure +
                              QStringLiteral(", please select another file."));
    // Clearing fires textChanged again, but that call returns early at the empty-name check, so no
    // second message appears.
    m_package.edtLogFile->clear();
    m_package.edtLogFile->setFocus();
}

void TConvertMiscController::InitUI() {
    SetView(std::make_unique<TConvertMiscView>(CastUIPackage<TConvertMiscUIPackage>(UIPackage())));
}

TConvertMiscView &TConvertMiscController::View() const {
    return static_cast<TConvertMiscView &>(*TDataConvertController::View());
}

TConvertMiscOptions &TConvertMiscController::Options() const {
    return CastOptions<TConvertMiscOptions>(TDataConvertController::Options());
}

// Sets the view from the options, so the view's change handlers run and the log file name is
// tried.
void TConvertMiscController::DoLoadSessionOptions() {
    View().SetErrorsToAllow(Options().ErrorsToAllow());
    View().SetLogFile(Options().LogFile());
}

void TConvertMiscController::DoSaveSessionOptions() {
    Options().SetErrorsToAllow(View().ErrorsToAllow());
    Options().SetLogFile(View().LogFile());
}

} // namespace tessaline
