#pragma once

#include <QWidget>

namespace Ui {
class TTaskProgramFrame;
}

namespace tessaline {

struct TScheduledTask;

//! What a scheduled task runs: its batch file ("edBatchFile", chosen with "btnBrowseBatchFile") and its
//! name ("edName"). Choosing a batch file names a task that has no name yet after the file.
class TTaskProgramFrame : public QWidget {
    Q_OBJECT

public:
    explicit TTaskProgramFrame(QWidget *parent = nullptr);
    ~TTaskProgramFrame() override;

    void Load(const TScheduledTask &task);
    //! Sets the task's batch file and name from the controls.
    void Store(TScheduledTask &task) const;
    //! Puts the batch file in, and its base name as the name when there is none.
    void SetBatchFile(const QString &batchFile);

private:
    void BrowseBatchFile();

    Ui::TTaskProgramFrame *ui;
};

} // namespace tessaline
