#pragma once

#include <QDialog>

namespace Ui {
class TAboutForm;
}

namespace tessaline {

//! The About box: the program's version and build commit, the Qt it runs on, the ODBC driver
//! manager and every installed ODBC driver with its version. Main thread only.
class TAboutForm : public QDialog {
    Q_OBJECT

public:
    explicit TAboutForm(QWidget *parent = nullptr);
    ~TAboutForm() override;

private:
    Ui::TAboutForm *ui;
};

} // namespace tessaline
