// The scheduled-task windows over the crontab scheduler with a stand-in crontab command.

#include "workspace/UTaskListForm.h"

#include "WorkspaceTestSupport.h"
#include "kinds/sqlite/USqliteDBLogonOption.h"
#include "session/SchedulingTestSupport.h"
#include "session/UCronTaskScheduler.h"
#include "session/ULogonBatchFileCreator.h"
#include "workspace/ULogonBatchFileCreateDlg.h"
#include "workspace/UWindowMode.h"
#include "workspace/UWorkspaceHooks.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QWizard>

using namespace tessaline;
using namespace tessaline::test;

namespace {

// Lines of the user's own that every rewrite must keep: the tests expect the table to start with
// them after a create and to equal them again after a delete or a cancelled wizard.
const QByteArray UserLines = "MAILTO=\"\"\n# my own\n15 4 * * 1 /usr/bin/weekly\n";

class TaskWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = NewTempFolder(QStringLiteral("taskwindow"));
        // FakeCrontab gives the command line the scheduler uses for the crontab; the tests read
        // the scheduler's writes back from Table(), seeded on the next line.
        m_crontab = FakeCrontab(m_folder);
        WriteFileBytes(Table(), UserLines);
        m_scheduler = NewScheduler();
        // The batch file exits with code 4, which the run-now test expects as the last result; its
        // base name "copy shop" is what the wizard proposes as the task name when started from the
        // hook.
        m_batch = WriteExitBatch(m_folder, 4, QStringLiteral("copy shop.sh"));
    }
    void TearDown() override {
        // Resets the process-wide factory, dialog runner and workspace hooks that some tests
        // install, so no later test sees this test's scheduler or folder.
        SetTaskSchedulerFactory({});
        TLogonBatchFileCreator::SetDialogRunner(nullptr);
        WorkspaceHooks() = TWorkspaceHooks();
    }

    std::unique_ptr<TTaskScheduler> NewScheduler() const {
        return std::make_unique<TCronTaskScheduler>(m_folder + QStringLiteral("/tasks"), m_crontab);
    }
    QString Table() const { return m_folder + QStringLiteral("/crontab"); }

    QString AddTask(const QString &name, const char *repetition, bool enabled = true) {
        TScheduledTask task;
        task.Name = name;
        task.BatchFile = m_batch;
        // The start lies tomorrow at 10:03, so it is still ahead and an enabled task's next run
        // equals it, as the first test expects.
        task.Start = QDateTime(QDate::currentDate().addDays(1), QTime(10, 3));
        // Repetition comes as an ISO 8601 duration, e.g. "PT5M" for every five minutes or
        // "P1DT0H0M" for daily.
        task.Repetition = TTaskRepetition::Parse(QString::fromLatin1(repetition));
        task.Enabled = enabled;
        // Returns the new task's id, which the scheduler derives from the name: "Copy shop"
        // becomes "copy-shop", the key that the crontab tag and CronTaskEntries use.
        return m_scheduler->Create(task);
    }

    // Collects the text of each column of a top-level row; an absent row gives an empty list
    // because the loop stops on a null item.
    static QStringList Row(QWidget *form, int row) {
        QStringList texts;
        const QTreeWidgetItem *item = Control<QTreeWidget>(form, "lvTasks")->topLevelItem(row);
        for (int column = 0; item && column < item->columnCount(); ++column)
            texts << item->text(column);
        return texts;
    }
    static int Rows(QWidget *form) { return Control<QTreeWidget>(form, "lvTasks")->topLevelItemCount(); }
    static void SelectRow(QWidget *form, int row) {
        auto *list = Control<QTreeWidget>(form, "lvTasks");
        list->setCurrentItem(list->topLevelItem(row));
    }

    QString m_folder;
    QStringList m_crontab;
    std::unique_ptr<TTaskScheduler> m_scheduler;
    QString m_batch;
    // Holds the messages and questions the forms raise in these tests, and the answer given to
    // confirmations.
    TRecordingInteraction m_interaction;
};

// Columns, as checked here and below: name, schedule text, next run, last run, last result and
// enabled. A disabled task shows no next run.
TEST_F(TaskWindowTest, TheListShowsThisProgramsTasksOnly) {
    AddTask(QStringLiteral("Copy shop"), "PT5M");
    AddTask(QStringLiteral("Nightly orders"), "P1DT0H0M", false);
    TTaskListForm form(*m_scheduler);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Task Scheduler"));
    ASSERT_EQ(Rows(&form), 2);
    const QString start = QDate::currentDate().addDays(1).toString(QStringLiteral("yyyy-MM-dd")) + " 10:03";
    EXPECT_EQ(Row(&form, 0), (QStringList{QStringLiteral("Copy shop"), "Every 5 minutes from " + start, start,
                                          QString(), QString(), QStringLiteral("Yes")}));
    EXPECT_EQ(Row(&form, 1), (QStringList{QStringLiteral("Nightly orders"), "Daily from " + start, QString(),
                                          QString(), QString(), QStringLiteral("No")}));
    // The first row starts selected, so the toggle offers to disable the enabled task; selecting
    // the disabled one turns its caption to Enable.
    EXPECT_EQ(Control<QPushButton>(&form, "btnEnable")->text(), QStringLiteral("&Disable"));
    SelectRow(&form, 1);
    EXPECT_EQ(Control<QPushButton>(&form, "btnEnable")->text(), QStringLiteral("&Enable"));
}

// Properties, run, enable and delete need a selected task, so an empty list leaves only the
// buttons that need none.
TEST_F(TaskWindowTest, WithoutTasksOnlyNewRefreshAndCloseWork) {
    TTaskListForm form(*m_scheduler);
    EXPECT_EQ(Rows(&form), 0);
    for (const char *name : {"btnProperties", "btnRunNow", "btnEnable", "btnDelete"})
        EXPECT_FALSE(Control<QPushButton>(&form, name)->isEnabled()) << name;
    for (const char *name : {"btnNew", "btnRefresh", "btnClose"})
        EXPECT_TRUE(Control<QPushButton>(&form, name)->isEnabled()) << name;
}

TEST_F(TaskWindowTest, TheWizardCreatesTheTaskItWasGiven) {
    TTaskListForm form(*m_scheduler);
    form.show();
    // Answers each modal window as it opens; Met collects their object names, here only the
    // wizard's.
    TModalAnswerer answerer([this](QWidget *modal) {
        auto *wizard = qobject_cast<QWizard *>(modal);
        ASSERT_NE(wizard, nullptr);
        EXPECT_EQ(wizard->windowTitle(), QStringLiteral("New Task"));
        Type(wizard, "edBatchFile", m_batch);
        Type(wizard, "edName", QStringLiteral("Every 7"));
        // Leaves the program page for the schedule page.
        wizard->next();
        Control<QDateTimeEdit>(wizard, "dtStart")->setDateTime(QDateTime(QDate(2030, 1, 2), QTime(10, 3)));
        // Index 4 of the repeat box is minutes, so with 7 the task repeats every 7 minutes; the
        // properties test shows index 3 as hours.
        Control<QComboBox>(wizard, "cbRepeat")->setCurrentIndex(4);
        Control<QSpinBox>(wizard, "spEvery")->setValue(7);
        // The start 2030-01-02 10:03 is ahead of now, so the next run shown is the start itself.
        EXPECT_EQ(Control<QLabel>(wizard, "lblNextRun")->text(), QStringLiteral("2030-01-02 10:03"));
        wizard->button(QWizard::FinishButton)->click();
    });
    Click(&form, "btnNew");
    EXPECT_EQ(answerer.Met, QStringList{QStringLiteral("TTaskWizard")});
    EXPECT_EQ(m_interaction.Messages, QStringList());
    ASSERT_EQ(Rows(&form), 1);
    EXPECT_EQ(Row(&form, 0).mid(0, 3),
              (QStringList{QStringLiteral("Every 7"), QStringLiteral("Every 7 minutes from 2030-01-02 10:03"),
                           QStringLiteral("2030-01-02 10:03")}));
    const QByteArray table = ReadBytes(Table());
    // The user's lines come first and untouched; a repetition in minutes is written as an
    // every-minute entry running /bin/sh on the task's quoted script.
    EXPECT_TRUE(table.startsWith(UserLines + "* * * * * /bin/sh '")) << table.toStdString();
    // Each entry ends with a tag comment holding the task id, here "every-7" from the name "Every
    // 7".
    EXPECT_TRUE(table.endsWith("# tessaline-task:every-7\n"));
}

// Leaving the program page checks that the batch file exists and that the name holds no control
// characters; each failure is reported and the wizard stays on that page.
TEST_F(TaskWindowTest, TheWizardStaysOnAPageTheTaskCannotLeave) {
    TTaskListForm form(*m_scheduler);
    QStringList pages;
    TModalAnswerer answerer([&](QWidget *modal) {
        auto *wizard = qobject_cast<QWizard *>(modal);
        ASSERT_NE(wizard, nullptr);
        Type(wizard, "edBatchFile", m_folder + QStringLiteral("/missing.sh"));
        Type(wizard, "edName", QStringLiteral("x"));
        wizard->next();
        pages << wizard->currentPage()->objectName();
        Type(wizard, "edBatchFile", m_batch);
        // Set directly, since a line break cannot be typed into a line edit.
        Control<QLineEdit>(wizard, "edName")->setText(QStringLiteral("two\nlines"));
        wizard->next();
        pages << wizard->currentPage()->objectName();
        wizard->reject();
    });
    Click(&form, "btnNew");
    EXPECT_EQ(pages, (QStringList{QStringLiteral("pgProgram"), QStringLiteral("pgProgram")}));
    EXPECT_EQ(
        m_interaction.Messages,
        (QStringList{"The batch file does not exist: " + m_folder + "/missing.sh",
                     QStringLiteral("A task name cannot hold line breaks or other control characters.")}));
    EXPECT_EQ(ReadBytes(Table()), UserLines);
    EXPECT_EQ(Rows(&form), 0);
}

TEST_F(TaskWindowTest, DisableEnableRunNowAndDelete) {
    const QString id = AddTask(QStringLiteral("Copy shop"), "PT5M");
    TTaskListForm form(*m_scheduler);
    SelectRow(&form, 0);

    // On the selected enabled task the toggle disables it: the next run empties and its crontab
    // entry reads as disabled; clicking again restores both.
    Click(&form, "btnEnable");
    EXPECT_EQ(Row(&form, 0).last(), QStringLiteral("No"));
    EXPECT_EQ(Row(&form, 0)[2], QString());
    EXPECT_FALSE(CronTaskEntries(ReadBytes(Table())).value(id));
    Click(&form, "btnEnable");
    EXPECT_EQ(Row(&form, 0).last(), QStringLiteral("Yes"));
    EXPECT_TRUE(CronTaskEntries(ReadBytes(Table())).value(id));

    // The result shows by itself when the run ends.
    Click(&form, "btnRunNow");
    // Run now starts the task; its state file appears once the run has written it, and the form
    // then shows the batch's exit code 4 and a last-run time without any refresh click.
    ASSERT_TRUE(WaitForFile(m_scheduler->StateFile(id)));
    EXPECT_TRUE(WaitFor([&] { return Row(&form, 0)[4] == QStringLiteral("Exit code 4"); }));
    EXPECT_FALSE(Row(&form, 0)[3].isEmpty());

    // Delete asks first; a refused question keeps the task, while an accepted one removes it and
    // its crontab entry, leaving only the user's lines.
    m_interaction.ConfirmAnswer = false;
    Click(&form, "btnDelete");
    EXPECT_EQ(m_interaction.Questions, QStringList{QStringLiteral("Delete the task \"Copy shop\"?")});
    EXPECT_EQ(Rows(&form), 1);
    m_interaction.ConfirmAnswer = true;
    Click(&form, "btnDelete");
    EXPECT_EQ(Rows(&form), 0);
    EXPECT_EQ(ReadBytes(Table()), UserLines);
    EXPECT_EQ(m_interaction.Messages, QStringList());
}

// Properties show the task's current values, and OK rewrites its name and repetition while the
// enabled flag stays off.
TEST_F(TaskWindowTest, PropertiesRewriteTheTaskAndKeepItsState) {
    const QString id = AddTask(QStringLiteral("Copy shop"), "PT5M", false);
    TTaskListForm form(*m_scheduler);
    SelectRow(&form, 0);
    TModalAnswerer answerer([&](QWidget *modal) {
        EXPECT_EQ(modal->windowTitle(), QStringLiteral("Task Properties"));
        EXPECT_EQ(Control<QLineEdit>(modal, "edName")->text(), QStringLiteral("Copy shop"));
        // PT5M shows as repeat index 4 (minutes) with 5 in the spin box.
        EXPECT_EQ(Control<QComboBox>(modal, "cbRepeat")->currentIndex(), 4);
        EXPECT_EQ(Control<QSpinBox>(modal, "spEvery")->value(), 5);
        // A task that has never run shows "never" as its last run.
        EXPECT_EQ(Control<QLabel>(modal, "lblLastRun")->text(), QStringLiteral("never"));
        Type(modal, "edName", QStringLiteral("Copy shop hourly"));
        Control<QComboBox>(modal, "cbRepeat")->setCurrentIndex(3);
        Control<QSpinBox>(modal, "spEvery")->setValue(2);
        Control<QDialogButtonBox>(modal, "btnsOKCancel")->button(QDialogButtonBox::Ok)->click();
    });
    Click(&form, "btnProperties");
    EXPECT_EQ(answerer.Met, QStringList{QStringLiteral("TTaskPropertiesForm")});
    EXPECT_EQ(Row(&form, 0)[0], QStringLiteral("Copy shop hourly"));
    EXPECT_TRUE(Row(&form, 0)[1].startsWith(QStringLiteral("Every 2 hours from ")));
    EXPECT_EQ(Row(&form, 0).last(), QStringLiteral("No"));
    // The id stays "copy-shop" after the rename, so the script path and tag are unchanged; every 2
    // hours from a start at minute 3 is written as an hourly entry at minute 3, and the leading #
    // keeps the disabled task from running.
    EXPECT_TRUE(ReadBytes(Table()).endsWith("\n#3 * * * * /bin/sh '" + m_scheduler->ScriptFile(id).toUtf8() +
                                            "' # tessaline-task:copy-shop\n"));
}

TEST_F(TaskWindowTest, ACrontabThatCannotBeWrittenIsReportedAndTheListStays) {
    AddTask(QStringLiteral("Copy shop"), "PT5M");
    TTaskListForm form(*m_scheduler);
    SelectRow(&form, 0);
    // An empty file named refuse in the test folder makes the crontab command given by FakeCrontab
    // fail its write, as the message below shows.
    WriteFileBytes(m_folder + QStringLiteral("/refuse"), "");
    Click(&form, "btnEnable");
    ASSERT_EQ(m_interaction.Messages.size(), 1);
    EXPECT_TRUE(m_interaction.Messages[0].startsWith(QStringLiteral("Cannot write the crontab")));
    // The failed write leaves the row showing the task as still enabled.
    EXPECT_EQ(Row(&form, 0).last(), QStringLiteral("Yes"));
}

// The batch file dialog's "Create && Schedule Task" opens the list with the wizard for its file.
TEST_F(TaskWindowTest, TheScheduleHookStartsTheWizardForTheBatchFile) {
    // The hooks build their own scheduler through this factory, here one over the test folder and
    // crontab.
    SetTaskSchedulerFactory([this] { return NewScheduler(); });
    QStringList met;
    TModalAnswerer answerer([&](QWidget *modal) {
        if (auto *wizard = qobject_cast<QWizard *>(modal)) {
            met << modal->objectName();
            EXPECT_EQ(Control<QLineEdit>(wizard, "edBatchFile")->text(), m_batch);
            // The wizard starts on the hook's batch file, with a name taken from its base name.
            EXPECT_EQ(Control<QLineEdit>(wizard, "edName")->text(), QStringLiteral("copy shop"));
            wizard->next();
            wizard->button(QWizard::FinishButton)->click();
        } else if (Rows(modal) == 1) {
            // The list may be met before its wizard opens: it is closed once the task is in it.
            met << modal->objectName();
            Click(modal, "btnClose");
        }
    });
    InstallWorkspaceHooks();
    ASSERT_TRUE(WorkspaceHooks().ScheduleBatchFile);
    // A null parent is passed; the hook shows the list and runs the wizard for the file, and the
    // answerer closes the list once the task shows in it.
    WorkspaceHooks().ScheduleBatchFile(nullptr, m_batch);
    EXPECT_EQ(met, (QStringList{QStringLiteral("TTaskWizard"), QStringLiteral("TTaskListForm")}));
    // One entry is in the crontab, with the id "copy-shop" derived from the proposed name.
    EXPECT_EQ(CronTaskEntries(ReadBytes(Table())).keys(), QStringList{QStringLiteral("copy-shop")});

    // The main window's "Scheduled Tasks" opens the same list.
    met.clear();
    ASSERT_TRUE(WorkspaceHooks().ShowScheduledTasks);
    // The list already holds the task, so the answerer closes it at once.
    WorkspaceHooks().ShowScheduledTasks(nullptr);
    EXPECT_EQ(met, QStringList{QStringLiteral("TTaskListForm")});
}

// From the batch file dialog's button to the task in the crontab, running the batch file it wrote.
TEST_F(TaskWindowTest, CreateAndScheduleTaskInTheBatchFileDialogSchedulesItsNewBatchFile) {
    // The batch file dialog reaches the wizard through the workspace hooks, which need the factory
    // installed first.
    SetTaskSchedulerFactory([this] { return NewScheduler(); });
    InstallWorkspaceHooks();
    const QString session = m_folder + QStringLiteral("/orders.uld");
    // A minimal session file for the batch file that the dialog writes.
    WriteTextFile(QStringLiteral("[Load]\r\nConvertType=TableToTable\r\nSourceTable=orders"), session);
    TSqliteDBLogonOption source;
    source.SetDatabase(m_folder + QStringLiteral("/source.db"));
    TSqliteDBLogonOption target;
    target.SetDatabase(m_folder + QStringLiteral("/target.db"));
    TLogonBatchOptions options(&source, &target);
    TLogonBatchFileCreateDlg dialog(options);
    dialog.show();
    Type(&dialog, "edtSessionFile", session);
    Type(&dialog, "edtLogFile", m_folder + QStringLiteral("/orders.log"));
    Type(&dialog, "edtBatchFile", m_folder + QStringLiteral("/orders.sh"));
    QStringList met;
    TModalAnswerer answerer([&](QWidget *modal) {
        if (auto *wizard = qobject_cast<QWizard *>(modal)) {
            met << modal->objectName();
            EXPECT_EQ(Control<QLineEdit>(wizard, "edBatchFile")->text(),
                      m_folder + QStringLiteral("/orders.sh"));
            wizard->next();
            wizard->button(QWizard::FinishButton)->click();
        } else if (qobject_cast<TTaskListForm *>(modal) && Rows(modal) == 1) {
            met << modal->objectName();
            Click(modal, "btnClose");
        }
    });
    Click(&dialog, "btnCreateAndSchedule");
    EXPECT_EQ(met, (QStringList{QStringLiteral("TTaskWizard"), QStringLiteral("TTaskListForm")}));
    EXPECT_EQ(m_interaction.Messages, QStringList());
    // The task is found under the id "orders", taken from the batch file orders.sh.
    const std::optional<TScheduledTask> task = m_scheduler->Task(QStringLiteral("orders"));
    ASSERT_TRUE(task);
    EXPECT_EQ(task->BatchFile, m_folder + QStringLiteral("/orders.sh"));
    // The log file typed into the dialog is the one that the written batch file uses.
    EXPECT_EQ(BatchLogFile(task->BatchFile), m_folder + QStringLiteral("/orders.log"));
}

} // namespace
