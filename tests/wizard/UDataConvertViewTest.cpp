/*
 * Tests how a convert view turns control events into changes. TNameView ties a line edit and a
 * check box to named events, TNameController loads and saves a TTextOptions through them, and the
 * fixture records each sender the controller reports. The cases cover suspending and resuming
 * events, loading options without raising changes, and a change with no owner set.
 */
#include "wizard/UDataConvertView.h"

#include "WizardTestSupport.h"
#include "wizard/UDataConvertController.h"
#include "wizard/UUIPackage.h"

#include <gtest/gtest.h>
#include <memory>

#include <QCheckBox>
#include <QLineEdit>
#include <QWidget>

namespace tessaline::test {
namespace {

//! A page part with a name box and a flag box.
class TNameUIPackage : public TPartUIPackage {
public:
    // The controls are found by object name under owner, so they must exist and be named before
    // Bind runs.
    void Bind(QWidget *owner) override {
        edtName = FindControlAs<QLineEdit>(owner, QStringLiteral("edtName"));
        chkFlag = FindControlAs<QCheckBox>(owner, QStringLiteral("chkFlag"));
    }
    QLineEdit *edtName = nullptr;
    QCheckBox *chkFlag = nullptr;
};

class TNameView : public TDataConvertView {
public:
    // Each control gets a named handler that passes the control to DoChange as sender. WatchEvent
    // registers it, and the tests look it up as "edtName.textChanged" or "chkFlag.toggled".
    explicit TNameView(TNameUIPackage &package) : Package(package) {
        SetEvent(package.edtName, &QLineEdit::textChanged, QStringLiteral("textChanged"),
                 [this] { DoChange(Package.edtName); });
        WatchEvent(package.edtName, QStringLiteral("textChanged"));
        SetEvent(package.chkFlag, &QCheckBox::toggled, QStringLiteral("toggled"),
                 [this] { DoChange(Package.chkFlag); });
        WatchEvent(package.chkFlag, QStringLiteral("toggled"));
    }
    TNameUIPackage &Package;
};

class TNameController : public TDataConvertController {
public:
    int Saves = 0;

protected:
    void InitUI() override {
        SetView(std::make_unique<TNameView>(CastUIPackage<TNameUIPackage>(UIPackage())));
    }
    TNameUIPackage &Package() const { return CastUIPackage<TNameUIPackage>(UIPackage()); }
    // Both lines fire the controls' signals; the load test expects no change to come of them.
    void DoLoadSessionOptions() override {
        Package().edtName->setText(CastOptions<TTextOptions>(Options()).Text);
        Package().chkFlag->toggle();
    }
    // Saves is counted so a test can tell whether anything wrote the options back.
    void DoSaveSessionOptions() override {
        ++Saves;
        CastOptions<TTextOptions>(Options()).Text = Package().edtName->text();
    }
};

class DataConvertViewTest : public ::testing::Test {
protected:
    // The controls are created and named before Bind looks them up, and the options are set before
    // Init.
    void SetUp() override {
        m_page.setObjectName(QStringLiteral("pnlPage"));
        auto *name = new QLineEdit(&m_page);
        name->setObjectName(QStringLiteral("edtName"));
        auto *flag = new QCheckBox(&m_page);
        flag->setObjectName(QStringLiteral("chkFlag"));
        m_package.Bind(&m_page);
        m_controller.SetOptions(&m_options);
        m_controller.Init(&m_package);
        m_controller.SetOnChange([this](QObject *sender) { m_senders.append(sender); });
    }

    // Members are destroyed in reverse order, so the controller and its view go before the page
    // and the child widgets it owns.
    QWidget m_page;
    TNameUIPackage m_package;
    TTextOptions m_options;
    TNameController m_controller;
    QList<QObject *> m_senders;
};

TEST_F(DataConvertViewTest, SuspendedEventsRaiseNothingAndComeBackOnResume) {
    TDataConvertView &view = *m_controller.View();
    view.SuspendEvents();
    // While events are suspended, neither event key has a handler.
    EXPECT_FALSE(view.EventHandler(QStringLiteral("edtName.textChanged")));
    EXPECT_FALSE(view.EventHandler(QStringLiteral("chkFlag.toggled")));
    m_package.edtName->setText(QStringLiteral("while suspended"));
    m_package.chkFlag->toggle();
    // Suspending twice must not lose the handlers saved by the first suspension.
    view.SuspendEvents();
    EXPECT_TRUE(m_senders.isEmpty());
    EXPECT_EQ(m_options.AfterLoadCount, 0);

    view.ResumeEvents();
    EXPECT_TRUE(view.EventHandler(QStringLiteral("edtName.textChanged")));
    m_package.edtName->setText(QStringLiteral("typed"));
    m_package.chkFlag->toggle();
    EXPECT_EQ(m_senders, (QList<QObject *>{m_package.edtName, m_package.chkFlag}));
    // Each edit is saved into the options and makes them refresh before the owner hears of it.
    EXPECT_EQ(m_options.Text, QStringLiteral("typed"));
    EXPECT_EQ(m_options.AfterLoadCount, 2);
}

TEST_F(DataConvertViewTest, LoadingOptionsIntoTheViewRaisesNoChange) {
    m_options.Text = QStringLiteral("CUSTOMERS");
    m_controller.LoadSessionOptions();
    EXPECT_EQ(m_package.edtName->text(), QStringLiteral("CUSTOMERS"));
    EXPECT_TRUE(m_senders.isEmpty());
    EXPECT_EQ(m_options.AfterLoadCount, 0);
    EXPECT_EQ(m_controller.Saves, 0);
    // Loading suspends events only for its own duration; afterwards they are live again.
    EXPECT_FALSE(m_controller.View()->EventsSuspended());
    // The edits after loading notify again.
    m_package.edtName->setText(QStringLiteral("ORDERS"));
    EXPECT_EQ(m_senders.size(), 1);
}

// With no owner, an edit is still saved into the options, but AfterLoadCount stays at zero.
TEST_F(DataConvertViewTest, ChangeWithoutOwnerDoesNotRefreshTheOptions) {
    m_controller.SetOnChange(nullptr);
    m_package.edtName->setText(QStringLiteral("typed"));
    EXPECT_EQ(m_options.Text, QStringLiteral("typed"));
    EXPECT_EQ(m_options.AfterLoadCount, 0);
}

} // namespace
} // namespace tessaline::test
