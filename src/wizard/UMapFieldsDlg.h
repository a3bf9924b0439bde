#pragma once

#include <functional>

#include <QDialog>

namespace Ui {
class TMapFieldsDlg;
}

namespace tessaline {

//! The column map of one table of a many-table session: OK closes it only when CanAccept agrees.
class TMapFieldsDlg : public QDialog {
    Q_OBJECT

public:
    explicit TMapFieldsDlg(QWidget *parent = nullptr);
    ~TMapFieldsDlg() override;

    std::function<bool()> CanAccept;

private:
    Ui::TMapFieldsDlg *ui;
};

} // namespace tessaline
