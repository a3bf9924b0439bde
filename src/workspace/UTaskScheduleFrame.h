#pragma once

#include <QWidget>

namespace Ui {
class TTaskScheduleFrame;
}

namespace tessaline {

struct TScheduledTask;

//! When a scheduled task runs: its start ("dtStart"), its repetition ("cbRepeat" with the count
//! "spEvery" for the "Every N ..." forms) and, as they change, the next run it makes ("lblNextRun").
class TTaskScheduleFrame : public QWidget {
    Q_OBJECT

public:
    explicit TTaskScheduleFrame(QWidget *parent = nullptr);
    ~TTaskScheduleFrame() override;

    void Load(const TScheduledTask &task);
    //! Sets the task's start and repetition from the controls.
    void Store(TScheduledTask &task) const;

private:
    void ShowState();

    Ui::TTaskScheduleFrame *ui;
};

} // namespace tessaline
