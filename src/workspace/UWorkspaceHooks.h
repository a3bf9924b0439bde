#pragma once

#include <functional>

#include <QString>

class QWidget;

namespace tessaline {

class TDBObjectFactory;

//! What the main window opens but other windows provide. Each window sets its entry once at start,
//! before the main window is created; a command whose entry is empty tells the user that it is not
//! available in this build instead of failing. Main thread only.
struct TWorkspaceHooks {
    //! Runs the wizard class ("T1To1Wizard", "TNToNWizard", "TNTo1Wizard") modally for a new session
    //! of the convert type ("TableToTable", ...), or for the session file when it is not empty.
    std::function<void(QWidget *parent, const QString &wizardClass, const QString &convertType,
                       const QString &sessionFile)>
        RunWizard;
    //! A new SQL window bound to the side's factory; the main window makes it a child window.
    std::function<QWidget *(TDBObjectFactory *factory)> CreateSqlForm;
    //! Loads a SQL file into a window that CreateSqlForm made.
    std::function<void(QWidget *sqlForm, const QString &fileName)> LoadSqlFile;
    //! Puts a statement into a window that CreateSqlForm made and runs it.
    std::function<void(QWidget *sqlForm, const QString &sql)> RunSql;

    // Dialogs and services, each shown or run for the main window.
    std::function<void(QWidget *parent)> ShowDatabaseInformation;
    std::function<void(QWidget *parent)> CreateBatchFile;
    std::function<void(QWidget *parent)> ShowScheduledTasks;
    //! The scheduled-task list, modally, with the new-task wizard started for the batch file.
    std::function<void(QWidget *parent, const QString &batchFile)> ScheduleBatchFile;
    std::function<void(QWidget *parent)> ShowHelpContent;
    std::function<void(QWidget *parent)> ShowLog;
    std::function<void(QWidget *parent)> OpenExceptionFile;
    std::function<void(QWidget *parent)> OpenHomepage;
    std::function<void(QWidget *parent)> SendSupportEmail;
    //! The "Check Update" item is shown only when this is set.
    std::function<void(QWidget *parent)> CheckUpdate;
    std::function<void(QWidget *parent)> ShowAbout;
};

//! The process-wide hooks.
TWorkspaceHooks &WorkspaceHooks();

//! The message of a command whose window this build lacks: "<caption> is not available in this build."
QString NotAvailableMessage(const QString &caption);

//! Runs the hook for the parent, or tells the user that the command named by caption is not
//! available in this build.
void RunWorkspaceHook(const std::function<void(QWidget *)> &hook, QWidget *parent, const QString &caption);

} // namespace tessaline
