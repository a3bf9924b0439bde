/*
 * Tests the logon windows: the two-page transfer logon window that connects a SQLite source and a
 * PostgreSQL target, and the main window's logon and logoff. It also checks each kind of logon
 * form's validation order, what the forms show from stored values and the SSH host key question.
 * TSides publishes two object factories of the given kinds in the application globals for its
 * lifetime, and TRecordingInteraction collects messages and errors in place of showing them. Tests
 * that need the PostgreSQL or SSH test server skip when it is missing. Each fixture test first
 * removes the saved logons from the test home.
 */
#include "TestSupport.h"
#include "WindowTestSupport.h"
#include "base/UAppGlobals.h"
#include "base/UNameValueList.h"
#include "base/URegistry.h"
#include "db/UDBDictionary.h"
#include "db/UDBLogon.h"
#include "db/UDBLogonOption.h"
#include "db/UDBObjectFactory.h"
#include "db/USSHConnection.h"
#include "fixtures/UPostgresTestServer.h"
#include "fixtures/USSHTestServer.h"
#include "log/UInteraction.h"
#include "workspace/UDBLogonForm.h"
#include "workspace/UDBTransferLogonForm.h"
#include "workspace/UHostKeyForm.h"
#include "workspace/ULogonFormClassInit.h"
#include "workspace/UMainForm.h"
#include "workspace/USSHSettingsFrame.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace tessaline;
using namespace tessaline::test;

namespace {

// Compared with the status label's WindowText colour: green after a connect, red after a failed
// one.
const QColor Green(0, 128, 0);
const QColor Red(255, 0, 0);

//! Keeps what the windows tell the user instead of showing it.
class TRecordingInteraction : public TInteraction {
public:
    // Registered on construction and cleared on destruction, so two instances alive at once would
    // leave none registered after the inner one ends.
    TRecordingInteraction() { SetInteraction(this); }
    ~TRecordingInteraction() override { SetInteraction(nullptr); }
    void ShowMessage(const QString &text) override { Messages.append(text); }
    void ShowError(const QString &text) override { Errors.append(text); }
    QStringList Messages;
    QStringList Errors;
};

//! The application's two sides of the kinds given, published as the program publishes them.
class TSides {
public:
    // Each side gets its own factory of the given kind, and both are published in the globals as
    // the windows expect to find them.
    TSides(const QString &sourceKind, const QString &destKind)
        : Source(std::make_unique<TDBObjectFactory>(sourceKind)),
          Dest(std::make_unique<TDBObjectFactory>(destKind)) {
        AppGlobals().SourceDBObjectFactory = Source.get();
        AppGlobals().DestDBObjectFactory = Dest.get();
    }
    // The globals are cleared in the destructor body, before the factories are freed, so they
    // never point at a destroyed factory.
    ~TSides() {
        AppGlobals().SourceDBObjectFactory = nullptr;
        AppGlobals().DestDBObjectFactory = nullptr;
    }
    std::unique_ptr<TDBObjectFactory> Source;
    std::unique_ptr<TDBObjectFactory> Dest;
};

class LogonWindow : public ::testing::Test {
protected:
    // Registers the form classes once per suite, before any form is created by kind.
    static void SetUpTestSuite() { RegisterLogonForms(); }

    void SetUp() override {
        // Every test starts without saved logons.
        QDir(TestHome() + QStringLiteral("/.config/Corvane")).removeRecursively();
    }

    //! A shown logon window over a SQLite source and a PostgreSQL target.
    std::unique_ptr<TDBTransferLogonForm> OpenWindow() {
        // Waiting until the window is active gives it focus, so typed text and focus checks reach
        // its controls. EXPECT is used because the helper returns a value.
        auto window = std::make_unique<TDBTransferLogonForm>(m_sides.Source.get(), m_sides.Dest.get());
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return window;
    }

    QWidget *SourcePage(TDBTransferLogonForm &window) { return Control<QWidget>(&window, "tsSource"); }
    QWidget *DestPage(TDBTransferLogonForm &window) { return Control<QWidget>(&window, "tsDest"); }

    void TypePostgresLogon(QWidget *page, const QString &password) {
        Type(page, "edtServer", m_server.Host());
        Type(page, "edtPort", QString::number(m_server.Port()));
        Type(page, "edtDatabase", m_server.Database());
        Type(page, "edtUsername", m_server.User());
        Type(page, "edtPassword", password);
    }

    void RequireServer() {
        if (!m_server.Available())
            GTEST_SKIP() << "the PostgreSQL test server is not running";
    }

    // Members initialize in declaration order, so every test gets a new temporary folder for its
    // SQLite path. The file itself is not created here.
    QString m_sqliteFile = NewTempFolder(QStringLiteral("logon")) + QStringLiteral("/source.db");
    TPostgresTestServer m_server;
    TSides m_sides{QStringLiteral("Sqlite"), QStringLiteral("Postgres")};
    TRecordingInteraction m_interaction;
};

QString StatusText(QWidget *page) {
    return Control<QLabel>(page, "lblConnect")->text();
}

QColor StatusColour(QWidget *page) {
    return Control<QLabel>(page, "lblConnect")->palette().color(QPalette::WindowText);
}

} // namespace

TEST_F(LogonWindow, LogsBothSidesOnFromTypedFormsAndRemembersTheLogons) {
    // Every test in this fixture first needs the PostgreSQL test server.
    RequireServer();
    {
        auto window = OpenWindow();
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Tessaline Logon"));
        auto *pages = Control<QTabWidget>(window.get(), "pgcDB");
        EXPECT_EQ(pages->tabText(0), QStringLiteral("SQLite (Source)"));
        EXPECT_EQ(pages->tabText(1), QStringLiteral("PostgreSQL (Target)"));
        QWidget *source = SourcePage(*window);
        QWidget *dest = DestPage(*window);
        EXPECT_EQ(StatusText(source), TDBLogonForm::NotConnectedText);
        EXPECT_EQ(Control<QPushButton>(dest, "btnConnect")->text(), QStringLiteral("Connect"));

        // The path is typed with the platform's separators, and the reopened window must show it
        // the same way.
        Type(source, "edtDatabase", QDir::toNativeSeparators(m_sqliteFile));
        Click(source, "btnConnect");
        EXPECT_EQ(StatusText(source), TDBLogonForm::ConnectedText);
        EXPECT_EQ(StatusColour(source), Green);

        pages->setCurrentWidget(dest);
        TypePostgresLogon(dest, m_server.Password());
        // Saving the password is what lets the reopened window fill the password box.
        Control<QCheckBox>(dest, "chkSavePassword")->setChecked(true);
        Click(dest, "btnConnect");
        EXPECT_EQ(StatusText(dest), TDBLogonForm::ConnectedText)
            << m_interaction.Errors.join(u'\n').toStdString();
        EXPECT_EQ(StatusColour(dest), Green);

        // btConnect is the window's own OK, not a page's btnConnect. With both sides connected it
        // hides the window.
        Click(window.get(), "btConnect");
        EXPECT_FALSE(window->isVisible());
        EXPECT_TRUE(window->BothConnected());
        EXPECT_TRUE(m_interaction.Errors.isEmpty()) << m_interaction.Errors.join(u'\n').toStdString();
    }

    // Each side's logon is saved under its connection name and is the last one of its role.
    TDBLogon &target = *m_sides.Dest->GetLogon();
    const QString targetEntry = target.GetConnectionName();
    EXPECT_TRUE(target.GetLogonOption()->GetSavedNames().contains(targetEntry));
    // The last server is kept per role, "Dest" for the target and "Source" for the source.
    EXPECT_EQ(target.GetLogonOption()->GetLastServer(QStringLiteral("Dest")), targetEntry);
    EXPECT_EQ(m_sides.Source->GetLogon()->GetLogonOption()->GetLastServer(QStringLiteral("Source")),
              m_sides.Source->GetLogon()->GetConnectionName());

    // A new window shows the remembered logons, saved password included, and shows them connected.
    auto again = OpenWindow();
    QWidget *dest = DestPage(*again);
    EXPECT_EQ(Control<QComboBox>(dest, "cbbRecentDatabases")->currentText(), targetEntry);
    EXPECT_EQ(Control<QLineEdit>(dest, "edtUsername")->text(), m_server.User());
    EXPECT_EQ(Control<QLineEdit>(dest, "edtPassword")->text(), m_server.Password());
    EXPECT_EQ(Control<QLineEdit>(SourcePage(*again), "edtDatabase")->text(),
              QDir::toNativeSeparators(m_sqliteFile));
    // The logons are still connected, so the new window shows the target as connected without a
    // new attempt.
    EXPECT_EQ(StatusText(dest), TDBLogonForm::ConnectedText);
}

TEST_F(LogonWindow, AWrongPasswordShowsCannotConnectInRedWithTheDatabasesReason) {
    RequireServer();
    auto window = OpenWindow();
    QWidget *dest = DestPage(*window);
    // A distinctive password makes any leak into the error text or the tooltip easy to detect.
    const QString wrong = QStringLiteral("not-the-password-Zq7");
    TypePostgresLogon(dest, wrong);
    Click(dest, "btnConnect");

    EXPECT_EQ(StatusText(dest), TDBLogonForm::FailedText);
    EXPECT_EQ(StatusColour(dest), Red);
    // The busy cursor is restored even when connecting fails.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(m_sides.Dest->GetLogon()->IsConnected());
    // The failure is reported once, through the interaction's error list, with the database's own
    // reason in the text.
    ASSERT_EQ(m_interaction.Errors.size(), 1);
    const QString shown = m_interaction.Errors.first();
    EXPECT_TRUE(shown.contains(QStringLiteral("password authentication failed"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(wrong)) << shown.toStdString();
    EXPECT_FALSE(Control<QLabel>(dest, "lblConnect")->toolTip().contains(wrong));
    // Nothing is remembered from a logon that failed.
    EXPECT_TRUE(m_sides.Dest->GetLogon()->GetLogonOption()->GetSavedNames().isEmpty());

    // The form stays for another attempt.
    Type(dest, "edtPassword", m_server.Password());
    Click(dest, "btnConnect");
    EXPECT_EQ(StatusText(dest), TDBLogonForm::ConnectedText);
    EXPECT_EQ(StatusColour(dest), Green);
}

TEST_F(LogonWindow, TheMainWindowsLogonOpensItAndFollowsTheSidesItConnected) {
    RequireServer();
    TMainForm mainWindow(m_sides.Source.get(), m_sides.Dest.get());
    bool answered = false;
    // Answers the logon window that actLogon opens modally, filling and connecting both pages
    // before pressing the window's OK.
    WhenModal([&](QWidget *window) {
        answered = true;
        QWidget *source = SourcePage(*static_cast<TDBTransferLogonForm *>(window));
        Type(source, "edtDatabase", m_sqliteFile);
        Click(source, "btnConnect");
        QWidget *dest = DestPage(*static_cast<TDBTransferLogonForm *>(window));
        Control<QTabWidget>(window, "pgcDB")->setCurrentWidget(dest);
        TypePostgresLogon(dest, m_server.Password());
        Click(dest, "btnConnect");
        Click(window, "btConnect");
    });
    mainWindow.findChild<QAction *>(QStringLiteral("actLogon"))->trigger();

    ASSERT_TRUE(answered);
    EXPECT_TRUE(m_interaction.Errors.isEmpty()) << m_interaction.Errors.join(u'\n').toStdString();
    // The title names both connections: the SQLite file path for the source and the dictionary's
    // connection name for the target.
    EXPECT_EQ(mainWindow.windowTitle(), QStringLiteral("Tessaline -- Source SQLite: ") + m_sqliteFile +
                                            QStringLiteral("  Target PostgreSQL: ") +
                                            m_sides.Dest->GetDictionary()->GetConnectionName());
    for (const char *name : {"actLogoff", "actTableToTable", "actQueryTarget", "actCreateBatchFile"})
        EXPECT_TRUE(mainWindow.findChild<QAction *>(QLatin1String(name))->isEnabled()) << name;
    EXPECT_FALSE(mainWindow.findChild<QAction *>(QStringLiteral("actLogon"))->isEnabled());
    // After logon the target schema box selects PostgreSQL's "public" schema.
    EXPECT_EQ(Control<QComboBox>(&mainWindow, "cbbTargetSchema")->currentText(), QStringLiteral("public"));

    // Log off disconnects both sides, resets the title and disables the transfer commands again.
    mainWindow.findChild<QAction *>(QStringLiteral("actLogoff"))->trigger();
    EXPECT_FALSE(m_sides.Dest->GetLogon()->IsConnected());
    EXPECT_FALSE(m_sides.Source->GetLogon()->IsConnected());
    EXPECT_EQ(mainWindow.windowTitle(), QStringLiteral("Tessaline -- Not Logged On"));
    EXPECT_FALSE(mainWindow.findChild<QAction *>(QStringLiteral("actTableToTable"))->isEnabled());
}

TEST_F(LogonWindow, OkNamesTheFirstSideStillToLogOn) {
    RequireServer();
    auto window = OpenWindow();
    auto *pages = Control<QTabWidget>(window.get(), "pgcDB");
    QWidget *dest = DestPage(*window);
    pages->setCurrentWidget(dest);
    TypePostgresLogon(dest, m_server.Password());
    Click(dest, "btnConnect");
    ASSERT_TRUE(m_sides.Dest->GetLogon()->IsConnected());

    // With only the target connected, OK keeps the window open, switches to the source page and
    // names that side in its message.
    Click(window.get(), "btConnect");
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(pages->currentWidget(), SourcePage(*window));
    EXPECT_EQ(m_interaction.Messages, QStringList{QStringLiteral("Please log on to source SQLite")});

    // The target is disconnected before the source connects, so the next OK points to the target
    // instead.
    m_sides.Dest->GetLogon()->Disconnect();
    Type(SourcePage(*window), "edtDatabase", m_sqliteFile);
    Click(SourcePage(*window), "btnConnect");
    Click(window.get(), "btConnect");
    EXPECT_EQ(pages->currentWidget(), dest);
    EXPECT_EQ(m_interaction.Messages.last(), QStringLiteral("Please log on to target PostgreSQL"));
}

namespace {

//! One validation case: the kind of the form, the line edits to empty (or fill), buttons to click
//! first, and the control that must get the focus with its message.
struct TValidationCase {
    QString kind;
    QList<std::pair<const char *, QString>> texts;
    QList<const char *> clicks;
    // Matched against the object name of QApplication's focus widget after the click.
    const char *focused;
    QString message;
};

// Lets gtest name a failing case by its kind and the control expected to have focus.
void PrintTo(const TValidationCase &c, std::ostream *out) {
    *out << c.kind.toStdString() << " -> " << c.focused;
}

class LogonFormValidation : public ::testing::TestWithParam<TValidationCase> {
protected:
    static void SetUpTestSuite() { RegisterLogonForms(); }
};

} // namespace

TEST_P(LogonFormValidation, FocusesTheFirstFaultyControlAndConnectsNothing) {
    const TValidationCase &c = GetParam();
    TSides sides(c.kind, QStringLiteral("Sqlite"));
    TRecordingInteraction interaction;
    QWidget host;
    auto *layout = new QVBoxLayout(&host);
    // The form is created by kind inside a plain host widget, with the source factory's logon, so
    // each kind is tested without the two-page window.
    TDBLogonForm *form = CreateLogonForm(c.kind, &host);
    layout->addWidget(form);
    form->SetLogon(sides.Source->GetLogon());
    form->SetFormUseMode(TFormUseMode::fumMultiLogon);
    host.show();
    host.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));

    // Buttons are clicked before the texts are typed, so the SSH group and the TCP/IP option are
    // already switched on when their boxes get text.
    for (const char *button : c.clicks)
        Click(form, button);
    for (const auto &[name, text] : c.texts)
        Type(form, name, text);
    Click(form, "btnConnect");

    EXPECT_EQ(interaction.Messages, QStringList{c.message});
    QWidget *focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->objectName(), QLatin1String(c.focused));
    // A failed validation leaves the status as not connected and opens no connection.
    EXPECT_EQ(Control<QLabel>(form, "lblConnect")->text(), TDBLogonForm::NotConnectedText);
    EXPECT_FALSE(sides.Source->GetLogon()->IsConnected());
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, LogonFormValidation,
    ::testing::Values(
        TValidationCase{"MsSql", {{"edServer", ""}}, {}, "edServer", "Please input Server."},
        // Oracle tests user and password before the database, whatever the protocol.
        TValidationCase{"Oracle", {{"edtUsername", "scott"}}, {}, "edtPassword", "Please input Password"},
        TValidationCase{"Oracle",
                        {{"edtUsername", "scott"}, {"edtPassword", "tiger"}},
                        {},
                        "cbbAliases",
                        "Please select or input Database"},
        TValidationCase{"Oracle",
                        {{"edtUsername", "scott"}, {"edtPassword", "tiger"}, {"edtPort", ""}},
                        {"rbTCPIPConnect"},
                        "edtPort",
                        "Please input Port"},
        TValidationCase{"Oracle",
                        {{"edtUsername", "scott"}, {"edtPassword", "tiger"}},
                        {"rbTCPIPConnect"},
                        "edtDatabase",
                        "Please input Database"},
        TValidationCase{"Sqlite", {}, {}, "edtDatabase", "Please choose Database."},
        TValidationCase{"Postgres", {{"edtServer", " "}}, {}, "edtServer", "Please input Server."},
        TValidationCase{"Postgres", {{"edtDatabase", ""}}, {}, "edtDatabase", "Please input Database."},
        TValidationCase{"Postgres", {{"edtUsername", ""}}, {}, "edtUsername", "Please input Username."},
        // The form's own settings are complete: the tunnel's missing host is the fault, shown in
        // the group that opens for it.
        TValidationCase{"Sqlite",
                        {{"edtDatabase", "/tmp/x.db"}},
                        {"btnSSHExpand", "chkUseSSH", "btnSSHExpand"},
                        "edtSSHHost",
                        "Please input SSH Host."},
        TValidationCase{"Postgres",
                        {{"edtUsername", "u"}, {"edtSSHHost", "gate"}, {"edtSSHUsername", "tunnel"}},
                        {"btnSSHExpand", "chkUseSSH", "rbSSHKeyFile"},
                        "edtSSHKeyFile",
                        "Please choose SSH Key File."}));

TEST(LogonForms, ShowTheStoredValuesOfEachKind) {
    RegisterLogonForms();
    struct TCase {
        QString kind;
        std::function<void(TDBLogonOption &)> fill;
        QList<std::pair<const char *, QString>> shown;
    };
    // Ports that are no number show the kind's default; an Oracle alias shows in the alias box.
    const TCase cases[] = {
        {"MsSql",
         [](TDBLogonOption &o) {
             TNameValueList params;
             params.Add(QStringLiteral("mssql_server"), QStringLiteral("db\\inst"));
             params.Add(QStringLiteral("mssql_port"), QStringLiteral("x"));
             params.Add(QStringLiteral("mssql_database"), QStringLiteral("sales"));
             o.LoadFromCmdParams(params);
         },
         {{"edServer", "db\\inst"}, {"edtPort", "1433"}}},
        {"Oracle",
         [](TDBLogonOption &o) {
             TNameValueList params;
             params.Add(QStringLiteral("oracle_username"), QStringLiteral("scott"));
             params.Add(QStringLiteral("oracle_database"), QStringLiteral("ORCL"));
             o.LoadFromCmdParams(params);
         },
         {{"edtUsername", "scott"}, {"edtPort", "1521"}}},
    };
    for (const TCase &c : cases) {
        TSides sides(c.kind, QStringLiteral("Sqlite"));
        TDBLogonOption &option = *sides.Source->GetLogon()->GetLogonOption();
        // The values reach the form only through the registry: they are loaded from command
        // parameters, saved under "entry", and the form reads them in SetLogon.
        c.fill(option);
        option.SaveToRegistry(QStringLiteral("entry"));
        QWidget host;
        TDBLogonForm *form = CreateLogonForm(c.kind, &host);
        form->SetLogon(sides.Source->GetLogon());
        for (const auto &[name, text] : c.shown)
            EXPECT_EQ(Control<QLineEdit>(form, name)->text(), text) << c.kind.toStdString() << " " << name;
        // The registry key is deleted after each case, so later cases and tests start without it.
        DeleteRegKey(option.GetRegistryKey());
    }
}

TEST_F(LogonWindow, AnUnknownHostKeyIsAskedAboutOnceWithItsFingerprintAndSize) {
    RequireServer();
    const TSSHTestServer ssh;
    const QString reason = ssh.UnavailableReason();
    if (!reason.isEmpty())
        GTEST_SKIP() << reason.toStdString();
    // With the known-hosts file removed, the test server's key is unknown and the user must be
    // asked.
    QFile::remove(TSSHConnection::KnownHostsFileName());
    auto window = OpenWindow();
    QWidget *dest = DestPage(*window);
    Control<QTabWidget>(window.get(), "pgcDB")->setCurrentWidget(dest);
    TypePostgresLogon(dest, m_server.Password());
    Click(dest, "btnSSHExpand");
    Click(dest, "chkUseSSH");
    Type(dest, "edtSSHHost", ssh.Host());
    Type(dest, "edtSSHPort", QString::number(ssh.Port()));
    Type(dest, "edtSSHUsername", ssh.User());
    Type(dest, "edtSSHPassword", ssh.Password());

    // The question is answered the way a user would, by its OK button.
    QStringList questions;
    // Checks every 20 ms until the host key form is the active modal window. It schedules itself
    // again through the captured std::function, which lives until Click returns.
    std::function<void()> answer = [&] {
        auto *question = qobject_cast<THostKeyForm *>(QApplication::activeModalWidget());
        if (!question) {
            QTimer::singleShot(20, answer);
            return;
        }
        questions.append(question->findChild<QLabel *>(QStringLiteral("lblQuestion"))->text());
        // The question is answered with OK, as a user would, which accepts the key and stores it.
        Click(question, "btnOK");
    };
    QTimer::singleShot(20, answer);
    Click(dest, "btnConnect");
    EXPECT_EQ(StatusText(dest), TDBLogonForm::ConnectedText)
        << m_interaction.Errors.join(u'\n').toStdString();
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(
        questions.first().contains(QStringLiteral("Fingerprint for the key received from server: SHA256:")))
        << questions.first().toStdString();
    // The question states the key's length in bits along with its SHA256 fingerprint.
    EXPECT_TRUE(questions.first().contains(QRegularExpression(QStringLiteral("Key length: \\d+ bits."))))
        << questions.first().toStdString();

    // The key is known now: the next logon asks nothing.
    m_sides.Dest->GetLogon()->Disconnect();
    Click(dest, "btnConnect");
    EXPECT_EQ(StatusText(dest), TDBLogonForm::ConnectedText);
    EXPECT_EQ(questions.size(), 1);
}
