/*
 * Builds the main window: the toolbar, the source and target object trees, the MDI area driven by
 * TDBConvertFormManager, and the menu actions. Two database facades, m_source and m_target, hold
 * the connections. SetLoggedOn switches every connection-dependent action and control together.
 * EnterLoggedOn and Logoff tie that switch to the trees, the tab captions and the window title.
 * After the window is first shown, AfterShow starts the logon and can open the start-task dialog.
 * Wizards, SQL windows and support services are reached through workspace hooks; when a hook is
 * missing, the user gets a "not available" message.
 */
#include "workspace/UMainForm.h"

#include "app/UAppSettings.h"
#include "base/UAppGlobals.h"
#include "base/UException.h"
#include "db/UDBDictionary.h"
#include "db/UDBObjectFactory.h"
#include "log/UInteraction.h"
#include "ui_UMainForm.h"
#include "wizard/UFileChooser.h"
#include "workspace/UConvertStarts.h"
#include "workspace/UDBObjectView.h"
#include "workspace/UDBTransferLogonForm.h"
#include "workspace/UFormManager.h"
#include "workspace/UStartTaskDlg.h"
#include "workspace/UWorkspaceHooks.h"

#include <QDialog>
#include <QMdiSubWindow>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

namespace tessaline {

namespace {

// The base of every title the window shows; the logon state is appended to it.
const QString Title = QStringLiteral("Tessaline");

//! The action's caption as the menu shows it, without its mnemonic mark.
QString PlainCaption(const QAction *action) {
    // Removes every '&', so "&Help" becomes "Help".
    return QString(action->text()).remove(u'&');
}

} // namespace

// Takes its two factories from the application globals.
TMainForm::TMainForm(QWidget *parent)
    : TMainForm(AppGlobals().SourceDBObjectFactory, AppGlobals().DestDBObjectFactory, parent) {}

TMainForm::TMainForm(TDBObjectFactory *source, TDBObjectFactory *target, QWidget *parent)
    : QMainWindow(parent), ui(new Ui::TMainForm), m_source(source), m_target(target) {
    ui->setupUi(this);
    ui->splMain->setStretchFactor(1, 1);
    // Gives the tree pane 233 pixels and the rest of the current width to the document area;
    // stretch factor 1 on the second pane sends later resizes there too.
    ui->splMain->setSizes({233, width() - 233});
    ui->actAbout->setText(tr("About Tessaline"));
    ui->actExit->setShortcut(QKeySequence::Quit);
    // Services that this build or its configuration lacks are not offered at all.
    ui->actCheckUpdate->setVisible(bool(WorkspaceHooks().CheckUpdate));
    ui->actHomepage->setVisible(bool(WorkspaceHooks().OpenHomepage));
    ui->actSupportEmail->setVisible(bool(WorkspaceHooks().SendSupportEmail));
    m_formManager = std::make_unique<TDBConvertFormManager>(ui->mdiArea, ui->pgcChild, source, target);

    CreateToolBar();
    // Each tree carries the same four wizard actions as the toolbar's "Import" menu.
    for (QTreeWidget *tree : {ui->tvSourceDB, ui->tvTargetDB})
        tree->addActions(
            {ui->actTableToTable, ui->actQueryToTable, ui->actTablesToTables, ui->actTablesToTable});
    m_sourceView = new TDBObjectView(ui->tvSourceDB, ui->lblSourceSchema, ui->cbbSourceSchema,
                                     ui->actSourceViewTableData);
    m_targetView = new TDBObjectView(ui->tvTargetDB, ui->lblTargetSchema, ui->cbbTargetSchema,
                                     ui->actTargetViewTableData);
    ConnectActions();
    // Starts with everything that needs a connection disabled, until EnterLoggedOn.
    SetLoggedOn(false);
    setWindowTitle(Title);
    if (const QScreen *desktop = screen())
        move(desktop->availableGeometry().center() - rect().center());
}

TMainForm::~TMainForm() {
    delete ui;
}

void TMainForm::CreateToolBar() {
    ui->tlbMain->addAction(ui->actLogon);
    // Names the generated toolbar buttons so they can be found by object name.
    ui->tlbMain->widgetForAction(ui->actLogon)->setObjectName(QStringLiteral("btnLogon"));
    ui->tlbMain->addAction(ui->actLogoff);
    ui->tlbMain->widgetForAction(ui->actLogoff)->setObjectName(QStringLiteral("btnLogoff"));
    ui->actLogon->setIcon(style()->standardIcon(QStyle::SP_DialogYesButton));
    ui->actLogoff->setIcon(style()->standardIcon(QStyle::SP_DialogNoButton));
    ui->tlbMain->addSeparator();

    auto *wizards = new QMenu(this);
    wizards->addActions(
        {ui->actTableToTable, ui->actQueryToTable, ui->actTablesToTables, ui->actTablesToTable});
    auto *queries = new QMenu(this);
    queries->addActions({ui->actQuerySource, ui->actQueryTarget});
    AddDropDownButton(QStringLiteral("btnExport"), tr("Import"), wizards)
        ->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    AddDropDownButton(QStringLiteral("btnQuery"), tr("Sql Query"), queries)
        ->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    AddDropDownButton(QStringLiteral("btnSession"), tr("Open Session File"), ui->mnuOpenSession)
        ->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    // Has no menu, so a click runs ShowStartDialog instead of opening a pop-up.
    QToolButton *taskList = AddDropDownButton(QStringLiteral("btnTaskList"), tr("Select Task"), nullptr);
    taskList->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
    connect(taskList, &QToolButton::clicked, this, &TMainForm::ShowStartDialog);
}

QToolButton *TMainForm::AddDropDownButton(const QString &name, const QString &hint, QMenu *menu) {
    auto *button = new QToolButton(ui->tlbMain);
    button->setObjectName(name);
    button->setText(hint);
    button->setToolTip(hint);
    button->setStatusTip(hint);
    button->setToolButtonStyle(ui->tlbMain->toolButtonStyle());
    // Keeps hand-made buttons in step with the toolbar's own buttons when its style changes.
    connect(ui->tlbMain, &QToolBar::toolButtonStyleChanged, button, &QToolButton::setToolButtonStyle);
    if (menu) {
        button->setMenu(menu);
        // A click anywhere on the button opens the menu, because the button has no action of its
        // own.
        button->setPopupMode(QToolButton::InstantPopup);
    }
    ui->tlbMain->addWidget(button);
    // Every button made here, the task list button included, is switched with the logon state in
    // SetLoggedOn.
    m_loggedOnControls.append(button);
    return button;
}

void TMainForm::ConnectActions() {
    connect(ui->actLogon, &QAction::triggered, this, &TMainForm::Logon);
    connect(ui->actLogoff, &QAction::triggered, this, &TMainForm::Logoff);
    connect(ui->actExit, &QAction::triggered, this, &QWidget::close);
    for (const TConvertStart &start : ConvertStarts()) {
        // The actions are found by the object names recorded in each start, so a start whose name
        // matches no action gets no connection.
        connect(findChild<QAction *>(start.WizardAction), &QAction::triggered, this,
                [this, &start] { StartWizard(start, QString()); });
        connect(findChild<QAction *>(start.SessionAction), &QAction::triggered, this,
                [this, &start] { StartSessionWizard(start); });
    }
    connect(ui->actQuerySource, &QAction::triggered, this,
            [this] { m_formManager->NewSourceQuery(SidePrefix(m_source, true)); });
    connect(ui->actQueryTarget, &QAction::triggered, this,
            [this] { m_formManager->NewTargetQuery(SidePrefix(m_target, false)); });
    connect(ui->actOpenSourceSql, &QAction::triggered, this, [this] { OpenSql(m_source, true); });
    connect(ui->actOpenTargetSql, &QAction::triggered, this, [this] { OpenSql(m_target, false); });
    connect(ui->actSourceViewTableData, &QAction::triggered, this,
            [this] { ViewTableData(m_source, *m_sourceView, true); });
    connect(ui->actTargetViewTableData, &QAction::triggered, this,
            [this] { ViewTableData(m_target, *m_targetView, false); });

    const TWorkspaceHooks &hooks = WorkspaceHooks();
    // Each pair joins an action to its hook; the action's caption without '&' is what
    // RunWorkspaceHook receives as the service's name.
    const QList<std::pair<QAction *, const std::function<void(QWidget *)> *>> services = {
        {ui->actDatabaseInformation, &hooks.ShowDatabaseInformation},
        {ui->actCreateBatchFile, &hooks.CreateBatchFile},
        {ui->actHelpContent, &hooks.ShowHelpContent},
        {ui->actOpenExceptionFile, &hooks.OpenExceptionFile},
        {ui->actHomepage, &hooks.OpenHomepage},
        {ui->actSupportEmail, &hooks.SendSupportEmail},
        {ui->actCheckUpdate, &hooks.CheckUpdate},
        {ui->actAbout, &hooks.ShowAbout},
    };
    for (const auto &[action, hook] : services)
        connect(action, &QAction::triggered, this,
                [this, action, hook] { RunWorkspaceHook(*hook, this, PlainCaption(action)); });
    connect(ui->actScheduledTasks, &QAction::triggered, this, [this] { m_formManager->ShowTaskList(this); });
    connect(ui->actShowLog, &QAction::triggered, this, [this] { m_formManager->ShowLog(this); });

    connect(ui->actArrange, &QAction::triggered, this, &TMainForm::ArrangeIcons);
    connect(ui->actCascade, &QAction::triggered, ui->mdiArea, &QMdiArea::cascadeSubWindows);
    connect(ui->actCloseChild, &QAction::triggered, ui->mdiArea, &QMdiArea::closeActiveSubWindow);
    connect(ui->actMinimizeAll, &QAction::triggered, this, &TMainForm::MinimizeAll);
    connect(ui->actTileHorizontally, &QAction::triggered, this, [this] { Tile(true); });
    connect(ui->actTileVertically, &QAction::triggered, this, [this] { Tile(false); });
}

void TMainForm::showEvent(QShowEvent *event) {
    QMainWindow::showEvent(event);
    // Spontaneous shows come from the window system, for example a restore from minimised, so only
    // a show made by the program schedules AfterShow. The zero timer lets the window appear before
    // the logon dialog opens.
    if (!event->spontaneous())
        QTimer::singleShot(0, this, &TMainForm::AfterShow);
}

void TMainForm::AfterShow() {
    // If either side lacks a connection, the logon runs. If both are already connected but the
    // window still shows the logged-off state, the state is entered without asking.
    if (!m_source.IsConnected() || !m_target.IsConnected())
        ui->actLogon->trigger();
    else if (ui->actLogon->isEnabled())
        EnterLoggedOn();
    // A cancelled or failed logon ends here, so the start dialog never opens without both
    // connections.
    if (!m_source.IsConnected() || !m_target.IsConnected())
        return;
    // Shown at most once per window, and only when the setting asks for it.
    if (AppSettings().ShowLaunch && !m_startDialogShown)
        ShowStartDialog();
}

void TMainForm::ShowStartDialog() {
    m_startDialogShown = true;
    // The dialog reports a start by its index into ConvertStarts, and the callback maps the index
    // back to the start.
    TStartTaskDlg dialog(
        this, [this](int start, const QString &fileName) { StartWizard(ConvertStarts()[start], fileName); },
        this);
    dialog.exec();
}

void TMainForm::Logon() {
    // Created on first use and reused by every later logon.
    if (!m_logonForm)
        m_logonForm = new TDBTransferLogonForm(m_source.Factory(), m_target.Factory(), this);
    if (m_logonForm->ShowLogon())
        EnterLoggedOn();
}

// Called both after a successful logon dialog and from AfterShow when both sides are already
// connected.
void TMainForm::EnterLoggedOn() {
    SetLoggedOn(true);
    AttachSide(m_source, QStringLiteral("Source"));
    AttachSide(m_target, QStringLiteral("Target"));
    // For providers P and Q the title reads "Tessaline -- Source P: <connection>  Target Q:
    // <connection>".
    setWindowTitle(Title + QStringLiteral(" -- Source ") + m_source.ProviderName() + QStringLiteral(": ") +
                   m_source.ConnectionText() + QStringLiteral("  Target ") + m_target.ProviderName() +
                   QStringLiteral(": ") + m_target.ConnectionText());
}

void TMainForm::Logoff() {
    // The target is asked to log off only after the source agreed; a refusal from either leaves
    // the window's state as it was.
    if (!m_source.Logoff() || !m_target.Logoff())
        return;
    SetLoggedOn(false);
    DetachSides();
    // Before the title: a maximised child puts back the title it joined when it closes.
    m_formManager->CloseAll();
    setWindowTitle(Title + QStringLiteral(" -- Not Logged On"));
}

// Logon is enabled only when everything else in the list is disabled, and the reverse, so only one
// of logon and logoff can be triggered.
void TMainForm::SetLoggedOn(bool loggedOn) {
    const QList<QAction *> actions = {ui->actLogoff,
                                      ui->actTableToTable,
                                      ui->actQueryToTable,
                                      ui->actTablesToTables,
                                      ui->actTablesToTable,
                                      ui->actTableToTableSession,
                                      ui->actQueryToTableSession,
                                      ui->actTablesToTablesSession,
                                      ui->actTablesToTableSession,
                                      ui->actQuerySource,
                                      ui->actQueryTarget,
                                      ui->actOpenSourceSql,
                                      ui->actOpenTargetSql,
                                      ui->actCreateBatchFile,
                                      ui->actScheduledTasks,
                                      ui->actSourceViewTableData,
                                      ui->actTargetViewTableData,
                                      ui->mnuOpenSession->menuAction()};
    for (QAction *action : actions)
        action->setEnabled(loggedOn);
    for (QWidget *control : m_loggedOnControls)
        control->setEnabled(loggedOn);
    ui->cbbSourceSchema->setEnabled(loggedOn);
    ui->cbbTargetSchema->setEnabled(loggedOn);
    ui->actLogon->setEnabled(!loggedOn);
}

// The side is chosen by comparing addresses with m_source, so only the two member facades may be
// passed.
void TMainForm::AttachSide(TDBFacade &facade, const QString &role) {
    const bool source = &facade == &m_source;
    QWidget *page = source ? ui->tsSourceDB : ui->tsTargetDB;
    // Renames the side's page to "<provider> (Source)" or "<provider> (Target)".
    ui->pgDBs->setTabText(ui->pgDBs->indexOf(page),
                          facade.ProviderName() + QStringLiteral(" (") + role + QStringLiteral(")"));
    // An attach failure is shown as an error while the window stays logged on; the page's caption
    // is already set.
    try {
        (source ? m_sourceView : m_targetView)->Attach(facade.Factory());
    } catch (const std::exception &e) {
        Interaction().ShowError(ExceptionMessage(e));
    }
}

// Puts the page captions back to the logged-off names.
void TMainForm::DetachSides() {
    m_sourceView->Clear();
    m_targetView->Clear();
    ui->pgDBs->setTabText(ui->pgDBs->indexOf(ui->tsSourceDB), tr("Source DB"));
    ui->pgDBs->setTabText(ui->pgDBs->indexOf(ui->tsTargetDB), tr("Target DB"));
}

void TMainForm::StartWizard(const TConvertStart &start, const QString &sessionFile) {
    const auto &runWizard = WorkspaceHooks().RunWizard;
    // The message is named after the start's wizard action.
    if (!runWizard) {
        Interaction().ShowMessage(
            NotAvailableMessage(PlainCaption(findChild<QAction *>(start.WizardAction))));
        return;
    }
    runWizard(this, start.WizardClass, start.ConvertType, sessionFile);
    // Brings the main window back to the front once runWizard has returned.
    raise();
    activateWindow();
}

// The hook is checked before the file chooser, so no file is asked for when it cannot be used.
void TMainForm::StartSessionWizard(const TConvertStart &start) {
    if (!WorkspaceHooks().RunWizard) {
        Interaction().ShowMessage(
            NotAvailableMessage(PlainCaption(findChild<QAction *>(start.SessionAction))));
        return;
    }
    // A cancelled chooser returns an empty name and starts nothing.
    const QString fileName = ChooseOpenFile(start.DefaultExt, start.Filter);
    if (!fileName.isEmpty())
        StartWizard(start, fileName);
}

void TMainForm::OpenSql(TDBFacade &facade, bool source) {
    // Checked before any file is chosen.
    if (!WorkspaceHooks().CreateSqlForm) {
        Interaction().ShowMessage(NotAvailableMessage(tr("The SQL window")));
        return;
    }
    const QString fileName = ChooseOpenFile(QStringLiteral("sql"), tr("Sql File (*.sql)"));
    if (fileName.isEmpty())
        return;
    if (source)
        m_formManager->OpenSourceSqlFile(fileName, SidePrefix(facade, true));
    else
        m_formManager->OpenTargetSqlFile(fileName, SidePrefix(facade, false));
}

void TMainForm::ViewTableData(TDBFacade &facade, const TDBObjectView &view, bool source) {
    // Returns without a message when the side is not connected.
    if (!facade.IsConnected())
        return;
    const QString table = view.SelectedTableOrView();
    if (table.isEmpty()) {
        Interaction().ShowMessage(QStringLiteral("Please select a ") + facade.ProviderName() +
                                  QStringLiteral(" table or view."));
        return;
    }
    // The side's dictionary builds the query from the schema and the table selected in the tree.
    const QString sql = facade.Factory()->GetDictionary()->GetSelectAllSQL(view.CurrentSchema(), table);
    if (source)
        m_formManager->ViewSourceTableData(sql, SidePrefix(facade, true));
    else
        m_formManager->ViewTargetTableData(sql, SidePrefix(facade, false));
}

// For a provider named P the prefix is "Source P:" or "Target P:".
QString TMainForm::SidePrefix(const TDBFacade &facade, bool source) {
    return (source ? QStringLiteral("Source ") : QStringLiteral("Target ")) + facade.ProviderName() + u':';
}

QString TMainForm::ChooseOpenFile(const QString &defaultExt, const QString &filter) {
    return ChooseFile(this, TFileChoice::Open, defaultExt, filter);
}

// Only minimised children move; normal and maximised ones stay where they are.
void TMainForm::ArrangeIcons() {
    // Minimised children line up along the bottom edge, left to right.
    int left = 0;
    const int bottom = ui->mdiArea->viewport()->height();
    for (QMdiSubWindow *child : ui->mdiArea->subWindowList()) {
        if (!child->isMinimized())
            continue;
        // Two minimised children 160 pixels wide are placed at x = 0 and x = 160, with their
        // bottom edges on the viewport's bottom.
        child->move(left, bottom - child->height());
        left += child->width();
    }
}

// Shares the viewport among the children that are not minimised, in rows or in columns.
void TMainForm::Tile(bool horizontally) {
    QList<QMdiSubWindow *> children;
    for (QMdiSubWindow *child : ui->mdiArea->subWindowList())
        if (!child->isMinimized())
            children.append(child);
    if (children.isEmpty())
        return;
    const QRect area = ui->mdiArea->viewport()->rect();
    const int count = int(children.size());
    for (int i = 0; i < count; ++i) {
        // Restores each child first, so the geometry is not overridden by the maximised state.
        children[i]->showNormal();
        if (horizontally)
            children[i]->setGeometry(0, area.height() * i / count, area.width(),
                                     area.height() * (i + 1) / count - area.height() * i / count);
        else
            children[i]->setGeometry(area.width() * i / count, 0,
                                     area.width() * (i + 1) / count - area.width() * i / count,
                                     area.height());
    }
}

void TMainForm::MinimizeAll() {
    // Minimises every child, including any that are maximised.
    for (QMdiSubWindow *child : ui->mdiArea->subWindowList())
        child->showMinimized();
}

} // namespace tessaline
