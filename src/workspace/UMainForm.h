#pragma once

#include <QMainWindow>

namespace Ui {
class TMainForm;
}

namespace tessaline {

//! The multiple-document main window. Main thread only.
class TMainForm : public QMainWindow {
    Q_OBJECT

public:
    explicit TMainForm(QWidget *parent = nullptr);
    ~TMainForm() override;

private:
    Ui::TMainForm *ui;
};

} // namespace tessaline
