/*
 * Tests TMainForm by driving its actions and controls as a user would. Modal dialogs are answered
 * by TModalAnswerer callbacks, and messages for the user are collected by TRecordingInteraction.
 * The fixture gives the form two SQLite object factories, source and target, plus database paths
 * in a fresh temp folder. It resets the workspace hooks and turns off the launch dialog before it
 * builds the form. Logon triggers actLogon and fills in the logon window through
 * AnswerLogonWindow. The tests then check which controls are enabled, the title and page captions,
 * session file dialogs, wizard hooks, messages for unavailable commands, and SQL windows opened as
 * pager tabs.
 */
#include "workspace/UMainForm.h"

#include "TestSupport.h"
#include "WorkspaceTestSupport.h"
#include "app/UAppSettings.h"
#include "base/UAppGlobals.h"
#include "base/UCmdLineArgs.h"
#include "base/URegistry.h"
#include "db/UDBDictionary.h"
#include "db/UDBLogon.h"
#include "db/UDBObjectFactory.h"
#include "db/USqlExecutor.h"
#include "db/access/UUniConnection.h"
#include "db/access/UUniQuery.h"
#include "engine/UDBConvertObjectFactory.h"
#include "session/UDBTransferSessionObjectFactory.h"
#include "workspace/UDataSetModel.h"
#include "workspace/UFormManager.h"
#include "workspace/ULogonFormClassInit.h"
#include "workspace/UPanDBGrid.h"
#include "workspace/USqlForm.h"
#include "workspace/UWindowMode.h"
#include "workspace/UWorkspaceHooks.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <Qsci/qsciscintilla.h>

using namespace tessaline;
using namespace tessaline::test;

namespace {

void LogOn(TDBObjectFactory *factory, const QString &database) {
    // Connects a factory without any window by handing its logon a command-line style list holding
    // sqlite_database=<path>.
    factory->GetLogon()->LogonFromCmd(TCmdLineArgs({QStringLiteral("sqlite_database=") + database}).List());
}

//! How the logon window is answered when it opens: each side's SQLite file typed into its form and
//! Connect clicked, then Ok; a side left closed is skipped and the window cancelled.
struct TLogonAnswer {
    // Path typed into the source page's edtDatabase.
    QString SourceDatabase;
    QString TargetDatabase;
    // False leaves that side unconnected and makes the window end with btCancel.
    bool ConnectSource = true;
    bool ConnectTarget = true;
};

void AnswerLogonWindow(QWidget *window, const TLogonAnswer &answer) {
    const struct {
        const char *page;
        // A reference into answer, which outlives the loop because it is the caller's argument.
        const QString &database;
        bool connect;
    } sides[] = {{"tsSource", answer.SourceDatabase, answer.ConnectSource},
                 {"tsDest", answer.TargetDatabase, answer.ConnectTarget}};
    for (const auto &side : sides) {
        if (!side.connect)
            continue;
        QWidget *page = Control<QWidget>(window, side.page);
        // The side's page is made current before its controls are used, as a user switching tabs
        // would.
        Control<QTabWidget>(window, "pgcDB")->setCurrentWidget(page);
        Type(page, "edtDatabase", side.database);
        Click(page, "btnConnect");
    }
    // btConnect closes the window as Ok only when both sides were connected; otherwise btCancel is
    // clicked, so a half-done logon is cancelled.
    Click(window, answer.ConnectSource && answer.ConnectTarget ? "btConnect" : "btCancel");
}

class MainForm : public ::testing::Test {
protected:
    // Logon form classes are registered once for the whole suite, before any form is built.
    static void SetUpTestSuite() { RegisterLogonForms(); }

    void SetUp() override {
        const QString folder = NewTempFolder(QStringLiteral("mainform"));
        m_logon = TLogonAnswer{folder + QStringLiteral("/source.db"), folder + QStringLiteral("/target.db")};
        // Off, so showing the form opens the start dialog only in tests that turn it back on.
        AppSettings().ShowLaunch = false;
        // Back to default hooks, so overrides set by an earlier test do not carry over.
        WorkspaceHooks() = TWorkspaceHooks();
        m_form = std::make_unique<TMainForm>(m_source.get(), m_target.get());
    }

    QAction *Action(const char *name) const {
        return m_form->findChild<QAction *>(QString::fromLatin1(name));
    }
    template <class T> T *Control(const char *name) const {
        T *control = m_form->findChild<T *>(QString::fromLatin1(name));
        // A missing control fails the check with its object name, and nullptr is still returned.
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    //! "Logon" answered as m_logon says; the names of the dialogs that opened.
    QStringList Logon() {
        // The answerer is local to this call, so only the logon window opened by this trigger is
        // answered.
        TModalAnswerer answerer([this](QWidget *window) { AnswerLogonWindow(window, m_logon); });
        Action("actLogon")->trigger();
        return answerer.Met;
    }

    //! Whether each control that follows the logged-on state is enabled, and the logon the reverse.
    void ExpectLoggedOnControls(bool loggedOn) {
        // Every action here must be enabled exactly when both sides are logged on.
        for (const char *name :
             {"actLogoff", "actTableToTable", "actQueryToTable", "actTablesToTables", "actTablesToTable",
              "actTableToTableSession", "actQueryToTableSession", "actTablesToTablesSession",
              "actTablesToTableSession", "actQuerySource", "actQueryTarget", "actOpenSourceSql",
              "actOpenTargetSql", "actCreateBatchFile", "actScheduledTasks"})
            EXPECT_EQ(Action(name)->isEnabled(), loggedOn) << name;
        for (const char *name : {"btnExport", "btnQuery", "btnSession", "btnTaskList", "btnLogoff",
                                 "cbbSourceSchema", "cbbTargetSchema"})
            EXPECT_EQ(Control<QWidget>(name)->isEnabled(), loggedOn) << name;
        // The submenu is enabled or disabled through its menuAction.
        EXPECT_EQ(Control<QMenu>("mnuOpenSession")->menuAction()->isEnabled(), loggedOn);
        EXPECT_EQ(Action("actLogon")->isEnabled(), !loggedOn);
        EXPECT_TRUE(Control<QWidget>("btnLogon")->isEnabled() == !loggedOn);
        // Usable in both states.
        for (const char *name : {"actExit", "actDatabaseInformation", "actArrange", "actCascade",
                                 "actCloseChild", "actMinimizeAll", "actTileHorizontally",
                                 "actTileVertically", "actHelpContent", "actShowLog", "actAbout"})
            EXPECT_TRUE(Action(name)->isEnabled()) << name;
    }

    QStringList PageCaptions() const {
        auto *pages = Control<QTabWidget>("pgDBs");
        // Only the captions of the first two pages, source then target.
        return {pages->tabText(0), pages->tabText(1)};
    }

    // Declared before m_form so both factories are destroyed after the form that holds their raw
    // pointers.
    std::unique_ptr<TDBObjectFactory> m_source = std::make_unique<TDBObjectFactory>(QStringLiteral("Sqlite"));
    std::unique_ptr<TDBObjectFactory> m_target = std::make_unique<TDBObjectFactory>(QStringLiteral("Sqlite"));
    TLogonAnswer m_logon;
    // Collects messages the form shows; tests read Messages and set ConfirmAnswer.
    TRecordingInteraction m_interaction;
    std::unique_ptr<TMainForm> m_form;
};

} // namespace

TEST_F(MainForm, TitleActionsAndPagesFollowTheLogonState) {
    EXPECT_EQ(m_form->windowTitle(), QStringLiteral("Tessaline"));
    EXPECT_EQ(Action("actAbout")->text(), QStringLiteral("About Tessaline"));
    // isVisibleTo checks visibility relative to the form, which is not shown in this test.
    EXPECT_FALSE(Control<QTabBar>("pgcChild")->isVisibleTo(m_form.get()));
    ExpectLoggedOnControls(false);

    // A logon that leaves one side closed changes nothing.
    m_logon.ConnectTarget = false;
    EXPECT_EQ(Logon(), QStringList({"DBTransferLogonForm"}));
    EXPECT_TRUE(m_source->GetLogon()->IsConnected());
    EXPECT_EQ(m_form->windowTitle(), QStringLiteral("Tessaline"));
    ExpectLoggedOnControls(false);

    m_logon.ConnectTarget = true;
    // Logging on with both sides turns the form to the logged-on state.
    EXPECT_EQ(Logon(), QStringList({"DBTransferLogonForm"}));
    // The title joins the two sides with two spaces between them.
    EXPECT_EQ(m_form->windowTitle(), QStringLiteral("Tessaline -- Source SQLite: ") + m_logon.SourceDatabase +
                                         QStringLiteral("  Target SQLite: ") + m_logon.TargetDatabase);
    EXPECT_EQ(PageCaptions(), QStringList({"SQLite (Source)", "SQLite (Target)"}));
    ExpectLoggedOnControls(true);

    // Logoff closes every SQL window of both sides and empties both trees.
    TDBConvertFormManager &windows = m_form->FormManager();
    // Children are added straight to the pager with side-prefixed captions, as SQL windows would
    // be.
    windows.Pager().AddChild(new QPlainTextEdit, QStringLiteral("Source SQLite: Query"));
    windows.Pager().AddChild(new QPlainTextEdit, QStringLiteral("Target SQLite: Query"));
    new QTreeWidgetItem(Control<QTreeWidget>("tvSourceDB"), {QStringLiteral("customers")});
    new QTreeWidgetItem(Control<QTreeWidget>("tvTargetDB"), {QStringLiteral("orders")});
    Action("actLogoff")->trigger();
    EXPECT_FALSE(m_source->GetLogon()->IsConnected());
    EXPECT_FALSE(m_target->GetLogon()->IsConnected());
    EXPECT_EQ(m_form->windowTitle(), QStringLiteral("Tessaline -- Not Logged On"));
    ExpectLoggedOnControls(false);
    // The tab count is checked with WaitFor, so closing may finish during later event processing.
    EXPECT_TRUE(WaitFor([&] { return windows.TabCount() == 0; }));
    EXPECT_TRUE(Control<QMdiArea>("mdiArea")->subWindowList().isEmpty());
    EXPECT_EQ(Control<QTreeWidget>("tvSourceDB")->topLevelItemCount(), 0);
    EXPECT_EQ(Control<QTreeWidget>("tvTargetDB")->topLevelItemCount(), 0);
    // The pages return to their logged-off captions.
    EXPECT_EQ(PageCaptions(), QStringList({"Source DB", "Target DB"}));
}

TEST_F(MainForm, ShowingLogsOnOnlyWhenASideIsClosedAndOffersTheStartDialogOncePerRun) {
    AppSettings().ShowLaunch = true;
    // Every dialog is rejected; Met records which dialogs opened.
    TModalAnswerer answerer([](QWidget *dialog) { qobject_cast<QDialog *>(dialog)->reject(); });

    // Not logged on and the logon is cancelled: no start dialog.
    m_form->show();
    Settle();
    // Neither side was connected, so showing opened the logon window; it was cancelled, so no
    // start dialog followed.
    EXPECT_EQ(answerer.Met, QStringList({"DBTransferLogonForm"}));
    m_form->hide();

    // Both open already: no logon window; the start dialog once, however often the window shows.
    LogOn(m_source.get(), m_logon.SourceDatabase);
    LogOn(m_target.get(), m_logon.TargetDatabase);
    m_form->show();
    Settle();
    m_form->hide();
    m_form->show();
    Settle();
    // After both sides connected, two shows added a single TStartTaskDlg and no second logon
    // window.
    EXPECT_EQ(answerer.Met, QStringList({"DBTransferLogonForm", "TStartTaskDlg"}));
    EXPECT_TRUE(m_form->windowTitle().startsWith(QStringLiteral("Tessaline -- Source SQLite: ")));
    ExpectLoggedOnControls(true);
}

// Ticking chkNotShow must write NotShowLaunch before the dialog closes, and a new form built after
// reloading the settings must not offer the dialog.
TEST_F(MainForm, DoNotShowOnStartIsStoredAtOnceAndKeepsTheDialogAwayNextTime) {
    AppSettings().ShowLaunch = true;
    LogOn(m_source.get(), m_logon.SourceDatabase);
    LogOn(m_target.get(), m_logon.TargetDatabase);
    bool stored = false;
    TModalAnswerer answerer([&](QWidget *dialog) {
        auto *notShow = dialog->findChild<QCheckBox *>(QStringLiteral("chkNotShow"));
        EXPECT_FALSE(notShow->isChecked());
        QTest::mouseClick(notShow, Qt::LeftButton);
        // Read while the dialog is still open, so the value comes from the click, not from
        // closing.
        stored = ReadRegString(ProductRegKey, QStringLiteral("NotShowLaunch")) == QStringLiteral("-1");
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btnClose")), Qt::LeftButton);
    });
    m_form->show();
    Settle();
    EXPECT_EQ(answerer.Met, QStringList({"TStartTaskDlg"}));
    EXPECT_TRUE(stored);

    // The next run reads the setting at start.
    AppSettings().ShowLaunch = true;
    // ShowLaunch is forced on first, so only the stored value read by Load can keep the dialog
    // away.
    AppSettings().Load();
    TMainForm next(m_source.get(), m_target.get());
    next.show();
    Settle();
    // Met is unchanged from the first run, so the new form opened no dialog.
    EXPECT_EQ(answerer.Met.size(), 1);
}

// Each session action must open a file dialog with one filter and its suffix as the default
// suffix, then pass the chosen file to RunWizard with the wizard class and convert type given in
// its case.
TEST_F(MainForm, SessionActionsOpenTheirFileTypeAndStartTheirWizardOnTheChosenFile) {
    Logon();
    struct Started {
        QString wizardClass, convertType, file;
    };
    QList<Started> started;
    // The hook records the call instead of running a wizard.
    WorkspaceHooks().RunWizard = [&](QWidget *, const QString &wizardClass, const QString &convertType,
                                     const QString &file) {
        started.append({wizardClass, convertType, file});
    };
    const struct {
        const char *action, *suffix, *filter, *wizardClass, *convertType;
    } cases[] = {
        {"actTableToTableSession", "uld", "Import Table Session File (*.uld)", "T1To1Wizard", "TableToTable"},
        {"actQueryToTableSession", "ulq", "Import Qeury Session File (*.ulq)", "T1To1Wizard", "QueryToTable"},
        {"actTablesToTablesSession", "ula", "Import All Tables Session File (*.ula)", "TNToNWizard",
         "TableSetToTableSet"},
        {"actTablesToTableSession", "uls", "Import Similar Tables Session File (*.uls)", "TNTo1Wizard",
         "TableSetToTable"},
    };
    const QString folder = NewTempFolder(QStringLiteral("sessions"));
    for (const auto &c : cases) {
        const QString file = folder + QStringLiteral("/shop.") + QLatin1String(c.suffix);
        // An empty file is created so the chosen path exists on disk.
        QFile(file).open(QIODevice::WriteOnly);
        QStringList filters;
        QString suffix;
        TModalAnswerer answerer([&](QWidget *widget) {
            auto *dialog = qobject_cast<QFileDialog *>(widget);
            // An unexpected dialog is rejected so the trigger returns and the test goes on.
            if (!dialog) {
                ADD_FAILURE() << "not the file dialog: " << widget->objectName().toStdString();
                qobject_cast<QDialog *>(widget)->reject();
                return;
            }
            filters = dialog->nameFilters();
            suffix = dialog->defaultSuffix();
            // As if the file name were typed: selecting it would wait for the dialog to have read its
            // folder, which it may not have done yet when the same folder is shown again.
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            name->setText(file);
            static_cast<QDialog *>(dialog)->done(QDialog::Accepted);
        });
        started.clear();
        Action(c.action)->trigger();
        EXPECT_EQ(filters, QStringList({c.filter})) << c.action;
        EXPECT_EQ(suffix, QLatin1String(c.suffix)) << c.action;
        // ASSERT stops the test here, so started[0] is never read from an empty list.
        ASSERT_EQ(started.size(), 1) << c.action;
        EXPECT_EQ(started[0].wizardClass, QLatin1String(c.wizardClass)) << c.action;
        EXPECT_EQ(started[0].convertType, QLatin1String(c.convertType)) << c.action;
        EXPECT_EQ(started[0].file, file) << c.action;
    }

    // Cancelling the file dialog starts nothing.
    started.clear();
    // Rejecting the file dialog must not reach RunWizard.
    TModalAnswerer cancel([](QWidget *dialog) { qobject_cast<QDialog *>(dialog)->reject(); });
    Action("actTablesToTableSession")->trigger();
    EXPECT_TRUE(started.isEmpty());
}

// InstallWorkspaceHooks is called so the wizard actions open real wizards. AppGlobals is pointed
// at this test's factories and restored at the end. Confirmations are answered yes. Each wizard's
// first modal page is recorded by class name and cancelled.
TEST_F(MainForm, WizardActionsOpenTheirWizardOnItsFirstPage) {
    InstallWorkspaceHooks();
    Logon();
    TDBConvertObjectFactory sourceConvert;
    TDBConvertObjectFactory targetConvert;
    sourceConvert.SetConnection(m_source->GetConnection());
    targetConvert.SetConnection(m_target->GetConnection());
    TDBTransferSessionObjectFactory sessions;
    const TAppGlobals saved = AppGlobals();
    AppGlobals().SourceDBObjectFactory = m_source.get();
    AppGlobals().DestDBObjectFactory = m_target.get();
    AppGlobals().SourceConvertObjectFactory = &sourceConvert;
    AppGlobals().DestConvertObjectFactory = &targetConvert;
    AppGlobals().SessionObjectFactory = &sessions;
    m_interaction.ConfirmAnswer = true;

    const struct {
        const char *action, *firstPage;
    } cases[] = {
        {"actTableToTable", "TOpenTableDlg"},
        {"actQueryToTable", "TOpenQueryDlg"},
        {"actTablesToTables", "TSelectSourceDBSchemaDlg"},
        {"actTablesToTable", "TSelectSourceDBSchemaDlg"},
    };
    for (const auto &c : cases) {
        QStringList pages;
        TModalAnswerer answerer([&](QWidget *page) {
            // section(u':', -1) keeps the text after the last colon, so "ns::TOpenTableDlg"
            // becomes "TOpenTableDlg".
            pages.append(QString::fromLatin1(page->metaObject()->className()).section(u':', -1));
            Click(page, "btnCancel");
        });
        Action(c.action)->trigger();
        EXPECT_EQ(pages, QStringList({c.firstPage})) << c.action;
    }
    // No message may appear, confirmations included, on any of the wizard actions.
    EXPECT_TRUE(m_interaction.Messages.isEmpty()) << m_interaction.Messages.join(u'\n').toStdString();
    // Only EXPECT checks run before this, so the saved globals are always put back.
    AppGlobals() = saved;
}

// With the default hooks from SetUp, each command that needs a window it lacks shows exactly its
// one message and opens no tab.
TEST_F(MainForm, CommandsOfWindowsMissingFromTheBuildSaySoAndOpenNothing) {
    Logon();
    const struct {
        const char *action, *message;
    } cases[] = {
        {"actTableToTable", "Table To Table is not available in this build."},
        {"actTablesToTableSession", "Similar Tables To 1 Table Session is not available in this build."},
        {"actQuerySource", "The SQL window is not available in this build."},
        {"actOpenTargetSql", "The SQL window is not available in this build."},
        {"actCreateBatchFile", "Create Batch File is not available in this build."},
        {"actScheduledTasks", "Scheduled Tasks is not available in this build."},
        {"actHelpContent", "Content is not available in this build."},
        {"actAbout", "About Tessaline is not available in this build."},
    };
    for (const auto &c : cases) {
        m_interaction.Messages.clear();
        Action(c.action)->trigger();
        EXPECT_EQ(m_interaction.Messages, QStringList({c.message})) << c.action;
    }
    EXPECT_EQ(m_form->FormManager().TabCount(), 0);
    // The update check is hidden, not just disabled.
    EXPECT_FALSE(Action("actCheckUpdate")->isVisible());
}

TEST_F(MainForm, SqlWindowsAndTableDataOpenAsTabsCaptionedBySide) {
    Logon();
    QStringList ran;
    // The SQL form becomes a plain edit, and RunSql records the statement instead of running it.
    WorkspaceHooks().CreateSqlForm = [](TDBObjectFactory *) { return new QPlainTextEdit; };
    WorkspaceHooks().RunSql = [&](QWidget *, const QString &sql) { ran.append(sql); };
    Action("actQuerySource")->trigger();
    Action("actQueryTarget")->trigger();

    // No table chosen in the tree: the message, no window.
    Action("actSourceViewTableData")->trigger();
    // With nothing selected in the tree, view-data shows only this message and opens no tab.
    EXPECT_EQ(m_interaction.Messages, QStringList({"Please select a SQLite table or view."}));
    m_source->GetSqlExecutor()->Execute(QStringLiteral("create table customers (id integer)"));
    auto *tree = Control<QTreeWidget>("tvSourceDB");
    // The tree's own refresh action reloads it so the new table appears.
    tree->findChild<QAction *>(QStringLiteral("actRefresh"))->trigger();
    tree->setCurrentItem(tree->findItems(QStringLiteral("customers"), Qt::MatchRecursive).value(0));
    Action("actSourceViewTableData")->trigger();

    auto *tabs = Control<QTabBar>("pgcChild");
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Source SQLite: Query"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Target SQLite: Query"));
    ASSERT_EQ(ran.size(), 1);
    EXPECT_TRUE(ran[0].contains(QStringLiteral("customers"))) << ran[0].toStdString();
    // The table-data tab is captioned with the side's prefix followed by the statement that was
    // run.
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("Source SQLite: ") + ran[0]);
    EXPECT_TRUE(tabs->isVisibleTo(m_form.get()));
}

// Uses the real hooks. The target query window, the source table's data and a SQL file opened on
// the source side become three TSqlForm tabs, in that order. The data must load at once and accept
// edits that reach the database, and the file's text must reach the editor.
TEST_F(MainForm, SqlActionsOpenRealSqlWindowsThatRunOnTheirSide) {
    InstallWorkspaceHooks();
    Logon();
    m_source->GetConnection()->ExecSQL(
        QStringLiteral("create table customers (id integer primary key, name text)"));
    m_source->GetConnection()->ExecSQL(QStringLiteral("insert into customers values (1, 'Ana'), (2, 'Rui')"));
    const QString file = NewTempFolder(QStringLiteral("sql")) + QStringLiteral("/count.sql");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // Written with CRLF; the editor must end up holding the text with a plain LF.
    out.write("select count(*) from customers\r\n");
    out.close();

    Action("actQueryTarget")->trigger();
    auto *tree = Control<QTreeWidget>("tvSourceDB");
    tree->findChild<QAction *>(QStringLiteral("actRefresh"))->trigger();
    tree->setCurrentItem(tree->findItems(QStringLiteral("customers"), Qt::MatchRecursive).value(0));
    Action("actSourceViewTableData")->trigger();
    TModalAnswerer answerer([&](QWidget *dialog) {
        dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(file);
        qobject_cast<QDialog *>(dialog)->done(QDialog::Accepted);
    });
    Action("actOpenSourceSql")->trigger();

    auto *tabs = Control<QTabBar>("pgcChild");
    ASSERT_EQ(tabs->count(), 3);
    // The caption names the file without its folder.
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("Source SQLite: count.sql"));
    QList<TSqlForm *> forms;
    for (int i = 0; i < tabs->count(); ++i)
        forms.append(qobject_cast<TSqlForm *>(m_form->FormManager().Pager().ChildOfTab(i)->widget()));
    ASSERT_FALSE(forms.contains(nullptr));
    // The table's data ran at once on the source side.
    auto *model = forms[1]->findChild<TPanDBGrid *>(QStringLiteral("SqlGrid"))->DataSetModel();
    ASSERT_EQ(model->rowCount(), 2);
    // Row 1 is id 2 and column 1 is name, so the value is Rui.
    EXPECT_EQ(model->CurrentValue(1, 1), QStringLiteral("Rui"));
    // Its rows take edits: the statement names the table as the dictionary quotes it.
    ASSERT_TRUE(model->setData(model->index(1, 1), QStringLiteral("Rita")));
    model->ApplyUpdates();
    TUniQuery names(m_source->GetConnection());
    names.SetSQL(QStringLiteral("select name from customers order by id"));
    names.Open();
    // With rows ordered by id, the row read here is id 2's, the one edited.
    names.Next();
    EXPECT_EQ(names.Fields(0).AsString(), QStringLiteral("Rita"));
    EXPECT_EQ(forms[2]->findChild<QsciScintilla *>(QStringLiteral("edtSql"))->text(),
              QStringLiteral("select count(*) from customers\n"));
    EXPECT_TRUE(m_interaction.Messages.isEmpty()) << m_interaction.Messages.join(u'\n').toStdString();
}
