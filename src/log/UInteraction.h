#pragma once

#include <functional>

#include <QString>

namespace tessaline {

//! How the core asks or tells the user something. The window mode installs an implementation
//! with message boxes; the default one answers without asking (a confirmation is refused, an input is
//! cancelled) and only logs, so that a command-line run goes on or fails with a clear log line.
//! Main thread only.
class TInteraction {
public:
    virtual ~TInteraction() = default;

    virtual void ShowMessage(const QString &text);
    virtual void ShowError(const QString &text);
    //! A yes/no question; true for yes.
    virtual bool Confirm(const QString &text);
    //! Whether to trust the host key an SSH server sent that the known-hosts store does not hold;
    //! true to trust it. Asks Confirm with HostKeyQuestion, so that a window may show the key its own way.
    virtual bool ConfirmHostKey(const QString &server, const QString &fingerprint, int bits);
    //! Asks for a text; false when the user cancels.
    virtual bool InputText(const QString &caption, const QString &prompt, QString &value);
    //! The exception report of a fault that reached the top.
    virtual void ReportException(const QString &message);
};

//! The question about an unknown SSH host key: its fingerprint and its size in bits.
QString HostKeyQuestion(const QString &fingerprint, int bits);

//! The installed interaction, or the default one.
TInteraction &Interaction();
//! Installs an interaction (not owned); nullptr restores the default.
void SetInteraction(TInteraction *interaction);

//! Lets the window process its pending messages, at most once every 30 ms; does nothing until the
//! window mode sets a hook, so a command-line run pays one test.
void ProcessMessages();
void SetProcessMessagesHook(std::function<void()> hook);

} // namespace tessaline
