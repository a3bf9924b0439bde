#pragma once

#include <QDialog>

namespace Ui {
class TSessionSaveDlg;
}

namespace tessaline {

class TConvertSession;

//! The file a typed session file name stands for: trimmed; a bare name (no folder) with its blanks
//! turned into "_" in the folder Tessaline of the documents folder, which is made when missing; the
//! default extension added when the name has none. The file must be one the program can write: a
//! missing one is created as a test (and removed again), an existing one opened for writing. Empty,
//! with the message for the user, when the name is refused.
QString SessionSaveFileName(const QString &typed, const QString &defaultExt, QString &message);

//! "Save Session": the file a session is saved to, and whether a batch file is to be made for it
//! afterwards ("Save && Make Batch File"). A refused name is told and keeps the dialog open.
//! Main thread only.
class TSessionSaveDlg : public QDialog {
    Q_OBJECT

public:
    //! Shows the session's title and file name; browses with its filter and default extension.
    explicit TSessionSaveDlg(const TConvertSession &session, QWidget *parent = nullptr);
    ~TSessionSaveDlg() override;

    //! The file chosen, once the dialog was confirmed.
    const QString &FileName() const { return m_fileName; }
    //! True when the user chose "Save && Make Batch File".
    bool MakeBatchFile() const { return m_makeBatchFile; }

    //! Checks the name; when it is taken, closes with makeBatchFile remembered. The buttons "OK" and
    //! "Save && Make Batch File".
    void Confirm(bool makeBatchFile);

private:
    void Browse();

    Ui::TSessionSaveDlg *ui;
    QString m_filter;
    QString m_defaultExt;
    QString m_fileName;
    bool m_makeBatchFile = false;
};

} // namespace tessaline
