/*
 * Tests that TMDIPager keeps a tab bar and an MDI area in step: each added child gets a tab with
 * its caption, choosing a tab activates its child, and activating a child selects its tab. The
 * fixture places the strip and the area in a shown host and adds four plain-text children.
 * PopupItem acts as a user would: it right-clicks a tab and triggers a named item of the pager's
 * TabMenu. The tests then cover closing by the menu, by the child itself and by CloseAll, and
 * renaming through a modal dialog.
 */
#include "workspace/UMDIPager.h"

#include "WorkspaceTestSupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QContextMenuEvent>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTest>
#include <QVBoxLayout>

using namespace tessaline;
using namespace tessaline::test;

namespace {

//! A strip above an area with the children "A", "B", "C" and "D".
class MDIPager : public ::testing::Test {
protected:
    void SetUp() override {
        // The host is shown before any child is added, so isVisible on the tab bar can show
        // whether the pager shows or hides the strip.
        auto *layout = new QVBoxLayout(&m_host);
        layout->addWidget(m_tabs);
        layout->addWidget(m_area);
        m_host.resize(640, 480);
        m_host.show();
        for (const char *caption : {"A", "B", "C", "D"})
            m_pager.AddChild(new QPlainTextEdit, QString::fromLatin1(caption));
    }

    QStringList Tabs() const {
        QStringList captions;
        for (int i = 0; i < m_tabs->count(); ++i)
            captions.append(m_tabs->tabText(i));
        return captions;
    }
    // With no tabs, currentIndex is -1 and tabText gives an empty string, so this stays defined
    // after everything is closed.
    QString CurrentTab() const { return m_tabs->tabText(m_tabs->currentIndex()); }
    QString ActiveChild() const {
        // Gives an empty string when no sub-window is active, so the WaitFor conditions can be
        // evaluated at any point.
        return m_area->activeSubWindow() ? m_area->activeSubWindow()->windowTitle() : QString();
    }
    //! A right click on the tab, then the pop-up's item.
    void PopupItem(int index, const char *item) {
        const QPoint position = m_tabs->tabRect(index).center();
        // The event carries the tab centre in tab-bar coordinates and the same point mapped to
        // screen coordinates, as a real right click does.
        QContextMenuEvent click(QContextMenuEvent::Mouse, position, m_tabs->mapToGlobal(position));
        QApplication::sendEvent(m_tabs, &click);
        // The right click must make the clicked tab current before the menu item runs.
        EXPECT_EQ(m_tabs->currentIndex(), index);
        // The item is found by object name among the menu's children and triggered directly,
        // without clicking inside the pop-up.
        m_pager.TabMenu()->findChild<QAction *>(QString::fromLatin1(item))->trigger();
        // Hidden so the pop-up does not stay open into the next case.
        m_pager.TabMenu()->hide();
    }

    // Declared first, so it is built before the tab bar and area it parents, and destroyed after
    // m_pager, which is declared last.
    QWidget m_host;
    QTabBar *m_tabs = new QTabBar(&m_host);
    QMdiArea *m_area = new QMdiArea(&m_host);
    TMDIPager m_pager{m_area, m_tabs};
};

} // namespace

TEST_F(MDIPager, EachChildHasItsTabAndTheTabsActivateTheirChild) {
    EXPECT_EQ(Tabs(), QStringList({"A", "B", "C", "D"}));
    // D was added last, so it is the current tab.
    EXPECT_EQ(CurrentTab(), QStringLiteral("D"));
    EXPECT_TRUE(m_area->activeSubWindow()->isMaximized());
    EXPECT_TRUE(m_tabs->isVisible());
    m_tabs->setCurrentIndex(1);
    EXPECT_EQ(ActiveChild(), QStringLiteral("B"));
    // And the other way: a child brought to the front by the area selects its tab.
    m_area->setActiveSubWindow(m_area->subWindowList().at(2));
    EXPECT_EQ(CurrentTab(), QStringLiteral("C"));
}

// Trace from A,B,C,D. First case: B is active and tab 0 (A) closes, leaving B,C,D; the first tab
// was closed, so the last one, D, becomes active. Second: D is active and index 1 (C) closes; B,
// the tab before it, becomes active. Third: index 1 (D) closes and B remains. The active choice
// follows the closed tab's position, not what was active before.
TEST_F(MDIPager, ClosingATabActivatesTheOneBeforeItOrTheLastForTheFirst) {
    const struct {
        int close;
        const char *activeBefore;
        QStringList left;
        const char *active;
    } cases[] = {
        {0, "B", {"B", "C", "D"}, "D"},
        {1, "D", {"B", "D"}, "B"},
        {1, "B", {"B"}, "B"},
    };
    for (const auto &c : cases) {
        m_pager.ActivateTab(Tabs().indexOf(QString::fromLatin1(c.activeBefore)));
        PopupItem(c.close, "actTabClose");
        // Checked with WaitFor rather than at once, so the removal may finish during later event
        // processing; on failure the tabs and active child are printed.
        EXPECT_TRUE(WaitFor([&] { return Tabs() == c.left && ActiveChild() == QLatin1String(c.active); }))
            << Tabs().join(u',').toStdString() << " active " << ActiveChild().toStdString();
        EXPECT_EQ(CurrentTab(), QLatin1String(c.active));
        EXPECT_EQ(ActiveChild(), QLatin1String(c.active));
        // Each tab closed through the menu also takes its sub-window away.
        EXPECT_EQ(m_area->subWindowList().size(), c.left.size());
    }
    PopupItem(0, "actTabClose");
    EXPECT_TRUE(WaitFor([&] { return m_tabs->count() == 0; }));
    // Once the last tab is gone the strip is hidden.
    EXPECT_FALSE(m_tabs->isVisible());
    EXPECT_TRUE(m_area->subWindowList().isEmpty());

    // A new child shows the strip again.
    m_pager.AddChild(new QPlainTextEdit, QStringLiteral("E"));
    EXPECT_TRUE(m_tabs->isVisible());
}

TEST_F(MDIPager, ClosingAChildItselfTakesItsTabAway) {
    // C, at index 2, is closed through its window; its tab goes, and B, the tab before it, becomes
    // active.
    m_area->subWindowList().at(2)->close();
    EXPECT_TRUE(WaitFor([&] { return Tabs() == QStringList({"A", "B", "D"}) && ActiveChild() == "B"; }));
    EXPECT_EQ(CurrentTab(), QStringLiteral("B"));
    m_pager.CloseAll();
    EXPECT_TRUE(WaitFor([&] { return m_tabs->count() == 0; }));
    EXPECT_FALSE(m_tabs->isVisible());
}

// The cases build on each other, since each renames tab 1 again. A blank or empty entry keeps the
// earlier caption. A non-blank name keeps its spaces untrimmed. A rejected dialog changes nothing,
// even with text typed.
TEST_F(MDIPager, RenameTakesANameAsTypedUnlessItIsBlank) {
    const struct {
        const char *typed;
        bool ok;
        const char *caption;
    } cases[] = {
        {"Orders of 2023", true, "Orders of 2023"},
        {"   ", true, "Orders of 2023"},
        {"", true, "Orders of 2023"},
        {"  padded ", true, "  padded "},
        {"Cancelled", false, "  padded "},
    };
    for (const auto &c : cases) {
        QString shown;
        TModalAnswerer answerer([&](QWidget *dialog) {
            // Title and current-name label are recorded before the edit is touched; the label must
            // show the caption from before this rename.
            shown = dialog->windowTitle() + u'|' +
                    dialog->findChild<QLabel *>(QStringLiteral("lblCurrentName"))->text();
            auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("edtNewName"));
            // Cleared first so only the typed text counts.
            edit->clear();
            QTest::keyClicks(edit, QString::fromLatin1(c.typed));
            if (c.ok)
                qobject_cast<QDialog *>(dialog)->accept();
            else
                qobject_cast<QDialog *>(dialog)->reject();
        });
        const QString before = m_tabs->tabText(1);
        PopupItem(1, "actTabRename");
        EXPECT_EQ(shown, QStringLiteral("Rename Tab Name|Current Tab name: ") + before);
        EXPECT_EQ(m_tabs->tabText(1), QLatin1String(c.caption)) << c.typed;
        // The child's window title changes too, keeping tab and sub-window captions the same.
        EXPECT_EQ(m_pager.ChildOfTab(1)->windowTitle(), QLatin1String(c.caption)) << c.typed;
    }
}
