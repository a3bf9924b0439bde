/*
 * Implements the logon forms' shared behaviour: finding the standard controls by object name,
 * validating, moving values between controls and the logon option, connecting, and showing the
 * state in the status label. Connect runs ValidateInput, then BeforeConnect, SaveControls and
 * OpenConnection in that order under a busy cursor; any Exception becomes the Failed state plus an
 * error message. During the logon a THostKeyInteraction sends only host-key questions to
 * THostKeyForm. Choosing a recent database loads that saved entry into the option and then into
 * the controls.
 */
#include "workspace/UDBLogonForm.h"

#include "base/UException.h"
#include "db/UDBKindNames.h"
#include "db/UDBLogon.h"
#include "db/UDBLogonOption.h"
#include "db/access/UUniConnection.h"
#include "log/UInteraction.h"
#include "workspace/UHostKeyForm.h"
#include "workspace/USSHSettingsFrame.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>

namespace tessaline {

namespace {

//! The busy cursor while the form waits for the database, restored on every way out.
class TBusyCursor {
public:
    TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
    TBusyCursor(const TBusyCursor &) = delete;
    TBusyCursor &operator=(const TBusyCursor &) = delete;
};

//! While a form connects, an unknown SSH host key is asked about in the host-key window; every
//! other question goes to the interaction that was installed before.
class THostKeyInteraction : public TInteraction {
public:
    // Remembers the interaction current at construction and installs itself; the destructor puts
    // that one back, so nested instances must end in reverse order of creation.
    explicit THostKeyInteraction(QWidget *parent) : m_parent(parent), m_previous(&Interaction()) {
        SetInteraction(this);
    }
    ~THostKeyInteraction() override { SetInteraction(m_previous); }
    THostKeyInteraction(const THostKeyInteraction &) = delete;
    THostKeyInteraction &operator=(const THostKeyInteraction &) = delete;

    void ShowMessage(const QString &text) override { m_previous->ShowMessage(text); }
    void ShowError(const QString &text) override { m_previous->ShowError(text); }
    bool Confirm(const QString &text) override { return m_previous->Confirm(text); }
    // The only question handled here; server, fingerprint and bit count go to the window
    // unchanged.
    bool ConfirmHostKey(const QString &server, const QString &fingerprint, int bits) override {
        return THostKeyForm::Ask(m_parent, server, fingerprint, bits);
    }
    bool InputText(const QString &caption, const QString &prompt, QString &value) override {
        return m_previous->InputText(caption, prompt, value);
    }
    void ReportException(const QString &message) override { m_previous->ReportException(message); }

private:
    QWidget *m_parent;
    TInteraction *m_previous;
};

//! The text of a control that holds one: line edits and editable drop-downs.
QString ControlText(const QWidget *control) {
    // Any other widget gives an empty text, which ValidateRequired reports as an empty required
    // control.
    if (const auto *edit = qobject_cast<const QLineEdit *>(control))
        return edit->text();
    if (const auto *combo = qobject_cast<const QComboBox *>(control))
        return combo->currentText();
    return QString();
}

} // namespace

TDBLogonForm::TDBLogonForm(QWidget *parent) : QWidget(parent) {}

void TDBLogonForm::SetLogon(TDBLogon *logon) {
    m_logon = logon;
    InitForm();
}

void TDBLogonForm::SetFormUseMode(TFormUseMode mode) {
    // The controls are looked up again on every call; a missing one stays null and each use of it
    // is skipped.
    m_status = findChild<QLabel *>(QStringLiteral("lblConnect"));
    m_connectButton = findChild<QPushButton *>(QStringLiteral("btnConnect"));
    m_helpButton = findChild<QPushButton *>(QStringLiteral("btnHelp"));
    if (m_connectButton) {
        // Drops earlier connections to this form first, so a second call does not connect the
        // click twice.
        m_connectButton->disconnect(this);
        connect(m_connectButton, &QPushButton::clicked, this, [this] { Connect(); });
        m_connectButton->setText(tr("Connect"));
    }
    if (m_helpButton) {
        m_helpButton->disconnect(this);
        connect(m_helpButton, &QPushButton::clicked, this, &TDBLogonForm::ShowHelp);
    }
    m_mode = mode;
    // Always shows not connected, whatever the logon's state; RefreshState reads the real state.
    ShowState(TState::NotConnected);
}

void TDBLogonForm::RefreshState() {
    ShowState(m_logon && m_logon->IsConnected() ? TState::Connected : TState::NotConnected);
}

bool TDBLogonForm::Connect() {
    // No bound logon, or invalid input (whose message ValidateInput has already shown), ends
    // without changing the state.
    if (!m_logon || !ValidateInput())
        return false;
    ShowState(TState::Connecting);
    // Paints the Connecting state now, because the logon below runs on this thread without
    // returning to the event loop.
    repaint();
    TBusyCursor busy;
    try {
        BeforeConnect();
        // The controls go into the option before opening, so the logon uses what is on screen.
        SaveControls();
        OpenConnection();
        ShowState(TState::Connected);
        return true;
    } catch (const Exception &e) {
        // The kind's hint follows the database's message directly; the joined text becomes the
        // label's tool tip and the error window's text.
        const QString message = e.Message() + ConnectFailureHint();
        ShowState(TState::Failed, message);
        Interaction().ShowError(message);
        return false;
    }
}

void TDBLogonForm::InitForm() {
    m_ssh = findChild<TSSHSettingsFrame *>();
    InitRecentDatabases();
}

void TDBLogonForm::OpenConnection() {
    AskingHostKeys([this] { m_logon->Logon(); });
}

void TDBLogonForm::BeforeConnect() {}

QString TDBLogonForm::ConnectFailureHint() const {
    return QString();
}

TDBLogonOption &TDBLogonForm::Option() const {
    return *m_logon->GetLogonOption();
}

bool TDBLogonForm::Invalid(QWidget *control, const QString &message) {
    Interaction().ShowMessage(message);
    if (control)
        control->setFocus();
    return false;
}

bool TDBLogonForm::ValidateRequired(std::initializer_list<std::pair<QWidget *, QString>> required) {
    // The first empty control in list order wins; null entries are skipped, so a kind can list a
    // control it lacks.
    for (const auto &[control, message] : required)
        if (control && ControlText(control).trimmed().isEmpty())
            return Invalid(control, message);
    if (m_ssh) {
        // The SSH frame names its first fault as control and message; a null control means there
        // is none.
        const auto [control, message] = m_ssh->FirstFault();
        if (control)
            return Invalid(control, message);
    }
    return true;
}

void TDBLogonForm::LoadControls() {
    LoadFromOption(Option());
    if (m_ssh)
        m_ssh->LoadFromOption(Option());
}

void TDBLogonForm::SaveControls() {
    SaveToOption(Option());
    if (m_ssh)
        m_ssh->SaveToOption(Option());
}

void TDBLogonForm::AskingHostKeys(const std::function<void()> &work) {
    // The interaction is installed for exactly this scope; if work throws, the destructor still
    // restores the previous one.
    const THostKeyInteraction hostKeys(this);
    work();
}

// Example: " 1433 " gives "1433"; "abc" or an empty text with defaultPort 5432 gives "5432".
QString TDBLogonForm::PortOrDefault(const QString &text, int defaultPort) {
    bool isNumber = false;
    const int port = text.trimmed().toInt(&isNumber);
    return QString::number(isNumber ? port : defaultPort);
}

void TDBLogonForm::ShowState(TState state, const QString &detail) {
    if (!m_status)
        return;
    static const struct {
        TState state;
        const QString &text;
        QColor colour; // invalid: the window text's own
    } looks[] = {
        {TState::NotConnected, NotConnectedText, QColor()},
        {TState::Connecting, ConnectingText, QColor()},
        {TState::Connected, ConnectedText, QColor(0, 128, 0)},
        {TState::Failed, FailedText, QColor(255, 0, 0)},
    };
    for (const auto &look : looks) {
        if (look.state != state)
            continue;
        m_status->setText(look.text);
        // Starts from the parent's palette, so a state without colour undoes the green or red of
        // an earlier state.
        QPalette palette = m_status->parentWidget() ? m_status->parentWidget()->palette() : QPalette();
        if (look.colour.isValid())
            palette.setColor(QPalette::WindowText, look.colour);
        m_status->setPalette(palette);
    }
    // Set on every call, so a state shown without detail clears an earlier failure message.
    m_status->setToolTip(detail);
}

void TDBLogonForm::InitRecentDatabases() {
    m_recentDatabases = findChild<QComboBox *>(QStringLiteral("cbbRecentDatabases"));
    if (!m_recentDatabases || !m_logon)
        return;
    // Removes earlier connections so that refilling does not connect activated twice.
    m_recentDatabases->disconnect(this);
    const QStringList names = Option().GetSavedNames();
    {
        // Signals are blocked so that clearing and adding items emit nothing.
        const QSignalBlocker blocker(m_recentDatabases);
        m_recentDatabases->clear();
        m_recentDatabases->addItems(names);
        // No item is current until the last used entry is picked below.
        m_recentDatabases->setCurrentIndex(-1);
    }
    connect(m_recentDatabases, &QComboBox::activated, this, &TDBLogonForm::RecentDatabaseChosen);
    if (names.isEmpty())
        return;
    // Picks the entry last used for this side's role, or the first when that name is absent: names
    // {A, B} with last server B pick index 1.
    const int last = names.indexOf(Option().GetLastServer(m_logon->LogonRole()));
    const QSignalBlocker blocker(m_recentDatabases);
    m_recentDatabases->setCurrentIndex(last >= 0 ? last : 0);
    // Called directly, because setCurrentIndex under the blocker emits nothing and activated comes
    // only from the user.
    RecentDatabaseChosen(m_recentDatabases->currentIndex());
}

void TDBLogonForm::RecentDatabaseChosen(int index) {
    if (index < 0)
        return;
    try {
        // The saved entry goes into the option; the controls then take their values from the
        // option.
        Option().LoadFromRegistry(m_recentDatabases->itemText(index));
    } catch (const Exception &e) {
        // A damaged entry still fills what it could; the user hears why the rest is missing.
        Interaction().ShowError(e.Message());
    }
    LoadControls();
}

void TDBLogonForm::ShowHelp() {
    if (!m_logon)
        return;
    // The lowered provider name names the page, with "sql server" mapped to mssql: "Oracle" looks
    // for docs/help/logon/oracle_logon.html in the executable's directory.
    QString name = m_logon->GetConnection()->ProviderName().toLower();
    if (name == u"sql server")
        name = QStringLiteral("mssql");
    const QString topic = QCoreApplication::applicationDirPath() + QStringLiteral("/docs/help/logon/") +
                          name + QStringLiteral("_logon.html");
    // A kind without a page opens nothing and shows no message.
    if (QFileInfo::exists(topic))
        QDesktopServices::openUrl(QUrl::fromLocalFile(topic));
}

TDBLogonForm *CreateLogonForm(const QString &kind, QWidget *parent) {
    // Made by kind name and role from the class registry; the form comes back unbound, so SetLogon
    // must follow.
    return CreateKindComponent<TDBLogonForm>(kind, LogonFormRole, parent);
}

} // namespace tessaline
