/*
 * Edits a task's batch file and name in two line edits: Load copies them in, and Store copies them
 * back trimmed. Choosing a file, by the browse button or through SetBatchFile, fills the name from
 * the file's complete base name only while the name is blank.
 */
#include "workspace/UTaskProgramFrame.h"

#include "session/ULogonBatchFileCreator.h"
#include "session/UScheduledTask.h"
#include "wizard/UFileChooser.h"

#include "ui_UTaskProgramFrame.h"

#include <QFileInfo>

namespace tessaline {

TTaskProgramFrame::TTaskProgramFrame(QWidget *parent) : QWidget(parent), ui(new Ui::TTaskProgramFrame) {
    ui->setupUi(this);
    connect(ui->btnBrowseBatchFile, &QToolButton::clicked, this, &TTaskProgramFrame::BrowseBatchFile);
}

TTaskProgramFrame::~TTaskProgramFrame() {
    delete ui;
}

void TTaskProgramFrame::Load(const TScheduledTask &task) {
    ui->edBatchFile->setText(task.BatchFile);
    ui->edName->setText(task.Name);
}

void TTaskProgramFrame::Store(TScheduledTask &task) const {
    task.BatchFile = ui->edBatchFile->text().trimmed();
    task.Name = ui->edName->text().trimmed();
}

void TTaskProgramFrame::SetBatchFile(const QString &batchFile) {
    ui->edBatchFile->setText(batchFile);
    // Example: /x/daily.backup.bat with a blank name gives the name daily.backup, since only the
    // last suffix is removed.
    if (ui->edName->text().trimmed().isEmpty())
        ui->edName->setText(QFileInfo(batchFile).completeBaseName());
}

void TTaskProgramFrame::BrowseBatchFile() {
    // The first character of BatchFileExtension() is dropped before the extension goes into the
    // filter pattern and the chooser's extension argument.
    const QString extension = BatchFileExtension().mid(1);
    const QString file =
        ChooseFile(this, TFileChoice::Open, extension, tr("Batch files (*.%1);;All files (*)").arg(extension),
                   ui->edBatchFile->text());
    if (!file.isEmpty())
        SetBatchFile(file);
}

} // namespace tessaline
