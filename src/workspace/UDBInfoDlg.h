#pragma once

#include <QDialog>

namespace Ui {
class TDBInfoDlg;
}

namespace tessaline {

//! The kind and server version of each database whose connection is open, to read and to copy.
//! Main thread only.
class TDBInfoDlg : public QDialog {
    Q_OBJECT

public:
    //! Each side's "DB Type: ..." CR LF "Version: ..." text, empty when its connection is closed.
    TDBInfoDlg(const QString &sourceInfo, const QString &destInfo, QWidget *parent = nullptr);
    ~TDBInfoDlg() override;

private:
    Ui::TDBInfoDlg *ui;
};

//! The information window of the application's two sides, modal.
void ShowDatabaseInformation(QWidget *parent);

} // namespace tessaline
