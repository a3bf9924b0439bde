#pragma once

#include <QDialog>

namespace Ui {
class TTabRenameDlg;
}

namespace tessaline {

//! Asks for a child window's new tab name, showing the current one. Main thread only.
class TTabRenameDlg : public QDialog {
    Q_OBJECT

public:
    explicit TTabRenameDlg(QWidget *parent = nullptr);
    ~TTabRenameDlg() override;

    //! Shows the current name beside its label and in the edit.
    void SetCurrentName(const QString &name);
    //! The name as typed.
    QString NewName() const;

private:
    Ui::TTabRenameDlg *ui;
};

} // namespace tessaline
