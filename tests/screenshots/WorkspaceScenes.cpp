// Scenes of the main window, its start and rename dialogs, and the logon window with each kind's form.

#include "SampleSides.h"
#include "ScreenshotScenes.h"
#include "app/UAppSettings.h"
#include "base/UAppGlobals.h"
#include "session/UConvertSession.h"
#include "session/UConvertSessionObjectFactory.h"
#include "workspace/UDBLogonForm.h"
#include "workspace/UDBTransferLogonForm.h"
#include "workspace/UFormManager.h"
#include "workspace/UHostKeyForm.h"
#include "workspace/ULogonFormClassInit.h"
#include "workspace/UMDIPager.h"
#include "workspace/UMainForm.h"
#include "workspace/USSHSettingsFrame.h"
#include "workspace/UStartTaskDlg.h"
#include "workspace/UTabRenameDlg.h"

#include <QApplication>
#include <QDialog>
#include <QPlainTextEdit>
#include <QTimer>

using namespace tessaline;
using namespace tessaline::screenshots;

namespace {

//! Cancels the next modal dialog as soon as it opens (the logon window a logged-off main window
//! opens by itself), so that the scene's own window is the one rendered.
void CancelNextModalDialog() {
    auto *poll = new QTimer(qApp);
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, tries] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog && ++*tries < 200)
            return;
        poll->deleteLater();
        if (dialog)
            dialog->reject();
    });
    poll->start(10);
}

//! The main window over the sample sides, logged on, with two SQL windows as tabs.
std::shared_ptr<QWidget> LoggedOnMainWindow() {
    PublishSampleSides();
    AppSettings().ShowLaunch = false;
    auto window = std::make_shared<TMainForm>();
    TMDIPager &pager = window->FormManager().Pager();
    pager.AddChild(new QPlainTextEdit(QStringLiteral("select * from customers")),
                   QStringLiteral("Source SQLite: Query"));
    pager.AddChild(new QPlainTextEdit(QStringLiteral("select count(*) from orders")),
                   QStringLiteral("Target SQLite: Query"));
    return window;
}

const bool mainWindowLoggedOff = RegisterScreenshotScene(QStringLiteral("main-window-logged-off"), [] {
    CancelNextModalDialog();
    return std::make_shared<TMainForm>(UnconnectedSide(QStringLiteral("MsSql")),
                                       UnconnectedSide(QStringLiteral("Oracle")));
});

const bool mainWindowLoggedOn =
    RegisterScreenshotScene(QStringLiteral("main-window-logged-on"), LoggedOnMainWindow);

const bool startDialog = RegisterScreenshotScene(QStringLiteral("start-dialog"), [] {
    PublishSampleSides();
    const auto &sessions =
        dynamic_cast<const TConvertSessionObjectFactory &>(*AppGlobals().SessionObjectFactory);
    TTaskSession(sessions.GetSessionFileSetting(QStringLiteral("QueryToTable")))
        .AddToRecentFiles(QStringLiteral("/home/ana/sessions/monthly sales.ulq"));
    TTaskSession(sessions.GetSessionFileSetting(QStringLiteral("TableSetToTableSet")))
        .AddToRecentFiles(QStringLiteral("/home/ana/sessions/shop to warehouse.ula"));
    // The dialog takes its starts from the main window's actions, enabled as when logged on.
    // The pair frees the dialog before the main window it reads.
    const std::shared_ptr<QWidget> mainWindow = LoggedOnMainWindow();
    // As on a first start: the dialog is offered at start.
    AppSettings().ShowLaunch = true;
    auto both = std::make_shared<std::pair<std::shared_ptr<QWidget>, std::unique_ptr<TStartTaskDlg>>>(
        mainWindow, std::make_unique<TStartTaskDlg>(mainWindow.get(), nullptr));
    return std::shared_ptr<QWidget>(both, both->second.get());
});

const bool tabRename = RegisterScreenshotScene(QStringLiteral("tab-rename"), [] {
    auto dialog = std::make_shared<TTabRenameDlg>();
    dialog->SetCurrentName(QStringLiteral("Source SQLite: Query"));
    return dialog;
});

//! The logon window with the kind's form on the source page, its SSH group open or closed.
std::shared_ptr<QWidget> LogonWindow(const QString &kind, bool sshOpen) {
    RegisterLogonForms();
    const QString otherKind =
        kind == QLatin1String("Oracle") ? QStringLiteral("MsSql") : QStringLiteral("Oracle");
    auto window = std::make_shared<TDBTransferLogonForm>(UnconnectedSide(kind), UnconnectedSide(otherKind));
    window->SourceForm()->findChild<TSSHSettingsFrame *>()->SetExpanded(sshOpen);
    return window;
}

const bool logonForms = [] {
    const struct {
        const char *kind, *name;
    } kinds[] = {
        {"MsSql", "sql-server"}, {"Oracle", "oracle"}, {"Sqlite", "sqlite"}, {"Postgres", "postgresql"}};
    for (const auto &k : kinds) {
        const QString kind = QLatin1String(k.kind);
        const QString name = QStringLiteral("logon-") + QLatin1String(k.name);
        RegisterScreenshotScene(name, [kind] { return LogonWindow(kind, false); });
        RegisterScreenshotScene(name + QStringLiteral("-ssh"), [kind] { return LogonWindow(kind, true); });
    }
    return true;
}();

const bool hostKeyQuestion = RegisterScreenshotScene(QStringLiteral("host-key-question"), [] {
    return std::make_shared<THostKeyForm>(
        nullptr, QStringLiteral("gate.example.com:22"),
        QStringLiteral("SHA256:nThbg6kXUpJWGl7E1IGOCspRomTxdCARLviKw6E5SY8"), 256);
});

} // namespace
