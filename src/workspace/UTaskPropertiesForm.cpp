/*
 * Shows a copy of one task through the program and schedule frames, plus read-only facts about its
 * last run. On OK it writes an edited copy back through the scheduler's Update. The dialog closes
 * only when Update succeeds; an exception leaves it open with the error shown. Fields that neither
 * frame stores are carried over from the task copied at construction.
 */
#include "workspace/UTaskPropertiesForm.h"

#include "base/UException.h"
#include "log/UInteraction.h"
#include "session/UTaskScheduler.h"
#include "ui_UTaskPropertiesForm.h"
#include "workspace/UTaskProgramFrame.h"
#include "workspace/UTaskScheduleFrame.h"

#include <QFile>
#include <QPushButton>

namespace tessaline {

TTaskPropertiesForm::TTaskPropertiesForm(TTaskScheduler &scheduler, const TScheduledTask &task,
                                         QWidget *parent)
    : QDialog(parent), ui(new Ui::TTaskPropertiesForm), m_scheduler(scheduler), m_task(task),
      m_program(new TTaskProgramFrame), m_schedule(new TTaskScheduleFrame) {
    ui->setupUi(this);
    ui->layProgram->addWidget(m_program);
    ui->laySchedule->addWidget(m_schedule);
    m_program->Load(task);
    m_schedule->Load(task);
    const QString never = tr("never");
    ui->lblLastRun->setText(task.LastRun ? task.LastRunText() : never);
    ui->lblLastResult->setText(task.LastResultText());
    const QString output = scheduler.LogFile(task.Id);
    // The scheduler's output path is shown only when that file exists; otherwise the label is
    // blank.
    ui->lblOutputFile->setText(QFile::exists(output) ? output : QString());
    // The conversion's own log, named in the batch file.
    ui->lblLogFile->setText(BatchLogFile(task.BatchFile));
    connect(ui->btnsOKCancel, &QDialogButtonBox::accepted, this, &TTaskPropertiesForm::Save);
}

TTaskPropertiesForm::~TTaskPropertiesForm() {
    delete ui;
}

void TTaskPropertiesForm::Save() {
    // Starting from m_task keeps the id and every field the frames do not write.
    TScheduledTask task = m_task;
    m_program->Store(task);
    m_schedule->Store(task);
    try {
        m_scheduler.Update(task);
    } catch (const std::exception &e) {
        Interaction().ShowError(ExceptionMessage(e));
        return;
    }
    accept();
}

} // namespace tessaline
