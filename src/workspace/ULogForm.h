#pragma once

#include <QDialog>

namespace Ui {
class TLogForm;
}

namespace tessaline {

//! A read-only text in a window of its own: the log window "Log". Main thread only.
class TLogForm : public QDialog {
    Q_OBJECT

public:
    //! Shows text scrolled to its end, where the latest lines are.
    explicit TLogForm(const QString &text, QWidget *parent = nullptr);
    ~TLogForm() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    Ui::TLogForm *ui;
};

} // namespace tessaline
