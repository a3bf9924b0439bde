#pragma once

#include "wizard/UWizardDlg.h"

namespace Ui {
class TConvertDlg;
}

namespace tessaline {

//! The wizard page that runs the session: Stop, Close, Save Session and View take the place of
//! Next and Cancel; Back stays.
class TConvertDlg : public TWizardDlg {
    Q_OBJECT

public:
    using TCanCloseEvent = std::function<void(TWizardDlg *page, bool &canClose)>;

    explicit TConvertDlg(QWidget *parent = nullptr);
    ~TConvertDlg() override;

    //! Back, Close, Save Session and View off; Stop on.
    virtual void BeginConvert();
    //! Back, Close, Save Session and View on; Stop off.
    virtual void EndConvert();

    //! Between BeginConvert and EndConvert; the page refuses to close meanwhile.
    bool Running() const { return m_running; }

    QPushButton *StopButton() const;
    QPushButton *CloseButton() const;
    QPushButton *SaveSessionButton() const;
    QPushButton *ViewButton() const;

    TPageEvent OnStop;
    TPageEvent OnSaveSession;
    //! Asked when Close is clicked; the page closes only when the flag stays true.
    TCanCloseEvent OnCanClose;
    TPageEvent OnView;

protected:
    //! A running session keeps the page open: its events are handled between rows.
    void closeEvent(QCloseEvent *event) override;

private:
    void SetRunning(bool running);
    void StopClicked();
    void CloseClicked();

    Ui::TConvertDlg *ui;
    bool m_running = false;
};

} // namespace tessaline
