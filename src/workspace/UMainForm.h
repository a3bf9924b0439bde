#pragma once

#include "workspace/UDBFacade.h"

#include <memory>

#include <QMainWindow>

class QMenu;
class QToolButton;

namespace Ui {
class TMainForm;
}

namespace tessaline {

class TDBConvertFormManager;
class TDBObjectView;
class TDBTransferLogonForm;
class TDBObjectFactory;
struct TConvertStart;

//! The multiple-document main window: the object trees of both databases on the left, the SQL
//! windows as tabbed children on the right, and the actions that log on and off, start the
//! conversions and open the tools. Main thread only.
class TMainForm : public QMainWindow {
    Q_OBJECT

public:
    //! Binds to the application's source and target database object factories.
    explicit TMainForm(QWidget *parent = nullptr);
    //! Binds to the given factories (not owned; either may be missing).
    TMainForm(TDBObjectFactory *source, TDBObjectFactory *target, QWidget *parent = nullptr);
    ~TMainForm() override;

    TDBConvertFormManager &FormManager() { return *m_formManager; }
    //! The start dialog, modal; the "Select Task" button shows it too.
    void ShowStartDialog();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void CreateToolBar();
    QToolButton *AddDropDownButton(const QString &name, const QString &hint, QMenu *menu);
    void ConnectActions();
    //! Logs on when a side is not connected, then shows the start dialog once per run.
    void AfterShow();

    void Logon();
    //! Binds the window to both open connections: actions, schema lists, page captions, title.
    void EnterLoggedOn();
    void Logoff();
    //! Enables what needs both databases, disables the logon, and the reverse.
    void SetLoggedOn(bool loggedOn);
    //! The side's object tree and page caption after a logon.
    void AttachSide(TDBFacade &facade, const QString &role);
    void DetachSides();

    void StartWizard(const TConvertStart &start, const QString &sessionFile);
    void StartSessionWizard(const TConvertStart &start);
    void OpenSql(TDBFacade &facade, bool source);
    void ViewTableData(TDBFacade &facade, const TDBObjectView &view, bool source);
    //! "Source " + provider name + ":", the caption prefix of a side's SQL windows.
    static QString SidePrefix(const TDBFacade &facade, bool source);
    //! The file chosen in an open dialog with the extension and the filter; empty when cancelled.
    QString ChooseOpenFile(const QString &defaultExt, const QString &filter);

    void ArrangeIcons();
    //! Tiles the children one above the other (horizontally) or side by side.
    void Tile(bool horizontally);
    void MinimizeAll();

    Ui::TMainForm *ui;
    TDBFacade m_source;
    TDBFacade m_target;
    std::unique_ptr<TDBConvertFormManager> m_formManager;
    //! The logon window, created at the first logon; its forms keep their values between logons.
    TDBTransferLogonForm *m_logonForm = nullptr;
    //! The object trees of both sides, owned by their tree controls.
    TDBObjectView *m_sourceView;
    TDBObjectView *m_targetView;
    QList<QWidget *> m_loggedOnControls;
    bool m_startDialogShown = false;
};

} // namespace tessaline
