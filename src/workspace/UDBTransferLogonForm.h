#pragma once

#include <QDialog>

namespace Ui {
class TDBTransferLogonForm;
}

namespace tessaline {

class TDBLogonForm;
class TDBObjectFactory;

//! The logon window: a page per database side, each holding the logon form of that side's kind,
//! bound to the side's logon. It lives as long as its owner (the main window), so the forms keep
//! their values between showings. Main thread only.
class TDBTransferLogonForm : public QDialog {
    Q_OBJECT

public:
    //! Builds the pages for the two sides (not owned; they outlive the window).
    TDBTransferLogonForm(TDBObjectFactory *source, TDBObjectFactory *dest, QWidget *parent = nullptr);
    ~TDBTransferLogonForm() override;

    //! Shows the window modally; true when both sides are connected afterwards.
    bool ShowLogon();
    //! Whether both sides are connected.
    bool BothConnected() const;
    TDBLogonForm *SourceForm() const { return m_sourceForm; }
    TDBLogonForm *DestForm() const { return m_destForm; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    //! Closes the window when both sides are connected, else shows the first side still to log on.
    void Ok();
    void ShowHelp();

    Ui::TDBTransferLogonForm *ui;
    TDBObjectFactory *m_source;
    TDBObjectFactory *m_dest;
    TDBLogonForm *m_sourceForm = nullptr;
    TDBLogonForm *m_destForm = nullptr;
};

} // namespace tessaline
