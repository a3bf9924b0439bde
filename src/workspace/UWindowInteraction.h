#pragma once

#include "log/UInteraction.h"

#include <memory>

class QInputDialog;
class QMessageBox;
class QWidget;

namespace tessaline {

//! What a message box of the interaction is for.
enum class TMessageKind { Message, Error, Confirm };

//! The box the window interaction shows for a kind, titled "Tessaline", not shown yet; a confirmation
//! offers Yes and No with No as the default, so that a stray Enter refuses.
std::unique_ptr<QMessageBox> NewMessageBox(TMessageKind kind, const QString &text, QWidget *parent);
//! The input box of InputText, holding value, not shown yet.
std::unique_ptr<QInputDialog> NewInputBox(const QString &caption, const QString &prompt, const QString &value,
                                          QWidget *parent);

//! The interaction of the window mode: modal message boxes, confirmations and input boxes on the
//! active window, and the error report dialog for exceptions. While one error report is open, a
//! further report is only logged, so that a fault that repeats (a timer, a paint) cannot pile up
//! dialogs. Main thread only.
class TWindowInteraction : public TInteraction {
public:
    void ShowMessage(const QString &text) override;
    void ShowError(const QString &text) override;
    bool Confirm(const QString &text) override;
    bool InputText(const QString &caption, const QString &prompt, QString &value) override;
    void ReportException(const QString &message) override;
};

//! Installs the window interaction and lets long loops process the window's pending messages.
void InstallWindowInteraction();

} // namespace tessaline
