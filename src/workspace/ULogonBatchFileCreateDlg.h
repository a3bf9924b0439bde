#pragma once

#include <QDialog>

namespace Ui {
class TLogonBatchFileCreateDlg;
}

namespace tessaline {

class TLogonBatchOptions;

//! "Create Batch File": shows the two logons a batch file stores (passwords hidden) and asks for the
//! session, log and batch files; "OK" writes them and opens the batch file in the desktop's editor,
//! "Create && Schedule Task" writes them and hands the batch file to the scheduled tasks. A file that
//! cannot be written raises the file layer's exception to the window's handler; the dialog stays open.
//! Main thread only.
class TLogonBatchFileCreateDlg : public QDialog {
    Q_OBJECT

public:
    //! The options (not owned) fill the panels and boxes; the dialog writes the boxes back into them.
    explicit TLogonBatchFileCreateDlg(TLogonBatchOptions &options, QWidget *parent = nullptr);
    ~TLogonBatchFileCreateDlg() override;

    //! Validates the boxes (a failure is shown and keeps the dialog open), creates the files and,
    //! with schedule, opens the scheduled tasks for the batch file, else the batch file itself; then
    //! closes. The buttons "OK" and "Create && Schedule Task".
    void Confirm(bool schedule);

private:
    void BrowseSessionFile();
    void BrowseLogFile();
    void BrowseBatchFile();

    Ui::TLogonBatchFileCreateDlg *ui;
    TLogonBatchOptions &m_options;
};

//! Shows the dialog modally over the active window; the batch file creator's dialog runner.
void ShowLogonBatchFileCreateDlg(TLogonBatchOptions &options);

//! "Create Batch File" of the main window: the application's batch file creator with empty boxes.
void CreateBatchFile(QWidget *parent);

} // namespace tessaline
