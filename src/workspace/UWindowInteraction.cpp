/*
 * Implements the interaction interface with Qt dialogs on the active window. Messages, errors and
 * confirmations build a box with NewMessageBox and run it modally, and text input runs NewInputBox
 * and writes back only on accept. Exception reports share one flag that is set while a report
 * dialog is open, so a report raised in the meantime returns at once. InstallWindowInteraction
 * registers a single static instance together with a hook that processes Qt's pending events.
 */
#include "workspace/UWindowInteraction.h"

#include "workspace/UExceptionReportForm.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QScopeGuard>

namespace tessaline {

namespace {

const QString ProductName = QStringLiteral("Tessaline");

// A function-local static, created on first use; it is true only while ReportException's dialog is
// running.
bool &ReportOpen() {
    static bool open = false;
    return open;
}

} // namespace

std::unique_ptr<QMessageBox> NewMessageBox(TMessageKind kind, const QString &text, QWidget *parent) {
    auto box = std::make_unique<QMessageBox>(parent);
    box->setWindowTitle(ProductName);
    box->setText(text);
    switch (kind) {
    case TMessageKind::Message:
        box->setIcon(QMessageBox::Information);
        box->setStandardButtons(QMessageBox::Ok);
        break;
    case TMessageKind::Error:
        box->setIcon(QMessageBox::Critical);
        box->setStandardButtons(QMessageBox::Ok);
        break;
    case TMessageKind::Confirm:
        box->setIcon(QMessageBox::Question);
        box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box->setDefaultButton(QMessageBox::No);
        break;
    }
    return box;
}

std::unique_ptr<QInputDialog> NewInputBox(const QString &caption, const QString &prompt, const QString &value,
                                          QWidget *parent) {
    auto box = std::make_unique<QInputDialog>(parent);
    box->setWindowTitle(caption.isEmpty() ? ProductName : caption);
    box->setLabelText(prompt);
    box->setInputMode(QInputDialog::TextInput);
    box->setTextValue(value);
    // Room for a path or a tab caption without scrolling, whatever the value's length now; the
    // dialog's own layout sizes it from the edit.
    if (auto *edit = box->findChild<QLineEdit *>())
        edit->setMinimumWidth(box->fontMetrics().averageCharWidth() * 48);
    return box;
}

void TWindowInteraction::ShowMessage(const QString &text) {
    NewMessageBox(TMessageKind::Message, text, QApplication::activeWindow())->exec();
}

void TWindowInteraction::ShowError(const QString &text) {
    NewMessageBox(TMessageKind::Error, text, QApplication::activeWindow())->exec();
}

bool TWindowInteraction::Confirm(const QString &text) {
    return NewMessageBox(TMessageKind::Confirm, text, QApplication::activeWindow())->exec() ==
           QMessageBox::Yes;
}

bool TWindowInteraction::InputText(const QString &caption, const QString &prompt, QString &value) {
    const std::unique_ptr<QInputDialog> box =
        NewInputBox(caption, prompt, value, QApplication::activeWindow());
    // Cancelling or closing the box leaves value untouched and returns false.
    if (box->exec() != QDialog::Accepted)
        return false;
    value = box->textValue();
    return true;
}

void TWindowInteraction::ReportException(const QString &message) {
    if (ReportOpen())
        return;
    ReportOpen() = true;
    // The guard clears the flag however the dialog ends, including by an exception, so later
    // reports are not blocked for good.
    const auto closed = qScopeGuard([] { ReportOpen() = false; });
    TExceptionReportForm form(message, QApplication::activeWindow());
    form.exec();
}

void InstallWindowInteraction() {
    static TWindowInteraction interaction;
    SetInteraction(&interaction);
    // The core calls this hook to have Qt handle pending events, such as repaints and input,
    // between its own steps.
    SetProcessMessagesHook([] { QApplication::processEvents(); });
}

} // namespace tessaline
