#pragma once

#include "session/UScheduledTask.h"

#include <QDialog>

namespace Ui {
class TTaskPropertiesForm;
}

namespace tessaline {

class TTaskProgramFrame;
class TTaskScheduleFrame;
class TTaskScheduler;

//! The properties of a scheduled task ("Task Properties"): the same fields as the new-task wizard and
//! how its last run ended, with its output and the log file its batch file names. OK rewrites the task on the
//! scheduler; a change the scheduler refuses keeps the window open with the reason shown. Main thread only.
class TTaskPropertiesForm : public QDialog {
    Q_OBJECT

public:
    TTaskPropertiesForm(TTaskScheduler &scheduler, const TScheduledTask &task, QWidget *parent = nullptr);
    ~TTaskPropertiesForm() override;

private:
    void Save();

    Ui::TTaskPropertiesForm *ui;
    TTaskScheduler &m_scheduler;
    TScheduledTask m_task;
    TTaskProgramFrame *m_program;
    TTaskScheduleFrame *m_schedule;
};

} // namespace tessaline
