#pragma once

#include <functional>

#include <QDialog>

class QAction;
class QGridLayout;

namespace Ui {
class TStartTaskDlg;
}

namespace tessaline {

struct TConvertStart;

//! The start dialog: the four wizards, the four session starts with their recently used files, and
//! whether to show the dialog at start. Main thread only.
class TStartTaskDlg : public QDialog {
    Q_OBJECT

public:
    //! Opens a recently used session file of the conversion at that index of ConvertStarts().
    using TOpenSession = std::function<void(int start, const QString &fileName)>;

    //! The links trigger the actions of actionsOwner named in ConvertStarts().
    TStartTaskDlg(QWidget *actionsOwner, TOpenSession openSession, QWidget *parent = nullptr);
    ~TStartTaskDlg() override;

private:
    //! A link with a picture that triggers the action and then closes the dialog.
    QWidget *AddLink(QGridLayout *layout, int row, const QString &name, const QString &caption,
                     QAction *action);
    void AddRecentButton(QGridLayout *layout, int row, int start, QAction *sessionAction);
    void NotShowClicked(bool checked);

    Ui::TStartTaskDlg *ui;
    TOpenSession m_openSession;
};

} // namespace tessaline
