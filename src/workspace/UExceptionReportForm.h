#pragma once

#include <QDialog>

namespace Ui {
class TExceptionReportForm;
}

namespace tessaline {

//! The error report of a fault that reached the top: the message, and as details the program's
//! version, the system information and the debug memory log, which the user can copy or save to
//! send them on. Nothing leaves the machine by itself. Main thread only.
class TExceptionReportForm : public QDialog {
    Q_OBJECT

public:
    TExceptionReportForm(const QString &message, QWidget *parent = nullptr);
    ~TExceptionReportForm() override;

    //! The whole report, as copied and saved.
    QString ReportText() const;
    //! Writes the report; on failure shows the reason and answers false.
    bool SaveReport(const QString &fileName);

private slots:
    void CopyToClipboard();
    void AskAndSaveReport();

private:
    Ui::TExceptionReportForm *ui;
};

} // namespace tessaline
