/*
 * Checks the start dialog that opens over the main window: its wizard links, its recent-session
 * menus and its check box that turns the dialog off. The fixture points the global session factory
 * at its own and replaces the RunWizard hook, so wizard starts are recorded as "class|type|file"
 * rather than run. Closes builds the dialog with a callback that records recent-file picks as
 * "recent N|file", shows it, runs the given action and reports whether the dialog accepted and hid
 * itself. TearDown clears the factory pointer so the global never points at a destroyed member.
 */
#include "workspace/UStartTaskDlg.h"

#include "TestSupport.h"
#include "WorkspaceTestSupport.h"
#include "app/UAppSettings.h"
#include "base/UAppGlobals.h"
#include "session/UConvertSession.h"
#include "session/UDBTransferSessionObjectFactory.h"
#include "workspace/UMainForm.h"
#include "workspace/UWorkspaceHooks.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QTest>
#include <QToolButton>

using namespace tessaline;
using namespace tessaline::test;

namespace {

//! The start dialog over a main window whose wizard starts are recorded.
class StartTaskDlg : public ::testing::Test {
protected:
    void SetUp() override {
        AppGlobals().SessionObjectFactory = &m_sessions;
        // Resetting the hooks first drops anything another test left in them before RunWizard is
        // replaced.
        WorkspaceHooks() = TWorkspaceHooks();
        WorkspaceHooks().RunWizard = [this](QWidget *, const QString &wizardClass, const QString &convertType,
                                            const QString &file) {
            m_started.append(wizardClass + u'|' + convertType + u'|' + file);
        };
        // The actions follow the logon state; the dialog is shown only when logged on.
        for (QAction *action : m_form.findChildren<QAction *>())
            action->setEnabled(true);
    }
    // Clears the global pointer because m_sessions is destroyed with the fixture.
    void TearDown() override { AppGlobals().SessionObjectFactory = nullptr; }

    //! Opens the dialog, lets the call act on it, and tells whether it closed itself.
    bool Closes(const std::function<void(TStartTaskDlg &)> &act) {
        TStartTaskDlg dialog(&m_form, [this](int start, const QString &file) {
            m_started.append(QStringLiteral("recent %1|").arg(start) + file);
        });
        dialog.show();
        act(dialog);
        // Both conditions are needed: an accepted result alone would not show that the dialog also
        // hid itself.
        return dialog.result() == QDialog::Accepted && !dialog.isVisible();
    }

    TDBTransferSessionObjectFactory m_sessions;
    TMainForm m_form{nullptr, nullptr};
    QStringList m_started;
};

} // namespace

TEST_F(StartTaskDlg, WizardLinksStartTheirWizardAndCloseTheDialog) {
    const struct {
        // Each link must show its caption, start exactly one wizard with the given class and
        // convert type and an empty file, and close the dialog.
        const char *link, *caption, *started;
    } cases[] = {
        {"lnkWizardTable", "Import From Table", "T1To1Wizard|TableToTable|"},
        {"lnkWizardQuery", "Import From Query", "T1To1Wizard|QueryToTable|"},
        {"lnkWizardAllTables", "Import All Tables", "TNToNWizard|TableSetToTableSet|"},
        {"lnkWizardSimilarTables", "Import Similar Tables", "TNTo1Wizard|TableSetToTable|"},
    };
    for (const auto &c : cases) {
        m_started.clear();
        QString caption;
        EXPECT_TRUE(Closes([&](TStartTaskDlg &dialog) {
            auto *link = dialog.findChild<QToolButton *>(QString::fromLatin1(c.link));
            caption = link->text();
            QTest::mouseClick(link, Qt::LeftButton);
        })) << c.link;
        EXPECT_EQ(m_started, QStringList({c.started})) << c.link;
        EXPECT_EQ(caption, QLatin1String(c.caption));
    }
}

TEST_F(StartTaskDlg, RecentSessionFilesOfEachTypeOpenTheirWizardAsWritten) {
    // Latest first; an ampersand is part of the path, not an accelerator.
    const TSessionFileSetting query = m_sessions.GetSessionFileSetting(QStringLiteral("QueryToTable"));
    TTaskSession(query).AddToRecentFiles(QStringLiteral("/data/old.ulq"));
    TTaskSession(query).AddToRecentFiles(QStringLiteral("/data/R&D sales.ulq"));
    TTaskSession(m_sessions.GetSessionFileSetting(QStringLiteral("TableSetToTable")))
        .AddToRecentFiles(QStringLiteral("/data/years.uls"));

    QStringList items;
    EXPECT_TRUE(Closes([&](TStartTaskDlg &dialog) {
        QMenu *menu = dialog.findChild<QToolButton *>(QStringLiteral("btnRecentQuery"))->menu();
        for (QAction *item : menu->actions())
            items.append(item->text());
        EXPECT_TRUE(dialog.findChild<QToolButton *>(QStringLiteral("btnRecentTable"))->menu()->isEmpty());
        menu->actions().at(0)->trigger();
    }));
    // The menu text doubles the ampersand so Qt does not take it as an accelerator, while the
    // callback receives the path unchanged with the number 1 for the top item.
    EXPECT_EQ(items, QStringList({"/data/R&&D sales.ulq", "/data/old.ulq"}));
    EXPECT_EQ(m_started, QStringList({"recent 1|/data/R&D sales.ulq"}));
}

// The box is checked when ShowLaunch is false. Clicking it writes the inverted value to the stored
// settings at once, which a freshly loaded TAppSettings confirms for both starting values.
TEST_F(StartTaskDlg, TheCheckBoxShowsAndStoresTheInverseOfTheSetting) {
    for (const bool showLaunch : {true, false}) {
        AppSettings().ShowLaunch = showLaunch;
        TStartTaskDlg dialog(&m_form, nullptr);
        auto *notShow = dialog.findChild<QCheckBox *>(QStringLiteral("chkNotShow"));
        EXPECT_EQ(notShow->isChecked(), !showLaunch);
        dialog.show();
        QTest::mouseClick(notShow, Qt::LeftButton);
        TAppSettings stored;
        stored.Load();
        EXPECT_EQ(stored.ShowLaunch, !showLaunch);
    }
}
