/*
 * Wires the core to the windowed build. InstallWindowMode installs the window interaction,
 * registers the logon forms, fills the workspace and wizard hook tables, and gives TDBTransfer a
 * runner that creates the main window and enters the event loop. TWindowApplication wraps each
 * event delivery so that an exception from a handler reaches the application's handler instead of
 * leaving the loop. Entries not set here, such as CheckUpdate, stay empty, so their commands
 * report themselves as unavailable.
 */
#include "workspace/UWindowMode.h"

#include "app/UApp.h"
#include "app/UDBTransfer.h"
#include "base/UException.h"
#include "session/ULogonBatchFileCreator.h"
#include "wizard/UWizardActions.h"
#include "wizard/UWizardHooks.h"
#include "workspace/UCreateTableDlg.h"
#include "workspace/UDBInfoDlg.h"
#include "workspace/ULogonBatchFileCreateDlg.h"
#include "workspace/ULogonFormClassInit.h"
#include "workspace/UMainForm.h"
#include "workspace/USqlForm.h"
#include "workspace/USupportServices.h"
#include "workspace/UTaskListForm.h"
#include "workspace/UViewDataForm.h"
#include "workspace/UWindowInteraction.h"
#include "workspace/UWorkspaceHooks.h"

namespace tessaline {

namespace {

const QString ProductName = QStringLiteral("Tessaline");

// Blocks until the event loop ends; the main form lives on this stack frame for the whole run.
void RunMainWindow() {
    QApplication::setApplicationDisplayName(ProductName);
    TMainForm mainForm;
    mainForm.show();
    QApplication::exec();
}

} // namespace

TWindowApplication::TWindowApplication(int &argc, char **argv) : QApplication(argc, argv) {}

// With no TApp instance, the exception is swallowed without a report; either way the event counts
// as unhandled and the loop goes on.
bool TWindowApplication::notify(QObject *receiver, QEvent *event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        if (TApp::HasInstance())
            TApp::Instance()->HandleException(ExceptionMessage(e));
        return false;
    } catch (...) {
        if (TApp::HasInstance())
            TApp::Instance()->HandleException(tr("Unknown error."));
        return false;
    }
}

// Each window of the workspace that the main window or another window opens sets its entry here.
void InstallWorkspaceHooks() {
    TWorkspaceHooks &hooks = WorkspaceHooks();
    // The core's batch file creator shows its dialog through the runner the windows give it.
    TLogonBatchFileCreator::SetDialogRunner(ShowLogonBatchFileCreateDlg);
    hooks.CreateBatchFile = CreateBatchFile;
    hooks.CreateSqlForm = [](TDBObjectFactory *factory) -> QWidget * {
        auto *form = new TSqlForm;
        form->Bind(factory);
        return form;
    };
    hooks.LoadSqlFile = [](QWidget *form, const QString &fileName) {
        // qobject_cast gives null for a widget that is not a SQL form, so any other widget is
        // ignored silently.
        if (auto *sqlForm = qobject_cast<TSqlForm *>(form))
            sqlForm->LoadSqlFile(fileName);
    };
    hooks.RunSql = [](QWidget *form, const QString &sql) {
        if (auto *sqlForm = qobject_cast<TSqlForm *>(form)) {
            sqlForm->SetSqlText(sql);
            sqlForm->Run();
        }
    };
    // The wizard class argument is not used here: a session file, when given, decides the wizard,
    // and otherwise a new-session wizard opens for the convert type.
    hooks.RunWizard = [](QWidget *, const QString &, const QString &convertType, const QString &sessionFile) {
        if (sessionFile.isEmpty())
            ShowNewSessionWizard(convertType);
        else
            ShowSessionFileWizard(sessionFile);
    };
    hooks.ShowDatabaseInformation = ShowDatabaseInformation;
    hooks.ShowScheduledTasks = ShowScheduledTasks;
    hooks.ScheduleBatchFile = ShowTaskListFor;
    hooks.ShowHelpContent = [](QWidget *parent) { ShowHelpContent(parent); };
    hooks.ShowLog = ShowLogWindow;
    hooks.OpenExceptionFile = [](QWidget *) { OpenExceptionFile(); };
    // The homepage and support-mail entries stay empty when the build has no address, so their
    // menu commands report them as unavailable.
    if (HasHomepage())
        hooks.OpenHomepage = [](QWidget *) { OpenHomepage(); };
    if (HasSupportEmail())
        hooks.SendSupportEmail = [](QWidget *) { OpenSupportEmail(); };
    hooks.ShowAbout = ShowAboutBox;
}

// The wizard pages reach the workspace's dialogs through their own hooks, as they sit below it.
void InstallWizardHooks() {
    TWizardHooks &hooks = WizardHooks();
    hooks.CreateTable = ExecuteCreateDestTable;
    // The dialog lives on this stack frame; ShowData returns only after it closes and its query is
    // released.
    hooks.ShowData = [](QWidget *parent, TDBObjectFactory *factory, const QString &sql) {
        TViewDataForm form(parent);
        form.Bind(factory);
        form.ShowData(sql);
    };
    hooks.ShowStandaloneSql = [](TDBObjectFactory *factory, const QString &sql) {
        TSqlForm form;
        form.Bind(factory);
        form.SetSqlText(sql);
        form.ShowStandalone();
    };
}

void InstallWindowMode() {
    InstallWindowInteraction();
    RegisterLogonForms();
    InstallWorkspaceHooks();
    InstallWizardHooks();
    // Setting the runner shows nothing yet; the main window opens only when TDBTransfer calls it.
    TDBTransfer::SetWindowRunner(RunMainWindow);
}

} // namespace tessaline
