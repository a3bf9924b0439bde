#pragma once

#include <QWizard>

namespace tessaline {

class TTaskProgramFrame;
class TTaskScheduleFrame;
class TTaskScheduler;

//! The new-task wizard ("New Task"): the batch file and the name ("pgProgram"), then the start and the
//! repetition ("pgSchedule"). Finish creates the task on the scheduler; a task the scheduler refuses
//! keeps the wizard open with the reason shown. Main thread only.
class TTaskWizard : public QWizard {
    Q_OBJECT

public:
    TTaskWizard(TTaskScheduler &scheduler, QWidget *parent = nullptr);

    //! Starts with the batch file filled in (and the name made of it).
    void SetBatchFile(const QString &batchFile);
    //! The key of the task that Finish created; empty until then.
    const QString &CreatedId() const { return m_createdId; }

    bool validateCurrentPage() override;

private:
    TTaskScheduler &m_scheduler;
    TTaskProgramFrame *m_program;
    TTaskScheduleFrame *m_schedule;
    QString m_createdId;
};

} // namespace tessaline
