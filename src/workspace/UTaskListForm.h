#pragma once

#include "session/UScheduledTask.h"

#include <QDateTime>
#include <QDialog>
#include <QList>
#include <QMap>
#include <QTimer>

namespace Ui {
class TTaskListForm;
}

namespace tessaline {

class TTaskScheduler;

//! The task list ("Task Scheduler"): this program's scheduled tasks in "lvTasks" (name, schedule, next
//! run, last run, last result, enabled) with "btnNew" (the new-task wizard), "btnProperties",
//! "btnRunNow", "btnEnable" ("Disable" or "Enable" for the selected task), "btnDelete" (asks first),
//! "btnRefresh" and "btnClose". Everything it does is the scheduler's; a failure is shown with its
//! reason and the list read again. A run started with "Run Now" shows its result when it ends.
//! Main thread only.
class TTaskListForm : public QDialog {
    Q_OBJECT

public:
    //! The scheduler is not owned.
    explicit TTaskListForm(TTaskScheduler &scheduler, QWidget *parent = nullptr);
    ~TTaskListForm() override;

    //! Reads the tasks again, keeping the selected one selected.
    void Refresh();
    //! Runs the new-task wizard, with the batch file filled in when it is not empty.
    void NewTask(const QString &batchFile = QString());
    //! The task of the selected row, if any.
    const TScheduledTask *SelectedTask() const;

private:
    void ShowProperties();
    void RunNow();
    void ToggleEnabled();
    void DeleteTask();
    void ShowButtons();
    void Select(const QString &id);
    //! Runs the scheduler's action; a failure is shown. Refreshes either way.
    void Act(const std::function<void()> &action, const QString &selectId);

    //! Reads the list again once a run started here has written its result.
    void CheckRuns();

    Ui::TTaskListForm *ui;
    TTaskScheduler &m_scheduler;
    QList<TScheduledTask> m_tasks;
    //! The runs started here that have not ended, with their state file's time before the start.
    QMap<QString, QDateTime> m_runs;
    QTimer m_runTimer;
};

//! The task list of the user's scheduler, modally.
void ShowScheduledTasks(QWidget *parent);
//! The task list of the user's scheduler, modally, with the new-task wizard started for the batch file.
void ShowTaskListFor(QWidget *parent, const QString &batchFile);

} // namespace tessaline
