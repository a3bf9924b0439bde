/*
 * Tests the batch file creation dialog over a SQLite source and a PostgreSQL target. It covers the
 * panels, the order of validation, what OK and Create And Schedule write, Cancel, write failures,
 * how the application's creator opens the dialog and the browse filter. The fixture works in a
 * temporary folder whose name contains a blank and holds a session file with a [Load] section, so
 * both shell quoting and keeping the session's existing content are exercised. Shown shows a
 * dialog and types the three file boxes. TearDown clears the creator's dialog runner and the
 * workspace hooks that tests change.
 */
#include "workspace/ULogonBatchFileCreateDlg.h"

#include "DesktopStandIn.h"
#include "TestSupport.h"
#include "WorkspaceTestSupport.h"
#include "base/UAppGlobals.h"
#include "base/UException.h"
#include "base/UMyIniFile.h"
#include "base/UTextFiles.h"
#include "kinds/postgres/UPostgresDBLogonOption.h"
#include "kinds/sqlite/USqliteDBLogonOption.h"
#include "session/ULogonBatchFileCreator.h"
#include "session/USessionManager.h"
#include "workspace/UWindowMode.h"
#include "workspace/UWorkspaceHooks.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace tessaline;
using namespace tessaline::test;

namespace {

//! The dialog over a SQLite source and a PostgreSQL target with a password, in a folder with blanks
//! that holds a session file.
class LogonBatchFileCreateDlg : public ::testing::Test {
protected:
    void SetUp() override {
        // The blank in "my jobs" and in the session name forces the script to quote its paths.
        m_folder = NewTempFolder(QStringLiteral("batch-dialog")) + QStringLiteral("/my jobs");
        QDir().mkpath(m_folder);
        m_session = m_folder + QStringLiteral("/orders copy.uld");
        // The [Load] section must survive every write, and a [SourceDB] section appears only once
        // the dialog has stored the logons.
        WriteTextFile(QStringLiteral("[Load]\r\nConvertType=TableToTable\r\nSourceTable=orders"), m_session);
        FillSource(m_source);
        FillTarget(m_target);
    }
    void TearDown() override {
        TLogonBatchFileCreator::SetDialogRunner(nullptr);
        WorkspaceHooks() = TWorkspaceHooks();
    }

    //! The dialog shown over options, its boxes filled as given.
    std::unique_ptr<TLogonBatchFileCreateDlg> Shown(TLogonBatchOptions &options, const QString &session,
                                                    const QString &log, const QString &batch) {
        auto dialog = std::make_unique<TLogonBatchFileCreateDlg>(options);
        dialog->show();
        Type(dialog.get(), "edtSessionFile", session);
        Type(dialog.get(), "edtLogFile", log);
        Type(dialog.get(), "edtBatchFile", batch);
        return dialog;
    }
    QString File(const char *name) const { return m_folder + u'/' + QLatin1String(name); }
    void FillSource(TSqliteDBLogonOption &option) const {
        option.SetDatabase(m_folder + QStringLiteral("/shop.db"));
    }
    // The password holds a blank and double quotes, and tests check that it never shows in the
    // panel or in the session file.
    static void FillTarget(TPostgresDBLogonOption &option) {
        option.SetServer(QStringLiteral("127.0.0.1"));
        option.SetPort(QStringLiteral("5432"));
        option.SetDatabase(QStringLiteral("warehouse"));
        option.SetUsername(QStringLiteral("loader"));
        option.SetPassword(QStringLiteral("s3cret \"x\""));
    }

    QString m_folder;
    QString m_session;
    TSqliteDBLogonOption m_source;
    TPostgresDBLogonOption m_target;
    TRecordingInteraction m_interaction;
    TDesktopStandIn m_desktop;
};

TEST_F(LogonBatchFileCreateDlg, PanelsShowEachLogonWithItsPasswordHidden) {
    TLogonBatchOptions options(&m_source, &m_target);
    TLogonBatchFileCreateDlg dialog(options);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Create Batch File"));
    EXPECT_EQ(Control<QGroupBox>(&dialog, "grpSourceDB")->title(), QStringLiteral("SQLite (Source DB)"));
    // The source panel shows the option's command-line text unchanged, because SQLite has no
    // password to hide.
    EXPECT_EQ(Control<QLabel>(&dialog, "lblSourceDB")->text(), m_source.GetCmdLineText());
    EXPECT_EQ(Control<QGroupBox>(&dialog, "grpTargetDB")->title(), QStringLiteral("PostgreSQL (Target DB)"));
    const QString target = Control<QLabel>(&dialog, "lblTargetDB")->text();
    // The target panel keeps the password parameter but masks its value, while the username stays
    // readable.
    EXPECT_TRUE(target.contains(QStringLiteral("pg_password=\"******\""))) << target.toStdString();
    EXPECT_FALSE(target.contains(QStringLiteral("s3cret"))) << target.toStdString();
    EXPECT_TRUE(target.contains(QStringLiteral("pg_username=\"loader\""))) << target.toStdString();

    // No logon on a side: an empty panel.
    TLogonBatchOptions none(nullptr, nullptr);
    // Null options give empty panels instead of failing.
    TLogonBatchFileCreateDlg empty(none);
    for (const char *panel : {"grpSourceDB", "grpTargetDB"})
        EXPECT_EQ(Control<QGroupBox>(&empty, panel)->title(), QString()) << panel;
    for (const char *text : {"lblSourceDB", "lblTargetDB"})
        EXPECT_EQ(Control<QLabel>(&empty, text)->text(), QString()) << text;
}

// The first missing setting is told, the dialog stays open and nothing is written.
TEST_F(LogonBatchFileCreateDlg, ValidationTellsTheFirstMissingSettingAndKeepsTheDialogOpen) {
    // The cases follow the validation order: source logon, then target logon, then session, log
    // and batch file names. Boxes holding only blanks count as empty.
    const QString session = m_session, log = File("a.log"), batch = File("a.sh");
    const struct {
        const char *name;
        bool sourceValid, targetValid;
        QString session, log, batch;
        const char *message;
    } cases[] = {
        {"the source logon first", false, false, "", "", "", "Please choose Database."},
        {"then the target logon", true, false, "", "", "", "Please choose Server."},
        {"then the session file", true, true, "", log, batch, "Please enter sessoin file name."},
        {"blanks are no name", true, true, "   ", log, batch, "Please enter sessoin file name."},
        {"then the log file", true, true, session, "", batch, "Please enter log file name."},
        {"then the batch file", true, true, session, log, " ", "Please enter batch file name."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TSqliteDBLogonOption source;
        if (c.sourceValid)
            FillSource(source);
        TPostgresDBLogonOption target;
        if (c.targetValid)
            FillTarget(target);
        TLogonBatchOptions options(&source, &target);
        auto dialog = Shown(options, c.session, c.log, c.batch);
        // Messages are cleared before each click so that each button is shown to give the same
        // single message.
        m_interaction.Messages.clear();
        Click(dialog.get(), "btnOK");
        EXPECT_EQ(m_interaction.Messages, QStringList{QLatin1String(c.message)});
        m_interaction.Messages.clear();
        Click(dialog.get(), "btnCreateAndSchedule");
        EXPECT_EQ(m_interaction.Messages, QStringList{QLatin1String(c.message)});
        EXPECT_TRUE(dialog->isVisible());
        // This checks the outer batch path, which the last four cases also type into the box, so
        // nothing was written under that name.
        EXPECT_FALSE(QFileInfo::exists(batch));
        // A missing [SourceDB] section proves that the session file was not rewritten.
        EXPECT_FALSE(TMyIniFile(m_session).SectionExists(QStringLiteral("SourceDB")));
        EXPECT_TRUE(m_desktop.opened.isEmpty());
    }
}

TEST_F(LogonBatchFileCreateDlg, OkStoresBothLogonsWritesTheScriptAndOpensIt) {
    TLogonBatchOptions options(&m_source, &m_target);
    const QString batch = File("run orders.sh");
    auto dialog = Shown(options, m_session, File("orders copy.log"), batch);
    Click(dialog.get(), "btnOK");

    // The success message names the full batch path.
    EXPECT_EQ(m_interaction.Messages,
              QStringList{QStringLiteral("File ") + batch + QStringLiteral(" Created.")});
    EXPECT_FALSE(dialog->isVisible());
    // OK accepts the dialog after writing both files.
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    const TMyIniFile ini(m_session);
    EXPECT_EQ(ini.ReadString(QStringLiteral("Load"), QStringLiteral("SourceTable"), QString()),
              QStringLiteral("orders"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("SourceDB"), QStringLiteral("Database"), QString()),
              m_source.Database());
    EXPECT_EQ(ini.ReadString(QStringLiteral("TargetDB"), QStringLiteral("DBType"), QString()),
              QStringLiteral("PostgreSQL"));
    // The raw bytes are searched, so the password is shown absent in any form the file could store
    // it.
    EXPECT_FALSE(ReadBytes(m_session).contains("s3cret"));
    const QString script = QString::fromUtf8(ReadBytes(batch));
    // "session=" and the path are quoted as one shell word, because the path contains blanks.
    EXPECT_TRUE(script.contains(ShellQuote(QStringLiteral("session=") + m_session))) << script.toStdString();
    // The script is written with its execute permission set.
    EXPECT_TRUE(QFileInfo(batch).isExecutable());
    // Opened with the desktop's program for its type, never run.
    EXPECT_EQ(m_desktop.opened, QList<QUrl>{QUrl::fromLocalFile(batch)});
}

// The scheduled tasks get the new batch file; without them the user is told, and the file stays.
TEST_F(LogonBatchFileCreateDlg, CreateAndScheduleHandsTheBatchFileToTheScheduledTasks) {
    for (const bool installed : {true, false}) {
        SCOPED_TRACE(installed ? "scheduled tasks present" : "scheduled tasks missing");
        QStringList scheduled;
        // Cleared on every pass, so the "missing" pass runs with no scheduler even after the
        // "present" pass set one.
        WorkspaceHooks().ScheduleBatchFile = nullptr;
        if (installed)
            WorkspaceHooks().ScheduleBatchFile = [&](QWidget *parent, const QString &batchFile) {
                // The dialog passes itself or another widget as the parent of the scheduling step.
                EXPECT_NE(parent, nullptr);
                scheduled << batchFile;
            };
        TLogonBatchOptions options(&m_source, &m_target);
        const QString batch = File(installed ? "nightly.sh" : "weekly.sh");
        auto dialog = Shown(options, m_session, File("orders.log"), batch);
        m_interaction.Messages.clear();
        Click(dialog.get(), "btnCreateAndSchedule");

        // The batch file is written in both passes, before scheduling is attempted.
        EXPECT_TRUE(QFileInfo(batch).isExecutable());
        EXPECT_FALSE(dialog->isVisible());
        // Unlike OK, Create And Schedule never opens the script.
        EXPECT_TRUE(m_desktop.opened.isEmpty());
        if (installed) {
            EXPECT_EQ(scheduled, QStringList{batch});
            EXPECT_TRUE(m_interaction.Messages.isEmpty()) << m_interaction.Messages.join(u'\n').toStdString();
        } else {
            // Without a scheduler the user gets one message, and the written file is kept.
            EXPECT_EQ(m_interaction.Messages,
                      QStringList{QStringLiteral("Scheduled Tasks is not available in this build.")});
        }
    }
}

TEST_F(LogonBatchFileCreateDlg, CancelWritesNothing) {
    TLogonBatchOptions options(&m_source, &m_target);
    auto dialog = Shown(options, m_session, File("a.log"), File("a.sh"));
    Click(dialog.get(), "btnCancel");
    // Cancel rejects the dialog, and neither the script nor the session's logon sections are
    // written.
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(QFileInfo::exists(File("a.sh")));
    EXPECT_FALSE(TMyIniFile(m_session).SectionExists(QStringLiteral("SourceDB")));
}

// The file layer's exception goes to the window's handler; the dialog stays open to choose again, and
// what the session file held is still there.
TEST_F(LogonBatchFileCreateDlg, AFileThatCannotBeWrittenRaisesAndKeepsTheDialogOpen) {
    // Writing into a folder that does not exist makes the file layer fail, first for the session
    // file, then for the batch file.
    const QString missing = m_folder + QStringLiteral("/no such folder");
    const struct {
        const char *name;
        QString session, batch;
    } cases[] = {
        {"session file", missing + QStringLiteral("/a.uld"), File("a.sh")},
        {"batch file", m_session, missing + QStringLiteral("/a.sh")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TLogonBatchOptions options(&m_source, &m_target);
        auto dialog = Shown(options, c.session, File("a.log"), c.batch);
        // Calling Confirm directly lets the exception reach the test instead of the window's
        // handler that a button click would use.
        EXPECT_THROW(dialog->Confirm(false), Exception);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_FALSE(QFileInfo::exists(c.batch));
        // The session file's [Load] content survives in both cases.
        EXPECT_EQ(TMyIniFile(m_session).ReadString(QStringLiteral("Load"), QStringLiteral("SourceTable"),
                                                   QString()),
                  QStringLiteral("orders"));
        // The failure shows only as the exception; no message is shown.
        EXPECT_TRUE(m_interaction.Messages.isEmpty());
    }
}

// The window mode makes this dialog the creator's: from the save dialog the boxes come preset beside
// the session, from the main window's action empty.
TEST_F(LogonBatchFileCreateDlg, TheApplicationsCreatorShowsItPresetBesideTheSession) {
    // InstallWorkspaceHooks makes the dialog the one the creator and the main window's action
    // open.
    InstallWorkspaceHooks();
    TLogonBatchFileCreator creator(&m_source, &m_target);
    TSessionManager manager(&creator);
    // The globals are restored at the end; only EXPECT checks come before that, so the restore
    // always runs.
    const TAppGlobals saved = AppGlobals();
    AppGlobals().SessionManager = &manager;

    const auto boxes = [](QWidget *dialog) {
        QStringList texts;
        for (const char *box : {"edtSessionFile", "edtLogFile", "edtBatchFile"})
            texts << Control<QLineEdit>(dialog, box)->text();
        return texts;
    };
    QList<QStringList> shown;
    {
        TModalAnswerer answers([&](QWidget *dialog) {
            shown << boxes(dialog);
            Click(dialog, "btnCancel");
        });
        // A session path presets the other two boxes beside it with the same base name:
        // /jobs/a.uld gives /jobs/a.log and /jobs/a.sh.
        creator.CreateBatchFileFor(QStringLiteral("/jobs/a.uld"));
        // The main window's action, called here with no parent, opens the dialog with all three
        // boxes empty.
        WorkspaceHooks().CreateBatchFile(nullptr);
        EXPECT_EQ(answers.Met, (QStringList{QStringLiteral("TLogonBatchFileCreateDlg"),
                                            QStringLiteral("TLogonBatchFileCreateDlg")}));
    }
    EXPECT_EQ(shown, (QList<QStringList>{{QStringLiteral("/jobs/a.uld"), QStringLiteral("/jobs/a.log"),
                                          QStringLiteral("/jobs/a.sh")},
                                         {QString(), QString(), QString()}}));

    // Without the application's creator the action says it is not there.
    AppGlobals().SessionManager = nullptr;
    // With no session manager in the globals, the action shows a message instead of a dialog.
    WorkspaceHooks().CreateBatchFile(nullptr);
    EXPECT_EQ(m_interaction.Messages,
              QStringList{QStringLiteral("Create Batch File is not available in this build.")});
    AppGlobals() = saved;
}

// The batch file box offers the scripts the creator writes, and a name typed without extension gets it.
TEST_F(LogonBatchFileCreateDlg, BrowsingForTheBatchFileOffersShellScripts) {
    TLogonBatchOptions options(&m_source, &m_target);
    TLogonBatchFileCreateDlg dialog(options);
    dialog.show();
    QStringList filters;
    {
        TModalAnswerer answers([&](QWidget *window) {
            auto *files = qobject_cast<QFileDialog *>(window);
            // An ASSERT inside the answer returns only from the answer, and the later checks then
            // fail.
            ASSERT_NE(files, nullptr);
            filters = files->nameFilters();
            EXPECT_EQ(files->defaultSuffix(), QStringLiteral("sh"));
            // As if the name were typed, without its extension.
            auto *name = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            name->setText(File("nightly"));
            // Accepting with a name that has no extension lets the dialog add its default suffix,
            // so "nightly" becomes "nightly.sh".
            static_cast<QDialog *>(files)->done(QDialog::Accepted);
        });
        Click(&dialog, "btnBatchFile");
    }
    EXPECT_EQ(filters, QStringList{QStringLiteral("Shell scripts (*.sh)")});
    EXPECT_EQ(Control<QLineEdit>(&dialog, "edtBatchFile")->text(), File("nightly.sh"));
}

} // namespace
