#pragma once

#include <functional>

#include <QDialog>

class QPushButton;

namespace Ui {
class TWizardDlg;
}

namespace tessaline {

class TWizardStepList;

//! One page of a conversion wizard: the step list at the left, the work area holding the page's
//! part controls, and the bottom bar with Back, Next and Cancel. The wizard sets the page events.
class TWizardDlg : public QDialog {
    Q_OBJECT

public:
    using TPageEvent = std::function<void(TWizardDlg *page)>;

    explicit TWizardDlg(QWidget *parent = nullptr);
    ~TWizardDlg() override;

    TWizardStepList *StepList() const;
    QWidget *WorkArea() const;
    QWidget *BottomBar() const;
    QPushButton *BackButton() const;
    QPushButton *NextButton() const;
    QPushButton *CancelButton() const;

    //! Back clicked.
    TPageEvent OnBack;
    //! Next clicked.
    TPageEvent OnNext;
    //! The window closes; the close goes on whatever the handler does.
    TPageEvent OnPageClose;

protected:
    void closeEvent(QCloseEvent *event) override;
    //! Escape closes the page like Cancel; QDialog would only hide it.
    void reject() override;
    //! A new widget in the work area, for the page's own controls.
    QWidget *AddWorkPanel();

private:
    Ui::TWizardDlg *ui;
};

} // namespace tessaline
