#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTabBar;

namespace tessaline {

//! Keeps the tab strip and the child windows of the main window's document area in step: one tab per
//! child, paired by a tag that both carry; a tab's pop-up closes or renames its child. Main thread only.
class TMDIPager : public QObject {
    Q_OBJECT

public:
    //! Neither the area nor the strip is owned; both outlive the pager.
    TMDIPager(QMdiArea *area, QTabBar *tabs, QObject *parent = nullptr);

    //! Makes the form a maximised child window with its own tab and shows both; the form is owned by
    //! its child window from then on. Null, after a "System Error" box, when it cannot be made.
    QMdiSubWindow *AddChild(QWidget *form, const QString &caption);
    int TabCount() const;
    void ActivateTab(int index);
    //! Closes the tab's child; the tab goes when the child has closed.
    void CloseTab(int index);
    //! Asks for the tab's new name; a name blank after trimming keeps the old one.
    void RenameTab(int index);
    //! Closes every child, from the last tab to the first.
    void CloseAll();
    //! The child window of a tab; null for an index out of range.
    QMdiSubWindow *ChildOfTab(int index) const;
    QMenu *TabMenu() const { return m_tabMenu; }

private:
    void ChildClosed(int tag);
    void TabChanged(int index);
    void ChildActivated(QMdiSubWindow *child);
    void ShowTabMenu(const QPoint &position);
    int TabOfTag(int tag) const;

    QMdiArea *m_area;
    QTabBar *m_tabs;
    QMenu *m_tabMenu;
    QAction *m_closeAction;
    QAction *m_renameAction;
    //! The tab last right-clicked, the one the pop-up's items act on.
    int m_popupTab = -1;
    int m_lastTag = 0;
    QHash<int, QPointer<QMdiSubWindow>> m_children;
    //! Set while the pager itself moves the strip or the area, so that neither echoes to the other.
    bool m_syncing = false;
    //! Set from a child's closing until its tab's successor is in front.
    bool m_resyncPending = false;
};

} // namespace tessaline
