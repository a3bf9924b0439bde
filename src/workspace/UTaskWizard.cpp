/*
 * A two-page wizard that creates a task: the first page holds the program frame, the second the
 * schedule frame, both prefilled with a daily task. validateCurrentPage builds a task from both
 * frames on every page change. On the first page it only runs Validate; on the last it calls the
 * scheduler's Create and keeps the returned id for CreatedId. Any exception is shown and keeps the
 * wizard on its page.
 */
#include "workspace/UTaskWizard.h"

#include "base/UException.h"
#include "log/UInteraction.h"
#include "session/UTaskScheduler.h"
#include "workspace/UTaskProgramFrame.h"
#include "workspace/UTaskScheduleFrame.h"

#include <QVBoxLayout>
#include <QWizardPage>

namespace tessaline {

namespace {

// The page takes ownership of the layout and the content widget, and the trailing stretch keeps
// the content at the top.
QWizardPage *NewPage(const char *name, const QString &title, const QString &subTitle, QWidget *content) {
    auto *page = new QWizardPage;
    page->setObjectName(QLatin1String(name));
    page->setTitle(title);
    page->setSubTitle(subTitle);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(content);
    layout->addStretch();
    return page;
}

} // namespace

TTaskWizard::TTaskWizard(TTaskScheduler &scheduler, QWidget *parent)
    : QWizard(parent), m_scheduler(scheduler), m_program(new TTaskProgramFrame),
      m_schedule(new TTaskScheduleFrame) {
    setObjectName(QStringLiteral("TTaskWizard"));
    setWindowTitle(tr("New Task"));
    setWizardStyle(QWizard::ClassicStyle);
    setOption(QWizard::NoBackButtonOnStartPage);
    addPage(NewPage("pgProgram", tr("Batch file"),
                    tr("Choose the batch file the task runs and name the task."), m_program));
    addPage(NewPage("pgSchedule", tr("Schedule"),
                    tr("Choose when the task runs first and how often it repeats."), m_schedule));
    TScheduledTask task;
    // The next whole minute but four, so that a user who just goes on still sees the first run.
    const QDateTime now = QDateTime::currentDateTime();
    // Example: at 14:37:52 the seconds are dropped, giving 14:37, and five minutes are added,
    // giving 14:42.
    task.Start = QDateTime(now.date(), QTime(now.time().hour(), now.time().minute())).addSecs(5 * 60);
    task.Repetition = TTaskRepetition::Of(TTaskRepetition::TKind::Daily, 1);
    m_program->Load(task);
    m_schedule->Load(task);
    resize(520, 330);
}

void TTaskWizard::SetBatchFile(const QString &batchFile) {
    m_program->SetBatchFile(batchFile);
}

bool TTaskWizard::validateCurrentPage() {
    TScheduledTask task;
    m_program->Store(task);
    m_schedule->Store(task);
    // On the first page Validate checks the whole task, including the schedule page's prefilled
    // values, before that page is shown.
    const bool last = currentId() == pageIds().constLast();
    try {
        if (!last) {
            const QString problem = task.Validate();
            if (!problem.isEmpty())
                throw Exception(problem);
        } else
            m_createdId = m_scheduler.Create(task);
    } catch (const std::exception &e) {
        Interaction().ShowError(ExceptionMessage(e));
        return false;
    }
    return QWizard::validateCurrentPage();
}

} // namespace tessaline
