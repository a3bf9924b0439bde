#pragma once

#include "db/ULogonOption.h"

#include <functional>
#include <initializer_list>
#include <utility>

#include <QString>
#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;

namespace tessaline {

class TDBLogon;
class TDBLogonOption;
class TSSHSettingsFrame;

//! The base of the database logon forms: one database side's logon on one page of the logon window.
//! A form moves values between its controls and the side's logon option, asks the side's logon to
//! connect and shows the state; what the values mean and how a logon is made is the option's and the
//! logon's. Each kind's form is created by name (role LogonFormRole) and finds its status label,
//! connect button, help button, recent-databases drop-down and SSH settings by their control names.
//! Main thread only.
class TDBLogonForm : public QWidget {
    Q_OBJECT

public:
    static inline const QString NotConnectedText = QStringLiteral("Not Connected.");
    static inline const QString ConnectingText = QStringLiteral("Connecting ...");
    static inline const QString ConnectedText = QStringLiteral("Connected.");
    static inline const QString FailedText = QStringLiteral("Cannot Connect.");

    explicit TDBLogonForm(QWidget *parent = nullptr);

    //! Binds the form to a side's logon (not owned: it outlives the form) and fills the form.
    void SetLogon(TDBLogon *logon);
    TDBLogon *Logon() const { return m_logon; }
    //! Finds and connects the status label and the buttons and shows the not-connected state.
    void SetFormUseMode(TFormUseMode mode);
    //! "Connected." when the side's connection is open, else "Not Connected.".
    void RefreshState();
    //! Validates, connects and shows the outcome; a failure is shown to the user with the
    //! database's message. True when connected.
    bool Connect();
    //! The kind's help page, when the program has one.
    void ShowHelp();

protected:
    //! Fills the recent databases; kinds add their own start values.
    virtual void InitForm();
    //! Opens the connection through the side's logon (and its tunnel when the option asks).
    virtual void OpenConnection();
    //! Checks the controls; at the first fault shows its message and focuses the control.
    virtual bool ValidateInput() = 0;
    virtual void BeforeConnect();
    //! Text appended to a connection failure's message.
    virtual QString ConnectFailureHint() const;
    virtual void LoadFromOption(TDBLogonOption &option) = 0;
    virtual void SaveToOption(TDBLogonOption &option) = 0;

    //! The side's option as the kind's class; the form of a kind is only ever bound to that kind.
    template <class T> T &OptionAs() const { return dynamic_cast<T &>(Option()); }
    TDBLogonOption &Option() const;
    //! Shows the message, focuses the control and returns false.
    bool Invalid(QWidget *control, const QString &message);
    //! The first empty control of the list (texts of line edits and editable drop-downs, trimmed;
    //! a control left out is given as none), then the SSH settings: the first fault shows its
    //! message and gets the focus. True when there is none.
    bool ValidateRequired(std::initializer_list<std::pair<QWidget *, QString>> required);
    //! The option's values into the controls, the SSH settings with them.
    void LoadControls();
    //! The controls into the option, the SSH settings with them.
    void SaveControls();
    //! Runs work (a logon) so that an unknown SSH host key is asked about in the host-key window.
    void AskingHostKeys(const std::function<void()> &work);
    //! The port text as a whole number, defaultPort when it is none.
    static QString PortOrDefault(const QString &text, int defaultPort);

private:
    enum class TState { NotConnected, Connecting, Connected, Failed };

    void ShowState(TState state, const QString &detail = QString());
    void InitRecentDatabases();
    void RecentDatabaseChosen(int index);

    TDBLogon *m_logon = nullptr;
    QLabel *m_status = nullptr;
    QPushButton *m_connectButton = nullptr;
    QPushButton *m_helpButton = nullptr;
    QComboBox *m_recentDatabases = nullptr;
    TSSHSettingsFrame *m_ssh = nullptr;
    TFormUseMode m_mode = TFormUseMode::fumMultiLogon;
    bool m_loadingRecent = false;
};

//! The class-registry role of the kinds' logon forms ("TMsSqlLogonForm" in "UMsSqlLogonForm").
inline constexpr QLatin1String LogonFormRole("LogonForm");

//! The kind's logon form, unbound, owned by parent. Throws Exception for a kind without form.
TDBLogonForm *CreateLogonForm(const QString &kind, QWidget *parent);

} // namespace tessaline
