#pragma once

#include "workspace/UMDIPager.h"

#include <QString>

class QMdiArea;
class QTabBar;
class QWidget;

namespace tessaline {

class TDBObjectFactory;

//! The main window's child windows through their pager: close all, activate a tab, count the tabs.
//! Main thread only.
class TMDIFormManager {
public:
    TMDIFormManager(QMdiArea *area, QTabBar *tabs);
    virtual ~TMDIFormManager() = default;

    TMDIPager &Pager() { return m_pager; }
    void CloseAll() { m_pager.CloseAll(); }
    void ActivateTab(int index) { m_pager.ActivateTab(index); }
    int TabCount() const { return m_pager.TabCount(); }

private:
    TMDIPager m_pager;
};

//! Adds the windows of conversions: the scheduled-task list and the log.
class TConvertFormManager : public TMDIFormManager {
public:
    using TMDIFormManager::TMDIFormManager;

    void ShowTaskList(QWidget *parent);
    void ShowLog(QWidget *parent);
};

//! Adds the SQL windows of both database sides. A window this build cannot make is reported to the
//! user and nothing opens.
class TDBConvertFormManager : public TConvertFormManager {
public:
    TDBConvertFormManager(QMdiArea *area, QTabBar *tabs, TDBObjectFactory *source, TDBObjectFactory *target);

    //! Tab caption prefix + " Query".
    void NewSourceQuery(const QString &prefix);
    void NewTargetQuery(const QString &prefix);
    //! Tab caption prefix + " " + the file's name without folder; the file is loaded into the editor.
    void OpenSourceSqlFile(const QString &fileName, const QString &prefix);
    void OpenTargetSqlFile(const QString &fileName, const QString &prefix);
    //! The source side when it exists, else the target, with an empty prefix.
    void OpenSqlFile(const QString &fileName);
    //! Tab caption prefix + " " + statement; the statement is put into the editor and run.
    void ViewSourceTableData(const QString &sql, const QString &prefix);
    void ViewTargetTableData(const QString &sql, const QString &prefix);

private:
    //! A new SQL window of the side as a child with the caption; null when none could be made.
    QWidget *NewSqlForm(TDBObjectFactory *factory, const QString &caption);
    void OpenFile(TDBObjectFactory *factory, const QString &fileName, const QString &prefix);
    void ViewData(TDBObjectFactory *factory, const QString &sql, const QString &prefix);

    TDBObjectFactory *m_source;
    TDBObjectFactory *m_target;
};

} // namespace tessaline
