// Scenes of the scheduled tasks: the task list with three tasks, the new-task wizard and the properties.

#include "ScreenshotScenes.h"
#include "session/SchedulingTestSupport.h"
#include "session/UCronTaskScheduler.h"
#include "session/ULogonBatchFileCreator.h"
#include "workspace/UTaskListForm.h"
#include "workspace/UTaskPropertiesForm.h"
#include "workspace/UTaskWizard.h"

#include <QComboBox>
#include <QDir>
#include <QSpinBox>

using namespace tessaline;
using namespace tessaline::screenshots;

namespace {

// A crontab scheduler over a stand-in crontab in the throw-away home, with a user's own line and three
// tasks: one that ran well, one whose last run failed and one that is disabled.
TTaskScheduler &SampleScheduler() {
    // The scheduler is built on the first call and reused after that, so all four scenes share the
    // same three tasks.
    static std::unique_ptr<TTaskScheduler> scheduler;
    if (scheduler)
        return *scheduler;
    // Both folders are created under the test home before any file is written into them.
    const QString folder = test::TestHome() + QStringLiteral("/scheduler");
    const QString jobs = test::TestHome() + QStringLiteral("/jobs");
    QDir().mkpath(folder);
    QDir().mkpath(jobs);
    // The crontab file is written with one line of its own before the scheduler is constructed
    // over the folder.
    WriteFileBytes(folder + QStringLiteral("/crontab"), "MAILTO=\"\"\n15 4 * * 1 /usr/bin/weekly-backup\n");
    scheduler =
        std::make_unique<TCronTaskScheduler>(folder + QStringLiteral("/tasks"), test::FakeCrontab(folder));
    // Each row gives a task's name, batch file, repetition text, start time, enabled flag and the
    // state text of its last run, or null when there is none.
    const struct {
        const char *name, *batch, *repetition;
        QDateTime start;
        bool enabled;
        const char *state;
    } tasks[] = {
        {"Copy shop to Oracle", "copy-shop.sh", "PT15M", QDateTime(QDate(2026, 12, 1), QTime(6, 0)), true,
         "Started=2026-12-13T09:45:00\nFinished=2026-12-13T09:46:12\nExitCode=0\n"},
        {"Nightly orders", "nightly-orders.sh", "P1DT0H0M", QDateTime(QDate(2026, 11, 20), QTime(2, 30)),
         true, "Started=2026-12-13T02:30:00\nFinished=2026-12-13T02:41:55\nExitCode=1\n"},
        {"Year-end archive", "year-end.sh", "", QDateTime(QDate(2026, 12, 31), QTime(23, 0)), false, nullptr},
    };
    for (const auto &t : tasks) {
        TScheduledTask task;
        task.Name = QString::fromLatin1(t.name);
        task.BatchFile = jobs + u'/' + QLatin1String(t.batch);
        // section(u'.', 0, 0) drops the extension: for copy-shop.sh the base is jobs/copy-shop,
        // which gives copy-shop.uld and copy-shop.log inside the batch text.
        const QString base = jobs + u'/' + QString::fromLatin1(t.batch).section(u'.', 0, 0);
        // The batch file is written before Create, so the task points at a file that already
        // exists.
        WriteFileBytes(task.BatchFile,
                       ShellBatchText(QStringLiteral("/usr/local/bin/tessaline"), QStringLiteral("session"),
                                      base + QStringLiteral(".uld"), base + QStringLiteral(".log"))
                           .toUtf8());
        task.Start = t.start;
        // Repetition text is parsed by TTaskRepetition::Parse; PT15M and P1DT0H0M use ISO 8601
        // duration syntax.
        task.Repetition = TTaskRepetition::Parse(QString::fromLatin1(t.repetition));
        task.Enabled = t.enabled;
        const QString id = scheduler->Create(task);
        // A state file is written only for rows that have state text, so the third task gets none.
        if (t.state)
            WriteFileBytes(scheduler->StateFile(id), t.state);
        // Every task gets an empty log file, whatever its state.
        WriteFileBytes(scheduler->LogFile(id), "");
    }
    return *scheduler;
}

const bool taskList = RegisterScreenshotScene(QStringLiteral("task-list"), [] {
    auto form = std::make_shared<TTaskListForm>(SampleScheduler());
    // static_pointer_cast gives a shared_ptr<QWidget> that shares ownership of the form.
    return std::static_pointer_cast<QWidget>(form);
});

const bool taskWizard = RegisterScreenshotScene(QStringLiteral("task-wizard"), [] {
    auto wizard = std::make_shared<TTaskWizard>(SampleScheduler());
    wizard->SetBatchFile(test::TestHome() + QStringLiteral("/jobs/copy-shop.sh"));
    return std::static_pointer_cast<QWidget>(wizard);
});

const bool taskWizardSchedule = RegisterScreenshotScene(QStringLiteral("task-wizard-schedule"), [] {
    auto wizard = std::make_shared<TTaskWizard>(SampleScheduler());
    wizard->SetBatchFile(test::TestHome() + QStringLiteral("/jobs/copy-shop.sh"));
    // restart puts the wizard on its first page and next moves it one page on, before the two
    // controls are found by object name and set.
    wizard->restart();
    wizard->next();
    wizard->findChild<QComboBox *>(QStringLiteral("cbRepeat"))->setCurrentIndex(4);
    wizard->findChild<QSpinBox *>(QStringLiteral("spEvery"))->setValue(15);
    return std::static_pointer_cast<QWidget>(wizard);
});

const bool taskProperties = RegisterScreenshotScene(QStringLiteral("task-properties"), [] {
    TTaskScheduler &scheduler = SampleScheduler();
    // The properties form opens on the task at index 1 of the scheduler's task list.
    auto form = std::make_shared<TTaskPropertiesForm>(scheduler, scheduler.Tasks().at(1));
    return std::static_pointer_cast<QWidget>(form);
});

} // namespace
