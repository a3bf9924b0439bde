/*
 * Pairs each MDI child window with one tab through an integer tag. The tag is stored on the child
 * as a property and on the tab as its data, and m_children maps the tag back to the child. Tab
 * clicks activate children, and child activation selects tabs. m_syncing stops each side from
 * echoing the other's change. Closing a child removes its tab right away, and a queued call then
 * brings the successor tab's child to the front once the area has finished its own activation.
 */
#include "workspace/UMDIPager.h"

#include "base/UConfigIni.h"
#include "base/UException.h"
#include "workspace/UTabRenameDlg.h"

#include <functional>
#include <utility>

#include <QAction>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QTabBar>
#include <QTimer>

namespace tessaline {

namespace {

// The property under which a child carries its tag, read back in ChildActivated.
const char *const TagProperty = "tessalineTag";

//! A child window that reports its closing at once: its tab goes with it, and the main window's title
//! that the maximised child had joined is back before anything after the close runs.
class TMDIChildWindow : public QMdiSubWindow {
public:
    // Set by AddChild to report the close to the pager. It is cleared when it fires.
    std::function<void()> Closed;

protected:
    // Fires only when the close was accepted, so a form that vetoes its close keeps its tab.
    // std::exchange empties Closed before the call, so it runs at most once.
    void closeEvent(QCloseEvent *event) override {
        QMdiSubWindow::closeEvent(event);
        if (event->isAccepted() && Closed)
            std::exchange(Closed, nullptr)();
    }
};

} // namespace

// The pop-up menu is parented to the strip and is deleted with it. The strip stays hidden until
// the first child is added.
TMDIPager::TMDIPager(QMdiArea *area, QTabBar *tabs, QObject *parent)
    : QObject(parent), m_area(area), m_tabs(tabs), m_tabMenu(new QMenu(tabs)) {
    m_tabMenu->setObjectName(QStringLiteral("pmTab"));
    m_closeAction = m_tabMenu->addAction(tr("Close"));
    m_closeAction->setObjectName(QStringLiteral("actTabClose"));
    m_renameAction = m_tabMenu->addAction(tr("Rename"));
    m_renameAction->setObjectName(QStringLiteral("actTabRename"));
    // Both actions act on m_popupTab, the tab recorded in ShowTabMenu, and not on the current tab.
    connect(m_closeAction, &QAction::triggered, this, [this] { CloseTab(m_popupTab); });
    connect(m_renameAction, &QAction::triggered, this, [this] { RenameTab(m_popupTab); });

    m_tabs->setContextMenuPolicy(Qt::CustomContextMenu);
    m_tabs->setVisible(false);
    connect(m_tabs, &QTabBar::currentChanged, this, &TMDIPager::TabChanged);
    connect(m_tabs, &QWidget::customContextMenuRequested, this, &TMDIPager::ShowTabMenu);
    connect(m_area, &QMdiArea::subWindowActivated, this, &TMDIPager::ChildActivated);
}

QMdiSubWindow *TMDIPager::AddChild(QWidget *form, const QString &caption) {
    try {
        if (!form)
            throw Exception(QStringLiteral("TMDIPager.AddChild: no window"));
        // Tags start at 1 and only grow, so a closed child's tag is never handed out again.
        const int tag = ++m_lastTag;
        form->setWindowTitle(caption);
        auto *child = new TMDIChildWindow;
        child->setWidget(form);
        // Deleting on close is what fires destroyed and lets the QPointer in m_children become
        // null.
        child->setAttribute(Qt::WA_DeleteOnClose);
        child->setProperty(TagProperty, tag);
        m_area->addSubWindow(child);
        m_children.insert(tag, child);
        // Closed and destroyed both call ChildClosed; the second call finds no tab and returns
        // early.
        child->Closed = [this, tag] { ChildClosed(tag); };
        // A child freed without closing takes its tab away too.
        connect(child, &QObject::destroyed, this, [this, tag] { ChildClosed(tag); });

        // Guards setCurrentIndex so currentChanged does not run TabChanged before the child has
        // been added to the area and shown.
        m_syncing = true;
        const int index = m_tabs->addTab(caption);
        m_tabs->setTabData(index, tag);
        m_tabs->setCurrentIndex(index);
        m_syncing = false;
        m_tabs->setVisible(true);
        child->showMaximized();
        m_area->setActiveSubWindow(child);
        return child;
    } catch (const std::exception &e) {
        // Clears the guard in case the throw came after it was set, so later tab clicks are not
        // ignored.
        m_syncing = false;
        QMessageBox::critical(
            m_area->window(), tr("System Error"),
            tr("Form create error, please send mail to ") +
                ReadConfigString(QStringLiteral("App"), QStringLiteral("SupportEmail"), QString()) +
                QStringLiteral("\r\n") + ExceptionMessage(e));
        return nullptr;
    }
}

int TMDIPager::TabCount() const {
    return m_tabs->count();
}

// TabChanged is called directly because setCurrentIndex emits no currentChanged when the index is
// already current, as it is after a right-click.
void TMDIPager::ActivateTab(int index) {
    if (index < 0 || index >= m_tabs->count())
        return;
    m_tabs->setCurrentIndex(index);
    TabChanged(index);
}

void TMDIPager::CloseTab(int index) {
    // The close can be refused by the child; the tab is then kept.
    if (QMdiSubWindow *child = ChildOfTab(index))
        child->close();
}

void TMDIPager::RenameTab(int index) {
    QMdiSubWindow *child = ChildOfTab(index);
    if (!child)
        return;
    // An accepted dialog with a name that is blank after trimming changes nothing.
    TTabRenameDlg dialog(m_area->window());
    dialog.SetCurrentName(m_tabs->tabText(index));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString name = dialog.NewName();
    if (name.trimmed().isEmpty())
        return;
    m_tabs->setTabText(index, name);
    // Sets the title on both the frame and the form, matching the way AddChild titled the form.
    child->setWindowTitle(name);
    if (child->widget())
        child->widget()->setWindowTitle(name);
}

void TMDIPager::CloseAll() {
    // ChildClosed removes a tab as soon as its child closes, so going from the end keeps the
    // indexes still to visit valid.
    for (int index = m_tabs->count() - 1; index >= 0; --index)
        CloseTab(index);
}

QMdiSubWindow *TMDIPager::ChildOfTab(int index) const {
    if (index < 0 || index >= m_tabs->count())
        return nullptr;
    // Null for an unknown tag and also for a child already deleted, because the QPointer has
    // cleared itself.
    return m_children.value(m_tabs->tabData(index).toInt());
}

void TMDIPager::ChildClosed(int tag) {
    // May run twice for one child, once from Closed and once from destroyed; the second run finds
    // no tab and returns.
    m_children.remove(tag);
    const int closed = TabOfTag(tag);
    if (closed < 0)
        return;
    m_syncing = true;
    m_tabs->removeTab(closed);
    m_syncing = false;
    if (m_tabs->count() == 0) {
        m_tabs->setVisible(false);
        return;
    }
    // The tab before the closed one takes over; the first tab's place goes to the last.
    m_syncing = true;
    // Closing tab 2 of four leaves three tabs and makes index 1 current; closing tab 0 of three
    // leaves two and makes index 1, the last, current.
    m_tabs->setCurrentIndex(closed == 0 ? m_tabs->count() - 1 : closed - 1);
    m_syncing = false;
    // The area activates a child of its own choosing once the closed one is gone; the tab's child is
    // brought to the front after that.
    m_resyncPending = true;
    // While this is pending, ChildActivated ignores the area's own activations, so the area's pick
    // cannot override the chosen tab.
    QTimer::singleShot(0, this, [this] {
        m_resyncPending = false;
        TabChanged(m_tabs->currentIndex());
    });
}

void TMDIPager::TabChanged(int index) {
    // A change made by the pager itself needs no echo back to the area.
    if (m_syncing)
        return;
    QMdiSubWindow *child = ChildOfTab(index);
    if (!child)
        return;
    m_syncing = true;
    // The guard stops the activation signal from reaching ChildActivated and moving the tab back.
    m_area->setActiveSubWindow(child);
    child->raise();
    m_syncing = false;
}

void TMDIPager::ChildActivated(QMdiSubWindow *child) {
    // A null child is what the area reports when no child is active, and it leaves the tab as it
    // is.
    if (m_syncing || m_resyncPending || !child)
        return;
    const int index = TabOfTag(child->property(TagProperty).toInt());
    if (index < 0)
        return;
    m_syncing = true;
    m_tabs->setCurrentIndex(index);
    m_syncing = false;
}

void TMDIPager::ShowTabMenu(const QPoint &position) {
    const int index = m_tabs->tabAt(position);
    // A right-click beside the tabs opens no menu.
    if (index < 0)
        return;
    m_popupTab = index;
    ActivateTab(index);
    m_tabMenu->popup(m_tabs->mapToGlobal(position));
}

// A linear scan, because tab indexes shift when tabs are removed while tags stay fixed.
int TMDIPager::TabOfTag(int tag) const {
    for (int index = 0; index < m_tabs->count(); ++index)
        if (m_tabs->tabData(index).toInt() == tag)
            return index;
    return -1;
}

} // namespace tessaline
