/*
 * Tests the dialog that asks where to save a conversion session, and the saver that runs it. The
 * fixture builds an unsaved table-to-table session copying CLIENTS to CLIENTS_COPY. Typed opens a
 * dialog on it and types a name as a user would, and Click presses a named button. The tests check
 * the title and file name shown, how each typed name is completed or refused by either confirming
 * button, and TSessionSaver driven through its modal dialog by timers while recording whether the
 * batch file dialog runs.
 */
#include "wizard/USessionSaveDlg.h"

#include "WizardTestSupport.h"
#include "base/UFolders.h"
#include "session/SessionTestSupport.h"
#include "session/UConvertSession.h"
#include "session/ULogonBatchFileCreator.h"
#include "session/USessionManager.h"
#include "session/USetOptions.h"
#include "session/UTableDestOptions.h"
#include "session/UTableSourceOptions.h"
#include "wizard/USessionSaver.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace tessaline::test {
namespace {

//! A table-to-table session that names its tables, not saved yet.
class SessionSaveDlg : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        auto type = std::make_unique<TConvertTypeOptions>();
        type->SetConvertType(QStringLiteral("TableToTable"));
        // The session comes from the fixture's factory with its convert type set first. Its source
        // and destination options are therefore table options, and the dynamic_casts below
        // succeed.
        m_session = m_factory.NewSession(std::move(type));
        dynamic_cast<TTableSourceOptions &>(m_session->SourceSetOptions().SourceOptions())
            .SetTableName(QStringLiteral("CLIENTS"));
        dynamic_cast<TTableDestOptions &>(m_session->DestSetOptions().DestOptions())
            .SetTableName(QStringLiteral("CLIENTS_COPY"));
    }
    void TearDown() override {
        // The batch dialog runner is reset here so that a lambda installed by a test, which
        // captures that test's locals, is not kept for later tests.
        TLogonBatchFileCreator::SetDialogRunner(nullptr);
        SessionTest::TearDown();
    }

    //! The dialog for the session, shown, with the name typed into its box.
    std::unique_ptr<TSessionSaveDlg> Typed(const QString &name) {
        auto dialog = std::make_unique<TSessionSaveDlg>(*m_session);
        dialog->show();
        auto *box = dialog->findChild<QLineEdit *>(QStringLiteral("edtFileName"));
        // Selecting all and pressing Backspace empties the box whatever the dialog put in it; the
        // name is then typed key by key.
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, name);
        return dialog;
    }
    static void Click(QWidget *dialog, const char *button) {
        QTest::mouseClick(dialog->findChild<QPushButton *>(QLatin1String(button)), Qt::LeftButton);
    }

    std::unique_ptr<TConvertSession> m_session;
    TRecordingInteraction m_interaction;
};

TEST_F(SessionSaveDlg, ShowsTheTitleOnOneLineAndTheSessionsFileName) {
    const QString description = m_session->GetDescription();
    // The description spans lines, so the label's joining of them is really exercised.
    ASSERT_TRUE(description.contains(QStringLiteral("\r\n")));
    TSessionSaveDlg unsaved(*m_session);
    EXPECT_EQ(unsaved.windowTitle(), QStringLiteral("Save Session"));
    // Each CR LF of the description becomes two spaces inside the label, keeping the title on one
    // line.
    EXPECT_EQ(unsaved.findChild<QLabel *>(QStringLiteral("lblSession"))->text(),
              QStringLiteral("Save Session (") + QString(description).replace(QStringLiteral("\r\n"), "  ") +
                  u')');
    EXPECT_EQ(unsaved.findChild<QLineEdit *>(QStringLiteral("edtFileName"))->text(), QString());

    m_session->SetFileName(Path(QStringLiteral("clients.uld")));
    TSessionSaveDlg saved(*m_session);
    // Once the session has a file name, the label and the box show that name instead of the
    // description.
    EXPECT_EQ(saved.findChild<QLabel *>(QStringLiteral("lblSession"))->text(),
              QStringLiteral("Save Session (") + Path(QStringLiteral("clients.uld")) + u')');
    EXPECT_EQ(saved.findChild<QLineEdit *>(QStringLiteral("edtFileName"))->text(),
              Path(QStringLiteral("clients.uld")));
}

// Each typed name as the file the session goes to, or the message that keeps the dialog open.
TEST_F(SessionSaveDlg, ConfirmingCompletesTheNameOrTellsWhyItCannotBeUsed) {
    const QString documents = GetProductDocumentsFolder();
    // The folder is made when a bare name needs it.
    QDir(documents).removeRecursively();
    const QString missing = Path(QStringLiteral("no such folder/clients.uld"));
    // An existing file must take writing too: saving would fail after the dialog has closed.
    const QString folder = Path(QStringLiteral("archive.uld"));
    // A directory with a session file's name cannot be opened for writing, which gives the "Is a
    // directory" case.
    QDir().mkpath(folder);
    // Worked examples: " weekly run.uld " is trimmed, its blank becomes an underscore, and having
    // no folder it lands in the documents folder as weekly_run.uld. A name given with its own path
    // keeps its blanks and only gains .uld when it has no extension, while clients.txt stays as it
    // is.
    const struct {
        const char *name;
        QString typed;
        QString file;    // the file confirmed, or empty
        QString message; // the message shown, or empty
    } cases[] = {
        {"nothing", QString(), QString(), QStringLiteral("Please choose/enter Sessoin file.")},
        {"blanks only", QStringLiteral("   "), QString(),
         QStringLiteral("Please choose/enter Sessoin file.")},
        {"a bare name with blanks", QStringLiteral("my session"),
         documents + QStringLiteral("/my_session.uld"), QString()},
        {"a bare name with an extension", QStringLiteral(" weekly run.uld "),
         documents + QStringLiteral("/weekly_run.uld"), QString()},
        {"a path without extension", Path(QStringLiteral("my clients")),
         Path(QStringLiteral("my clients.uld")), QString()},
        {"a path with another extension", Path(QStringLiteral("clients.txt")),
         Path(QStringLiteral("clients.txt")), QString()},
        {"a file that cannot be created", missing, QString(),
         QStringLiteral("Can not create Session file \"") + missing +
             QStringLiteral("\": No such file or directory, please select another file.")},
        {"a folder of that name", folder, QString(),
         QStringLiteral("Can not create Session file \"") + folder +
             QStringLiteral("\": Is a directory, please select another file.")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Both confirming buttons must accept or refuse each name alike; they differ only in what
        // MakeBatchFile reports.
        for (const char *button : {"btnOK", "btnSaveAndMakeBatch"}) {
            auto dialog = Typed(c.typed);
            m_interaction.Messages.clear();
            Click(dialog.get(), button);
            // The dialog closes only when a file was accepted; a refused name leaves it open with
            // exactly one message.
            EXPECT_EQ(dialog->isVisible(), c.file.isEmpty()) << button;
            EXPECT_EQ(dialog->FileName(), c.file) << button;
            EXPECT_EQ(dialog->MakeBatchFile(),
                      !c.file.isEmpty() && QLatin1String(button) == "btnSaveAndMakeBatch");
            EXPECT_EQ(m_interaction.Messages, c.message.isEmpty() ? QStringList() : QStringList{c.message});
            // The test file goes again: the save that follows finds nothing to keep as a backup.
            if (!c.file.isEmpty())
                EXPECT_FALSE(QFileInfo::exists(c.file));
        }
    }
}

// The saver opens the batch file dialog for the file just saved, only when asked to.
TEST_F(SessionSaveDlg, SaveAndMakeBatchFileOpensTheBatchDialogForTheSavedFile) {
    TLogonBatchFileCreator creator(nullptr, nullptr);
    TSessionManager manager(&creator);
    // The manager built over the creator is put in AppGlobals before any save runs.
    AppGlobals().SessionManager = &manager;
    QStringList shownFor;
    // Instead of showing the batch dialog, the runner records the session, log and batch file
    // names it was given.
    TLogonBatchFileCreator::SetDialogRunner([&](TLogonBatchOptions &options) {
        shownFor << options.SessionFile() + u' ' + options.LogFile() + u' ' + options.BatchFile();
    });
    const auto answerNextDialog = [](const QString &name, const char *button) {
        // The zero timer fires once SaveSession has opened its modal dialog and is running its
        // event loop, so the lambda finds that dialog as the active modal widget. An empty name
        // leaves the box untouched.
        QTimer::singleShot(0, [name, button] {
            auto *dialog = qobject_cast<TSessionSaveDlg *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            if (!name.isEmpty())
                dialog->findChild<QLineEdit *>(QStringLiteral("edtFileName"))->setText(name);
            Click(dialog, button);
        });
    };

    const QString plain = Path(QStringLiteral("plain.uld"));
    answerNextDialog(plain, "btnOK");
    // A plain OK saves the new file without running the batch dialog, and no backup appears
    // because no file existed before.
    EXPECT_TRUE(TSessionSaver().SaveSession(*m_session));
    EXPECT_TRUE(shownFor.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(plain + QStringLiteral(".bak")));

    const QString batch = Path(QStringLiteral("nightly clients.uld"));
    answerNextDialog(batch, "btnSaveAndMakeBatch");
    EXPECT_TRUE(TSessionSaver().SaveSession(*m_session));
    // The batch button saves the session too, leaving a Load section in the file. The batch dialog
    // then gets names derived from it: "nightly clients.uld" gives "nightly clients.log" and
    // "nightly clients.sh".
    EXPECT_TRUE(TMyIniFile(batch).SectionExists(QStringLiteral("Load")));
    EXPECT_EQ(shownFor, QStringList{batch + u' ' + Path(QStringLiteral("nightly clients.log")) + u' ' +
                                    Path(QStringLiteral("nightly clients.sh"))});

    // Cancel saves nothing and makes nothing.
    answerNextDialog(QString(), "btnCancel");
    // Cancel makes SaveSession return false, the batch dialog count stays at one, and nothing is
    // shown.
    EXPECT_FALSE(TSessionSaver().SaveSession(*m_session));
    EXPECT_EQ(shownFor.size(), 1);
    EXPECT_TRUE(m_interaction.Messages.isEmpty()) << m_interaction.Messages.join(u'\n').toStdString();
}

} // namespace
} // namespace tessaline::test
