/*
 * Opens the main window's child windows through the workspace hooks. Each SQL window is made by
 * the CreateSqlForm hook for the chosen side's factory and added to the pager with a caption.
 * After that, the LoadSqlFile hook fills it or the RunSql hook runs a statement in it. Without a
 * creation hook, the user is told the window is not available; without the load or run hook, the
 * new window stays empty. The task list and the log are handed to RunWorkspaceHook with their
 * titles.
 */
#include "workspace/UFormManager.h"

#include "log/UInteraction.h"
#include "workspace/UWorkspaceHooks.h"

#include <QFileInfo>
#include <QObject>

namespace tessaline {

TMDIFormManager::TMDIFormManager(QMdiArea *area, QTabBar *tabs) : m_pager(area, tabs) {}

void TConvertFormManager::ShowTaskList(QWidget *parent) {
    RunWorkspaceHook(WorkspaceHooks().ShowScheduledTasks, parent, QObject::tr("Scheduled Tasks"));
}

void TConvertFormManager::ShowLog(QWidget *parent) {
    RunWorkspaceHook(WorkspaceHooks().ShowLog, parent, QObject::tr("Show Log"));
}

TDBConvertFormManager::TDBConvertFormManager(QMdiArea *area, QTabBar *tabs, TDBObjectFactory *source,
                                             TDBObjectFactory *target)
    : TConvertFormManager(area, tabs), m_source(source), m_target(target) {}

void TDBConvertFormManager::NewSourceQuery(const QString &prefix) {
    NewSqlForm(m_source, prefix + QStringLiteral(" Query"));
}

void TDBConvertFormManager::NewTargetQuery(const QString &prefix) {
    NewSqlForm(m_target, prefix + QStringLiteral(" Query"));
}

void TDBConvertFormManager::OpenSourceSqlFile(const QString &fileName, const QString &prefix) {
    OpenFile(m_source, fileName, prefix);
}

void TDBConvertFormManager::OpenTargetSqlFile(const QString &fileName, const QString &prefix) {
    OpenFile(m_target, fileName, prefix);
}

void TDBConvertFormManager::OpenSqlFile(const QString &fileName) {
    // Falls back to the target when there is no source factory. The caption then begins with a
    // space, because the prefix is empty.
    OpenFile(m_source ? m_source : m_target, fileName, QString());
}

void TDBConvertFormManager::ViewSourceTableData(const QString &sql, const QString &prefix) {
    ViewData(m_source, sql, prefix);
}

void TDBConvertFormManager::ViewTargetTableData(const QString &sql, const QString &prefix) {
    ViewData(m_target, sql, prefix);
}

QWidget *TDBConvertFormManager::NewSqlForm(TDBObjectFactory *factory, const QString &caption) {
    const TWorkspaceHooks &hooks = WorkspaceHooks();
    if (!hooks.CreateSqlForm) {
        Interaction().ShowMessage(NotAvailableMessage(QObject::tr("The SQL window")));
        return nullptr;
    }
    QWidget *form = hooks.CreateSqlForm(factory);
    // When the pager does not take the window, null is returned, so the callers skip loading and
    // running.
    return Pager().AddChild(form, caption) ? form : nullptr;
}

void TDBConvertFormManager::OpenFile(TDBObjectFactory *factory, const QString &fileName,
                                     const QString &prefix) {
    // The caption uses the file name without its folder. For example, the prefix "Source" and
    // "scripts/a.sql" give "Source a.sql".
    QWidget *form = NewSqlForm(factory, prefix + u' ' + QFileInfo(fileName).fileName());
    if (form && WorkspaceHooks().LoadSqlFile)
        WorkspaceHooks().LoadSqlFile(form, fileName);
}

void TDBConvertFormManager::ViewData(TDBObjectFactory *factory, const QString &sql, const QString &prefix) {
    // The whole statement becomes part of the tab caption.
    QWidget *form = NewSqlForm(factory, prefix + u' ' + sql);
    if (form && WorkspaceHooks().RunSql)
        WorkspaceHooks().RunSql(form, sql);
}

} // namespace tessaline
