/*
 * Lists the scheduler's tasks in a tree and runs each button's action against the scheduler,
 * rereading the whole list afterwards. m_tasks and the tree's top-level items are filled in the
 * same order, so a row index maps straight to a task; a refresh restores the selection by task id,
 * not by row. Run Now records the state file's modification time, and a 500 ms timer polls until
 * that time changes, then rereads. ShowTaskListFor owns the scheduler for the modal dialog's
 * lifetime and can queue the new-task wizard to open once the dialog runs.
 */
#include "workspace/UTaskListForm.h"

#include "base/UException.h"
#include "log/UInteraction.h"
#include "session/UTaskScheduler.h"
#include "ui_UTaskListForm.h"
#include "workspace/UTaskPropertiesForm.h"
#include "workspace/UTaskWizard.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QTimer>

namespace tessaline {

namespace {

enum TColumn { colName, colSchedule, colNextRun, colLastRun, colLastResult, colEnabled };

} // namespace

TTaskListForm::TTaskListForm(TTaskScheduler &scheduler, QWidget *parent)
    : QDialog(parent), ui(new Ui::TTaskListForm), m_scheduler(scheduler) {
    ui->setupUi(this);
    ui->lblScheduler->setText(scheduler.Name() == QStringLiteral("systemd")
                                  ? tr("Tasks are systemd user timers and run as you.")
                                  : tr("Tasks are lines of your crontab and run as you."));
    connect(ui->btnNew, &QPushButton::clicked, this, [this] { NewTask(); });
    connect(ui->btnProperties, &QPushButton::clicked, this, &TTaskListForm::ShowProperties);
    connect(ui->btnRunNow, &QPushButton::clicked, this, &TTaskListForm::RunNow);
    connect(ui->btnEnable, &QPushButton::clicked, this, &TTaskListForm::ToggleEnabled);
    connect(ui->btnDelete, &QPushButton::clicked, this, &TTaskListForm::DeleteTask);
    connect(ui->btnRefresh, &QPushButton::clicked, this, &TTaskListForm::Refresh);
    connect(ui->lvTasks, &QTreeWidget::itemSelectionChanged, this, &TTaskListForm::ShowButtons);
    connect(ui->lvTasks, &QTreeWidget::itemDoubleClicked, this, &TTaskListForm::ShowProperties);
    m_runTimer.setInterval(500);
    connect(&m_runTimer, &QTimer::timeout, this, &TTaskListForm::CheckRuns);
    Refresh();
}

TTaskListForm::~TTaskListForm() {
    delete ui;
}

void TTaskListForm::Refresh() {
    // The id is taken before clear(), since the selected item and the m_tasks entry behind it are
    // both replaced below.
    const TScheduledTask *selected = SelectedTask();
    const QString selectedId = selected ? selected->Id : QString();
    ui->lvTasks->clear();
    try {
        m_tasks = m_scheduler.Tasks();
    } catch (const std::exception &e) {
        // A failed read empties the list so that no stale row outlives the error.
        m_tasks.clear();
        Interaction().ShowError(ExceptionMessage(e));
    }
    const QDateTime now = QDateTime::currentDateTime();
    for (const TScheduledTask &task : std::as_const(m_tasks)) {
        auto *item = new QTreeWidgetItem(ui->lvTasks);
        item->setText(colName, task.Name);
        item->setText(colSchedule, task.Start.isValid() ? task.ScheduleText() : QString());
        item->setText(colNextRun, task.Enabled ? TaskTimeText(task.NextRunAfter(now)) : QString());
        item->setText(colLastRun, task.LastRunText());
        item->setText(colLastResult, task.LastResultText());
        item->setText(colEnabled, task.Enabled ? tr("Yes") : tr("No"));
        item->setToolTip(colName, task.BatchFile);
    }
    for (int column = 0; column < ui->lvTasks->columnCount(); ++column)
        ui->lvTasks->resizeColumnToContents(column);
    Select(selectedId);
    ShowButtons();
}

const TScheduledTask *TTaskListForm::SelectedTask() const {
    QTreeWidgetItem *item = ui->lvTasks->currentItem();
    // A current item can exist without being selected, so both are checked; the pointer goes into
    // m_tasks and is invalidated by the next Refresh.
    if (!item || !item->isSelected())
        return nullptr;
    const int row = ui->lvTasks->indexOfTopLevelItem(item);
    return row >= 0 && row < m_tasks.size() ? &m_tasks[row] : nullptr;
}

void TTaskListForm::Select(const QString &id) {
    for (qsizetype row = 0; row < m_tasks.size(); ++row)
        if (m_tasks[row].Id == id)
            ui->lvTasks->setCurrentItem(ui->lvTasks->topLevelItem(int(row)));
    // An id with no match leaves the current item as it is; when there is none, the first row
    // becomes current, so a non-empty list always has a current row.
    if (!ui->lvTasks->currentItem() && ui->lvTasks->topLevelItemCount() > 0)
        ui->lvTasks->setCurrentItem(ui->lvTasks->topLevelItem(0));
}

void TTaskListForm::ShowButtons() {
    const TScheduledTask *task = SelectedTask();
    for (QPushButton *button : {ui->btnProperties, ui->btnRunNow, ui->btnEnable, ui->btnDelete})
        button->setEnabled(task != nullptr);
    ui->btnEnable->setText(task && !task->Enabled ? tr("&Enable") : tr("&Disable"));
}

void TTaskListForm::Act(const std::function<void()> &action, const QString &selectId) {
    try {
        action();
    } catch (const std::exception &e) {
        Interaction().ShowError(ExceptionMessage(e));
    }
    // Refresh runs after a failure too, so the list shows the scheduler's state whatever the
    // action managed to change.
    Refresh();
    Select(selectId);
}

void TTaskListForm::NewTask(const QString &batchFile) {
    TTaskWizard wizard(m_scheduler, this);
    if (!batchFile.isEmpty())
        wizard.SetBatchFile(batchFile);
    wizard.exec();
    Refresh();
    // CreatedId stays empty when the wizard ends before its last page succeeds, leaving the
    // refresh's own selection.
    if (!wizard.CreatedId().isEmpty())
        Select(wizard.CreatedId());
}

void TTaskListForm::ShowProperties() {
    const TScheduledTask *task = SelectedTask();
    if (!task)
        return;
    // The id is copied because the Refresh after the dialog replaces m_tasks and leaves task
    // dangling.
    const QString id = task->Id;
    TTaskPropertiesForm form(m_scheduler, *task, this);
    form.exec();
    Refresh();
    Select(id);
}

void TTaskListForm::RunNow() {
    if (const TScheduledTask *task = SelectedTask()) {
        const QString id = task->Id;
        Act(
            [this, id] {
                // The time is read before RunNow, so a run that finishes quickly still counts as a
                // change; a state file that does not exist yet gives an invalid time, and its
                // creation counts as a change too.
                const QDateTime before = QFileInfo(m_scheduler.StateFile(id)).lastModified();
                m_scheduler.RunNow(id);
                // These steps come after RunNow, so a run that threw on start is never polled.
                m_runs.insert(id, before);
                m_runTimer.start();
            },
            id);
    }
}

void TTaskListForm::CheckRuns() {
    bool ended = false;
    for (auto run = m_runs.begin(); run != m_runs.end();) {
        if (QFileInfo(m_scheduler.StateFile(run.key())).lastModified() != run.value()) {
            run = m_runs.erase(run);
            ended = true;
        } else
            ++run;
    }
    if (m_runs.isEmpty())
        m_runTimer.stop();
    if (ended)
        Refresh();
}

void TTaskListForm::ToggleEnabled() {
    if (const TScheduledTask *task = SelectedTask()) {
        const QString id = task->Id;
        const bool enable = !task->Enabled;
        Act([this, id, enable] { m_scheduler.SetEnabled(id, enable); }, id);
    }
}

void TTaskListForm::DeleteTask() {
    const TScheduledTask *task = SelectedTask();
    if (!task || !Interaction().Confirm(tr("Delete the task \"%1\"?").arg(task->Name)))
        return;
    const QString id = task->Id;
    // An empty select id keeps the refresh's selection, which falls back to the first row because
    // the deleted id no longer matches.
    Act([this, id] { m_scheduler.Delete(id); }, QString());
}

void ShowScheduledTasks(QWidget *parent) {
    ShowTaskListFor(parent, QString());
}

void ShowTaskListFor(QWidget *parent, const QString &batchFile) {
    const std::unique_ptr<TTaskScheduler> scheduler = CreateTaskScheduler();
    TTaskListForm form(*scheduler, parent);
    if (!batchFile.isEmpty())
        QTimer::singleShot(0, &form, [&form, batchFile] { form.NewTask(batchFile); });
    form.exec();
}

} // namespace tessaline
