#pragma once

#include <QApplication>

namespace tessaline {

//! The window mode's application object: an exception that reaches the message loop goes to the
//! application-wide exception handler instead of ending the program.
class TWindowApplication : public QApplication {
public:
    TWindowApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

//! Connects the core to the windows: the main-window run, message boxes for the interaction
//! interface and the pending-message hook of long loops.
void InstallWindowMode();

//! Sets the main window's entries (UWorkspaceHooks) that this build has: the wizards and the Help
//! menu's services. Part of InstallWindowMode.
void InstallWorkspaceHooks();

//! Sets the wizard pages' entries (UWizardHooks): the create-table dialog, the data viewer and the
//! stand-alone SQL window. Part of InstallWindowMode.
void InstallWizardHooks();

} // namespace tessaline
