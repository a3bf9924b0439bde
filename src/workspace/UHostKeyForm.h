#pragma once

#include <QDialog>

namespace Ui {
class THostKeyForm;
}

namespace tessaline {

//! The question whether to trust an SSH server's host key that the known-hosts store does not hold:
//! the key's SHA256 fingerprint and size, OK to trust it, Cancel to refuse. Main thread only.
class THostKeyForm : public QDialog {
    Q_OBJECT

public:
    THostKeyForm(QWidget *parent, const QString &server, const QString &fingerprint, int bits);
    ~THostKeyForm() override;

    //! Shows the question modally; true when the user trusts the key.
    static bool Ask(QWidget *parent, const QString &server, const QString &fingerprint, int bits);

private:
    Ui::THostKeyForm *ui;
};

} // namespace tessaline
