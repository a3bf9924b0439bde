/*
 * Tests the window-mode interaction: message boxes with the program's title and icon,
 * confirmations that hold only on Yes, text input that keeps the value when cancelled, and the
 * error report that catches exceptions thrown from slots and timers. The exception tests run
 * inside a TWindowRunApp whose RunWindow is the test's lambda, so the app's own handling sees the
 * faults, while WhenModal answers the modal windows that open meanwhile. The last test checks that
 * ProcessMessages delivers queued events.
 */
#include "workspace/UWindowInteraction.h"

#include "TestSupport.h"
#include "WindowTestSupport.h"
#include "app/UApp.h"
#include "base/UException.h"
#include "base/UFolders.h"
#include "log/UExceptionStat.h"
#include "log/UInteraction.h"
#include "log/ULog.h"
#include "workspace/UExceptionReportForm.h"

#include <functional>
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QEventLoop>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QThread>

using namespace tessaline;
using namespace tessaline::test;

namespace {

//! A window-mode run whose window is the test's code.
class TWindowRunApp : public TApp {
public:
    // Registers itself as the app instance, so TApp::Instance() inside the run finds this app and
    // its name.
    explicit TWindowRunApp(std::function<void()> window) : m_window(std::move(window)) { s_instance = this; }
    // Reports window mode rather than command line.
    bool IsCmdLineMode() const override { return false; }
    void RunWindow() override { m_window(); }

private:
    std::function<void()> m_window;
};

class WindowInteractionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test starts with a debug memory log and the window interaction installed; TearDown
        // removes the interaction and the process-messages hook again, so other tests see neither.
        TLog::InstallDebugMemoryLog();
        InstallWindowInteraction();
    }
    void TearDown() override {
        SetInteraction(nullptr);
        SetProcessMessagesHook({});
    }
};

struct TSeenReport {
    QString message;
    QString details;
};

// Notes what the error report shows, then closes it.
std::function<void(QWidget *)> CloseReport(QList<TSeenReport> &seen) {
    // Captures seen by reference, so the list must outlive the run; modals that are not the report
    // are just closed.
    return [&seen](QWidget *modal) {
        auto *report = qobject_cast<TExceptionReportForm *>(modal);
        if (!report) {
            modal->close();
            return;
        }
        seen.append({report->findChild<QLabel *>("lblMessage")->text(),
                     report->findChild<QPlainTextEdit *>("memDetails")->toPlainText()});
        // Closing the report with its button, as a user would, ends the modal.
        QTest::mouseClick(report->findChild<QPushButton *>("btnClose"), Qt::LeftButton);
    };
}

TEST_F(WindowInteractionTest, MessageBoxesShowTheTextAndConfirmationsRefuseUnlessYesIsChosen) {
    const auto press = [](QMessageBox::StandardButton button) {
        return [button](QMessageBox *box) { QTest::mouseClick(box->button(button), Qt::LeftButton); };
    };
    // Sends a key to the box itself, so the case tests which button Return and Escape pick.
    const auto key = [](Qt::Key key) { return [key](QMessageBox *box) { QTest::keyClick(box, key); }; };
    // Each case shows text through one interaction call and answers the box; Confirm is true only
    // after Yes, so Return and Escape both give No.
    const struct {
        const char *name;
        std::function<bool(const QString &)> call;
        QMessageBox::Icon icon;
        std::function<void(QMessageBox *)> answer;
        bool expected;
    } cases[] = {
        {"message",
         [](const QString &t) {
             Interaction().ShowMessage(t);
             return true;
         },
         QMessageBox::Information, press(QMessageBox::Ok), true},
        {"error",
         [](const QString &t) {
             Interaction().ShowError(t);
             return true;
         },
         QMessageBox::Critical, press(QMessageBox::Ok), true},
        {"confirm, Yes", [](const QString &t) { return Interaction().Confirm(t); }, QMessageBox::Question,
         press(QMessageBox::Yes), true},
        {"confirm, No", [](const QString &t) { return Interaction().Confirm(t); }, QMessageBox::Question,
         press(QMessageBox::No), false},
        {"confirm, Enter", [](const QString &t) { return Interaction().Confirm(t); }, QMessageBox::Question,
         key(Qt::Key_Return), false},
        {"confirm, Escape", [](const QString &t) { return Interaction().Confirm(t); }, QMessageBox::Question,
         key(Qt::Key_Escape), false},
    };
    for (const auto &c : cases) {
        // Two lines check that the text is shown verbatim, line break included.
        const QString text = QStringLiteral("Line one of %1\nline two").arg(QLatin1String(c.name));
        QString title;
        QString shown;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        WhenModal([&](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            shown = box->text();
            icon = box->icon();
            c.answer(box);
        });
        // WhenModal answers the box that the call opens; a confirmation's result is compared,
        // while the other calls just return true.
        EXPECT_EQ(c.call(text), c.expected) << c.name;
        EXPECT_EQ(title, QStringLiteral("Tessaline")) << c.name;
        EXPECT_EQ(shown, text) << c.name;
        EXPECT_EQ(icon, c.icon) << c.name;
    }
}

TEST_F(WindowInteractionTest, InputTextGivesTheTypedTextOrKeepsTheValueWhenCancelled) {
    QString value = QStringLiteral("old name");
    QString caption;
    QString prompt;
    WhenModal([&](QWidget *modal) {
        auto *box = qobject_cast<QInputDialog *>(modal);
        ASSERT_NE(box, nullptr);
        caption = box->windowTitle();
        prompt = box->labelText();
        // The dialog's line edit starts with the current value; typing over it and pressing Return
        // accepts.
        auto *edit = box->findChild<QLineEdit *>();
        EXPECT_EQ(edit->text(), QStringLiteral("old name"));
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("new name"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    EXPECT_TRUE(
        Interaction().InputText(QStringLiteral("Rename Tab Name"), QStringLiteral("New name:"), value));
    EXPECT_EQ(value, QStringLiteral("new name"));
    EXPECT_EQ(caption, QStringLiteral("Rename Tab Name"));
    EXPECT_EQ(prompt, QStringLiteral("New name:"));

    // Escape cancels: InputText gives false and the value keeps the text accepted before.
    WhenModal([](QWidget *modal) {
        QTest::keyClicks(modal->findChild<QLineEdit *>(), QStringLiteral("typed, then cancelled"));
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    EXPECT_FALSE(
        Interaction().InputText(QStringLiteral("Rename Tab Name"), QStringLiteral("New name:"), value));
    EXPECT_EQ(value, QStringLiteral("new name"));
}

// A fault in a slot reaches the error report through the message loop, lands in exception.log as an
// error and leaves the program running: later clicks and timers still work.
TEST_F(WindowInteractionTest, AnExceptionFromASlotIsReportedLoggedAndTheProgramKeepsRunning) {
    QList<TSeenReport> seen;
    QString exceptionLog;
    bool errorsLeftAfterReport = true;
    int healthyClicks = 0;
    bool loopEndedNormally = false;
    (new TWindowRunApp([&] {
        // The exception log is per app name, so it is looked up once the app instance exists.
        exceptionLog = GetExceptionLogFile(TApp::Instance()->AppName());
        QWidget window;
        auto *faulty = new QPushButton(QStringLiteral("Fail"), &window);
        auto *healthy = new QPushButton(QStringLiteral("Work"), &window);
        healthy->move(0, 40);
        // The Exception text carries a second line; the report shows the whole text as its
        // message.
        QObject::connect(faulty, &QPushButton::clicked, [] {
            throw Exception(QStringLiteral("Table \"ORDERS\" does not exist.\r\nTDBWriter.Prepare"));
        });
        QObject::connect(healthy, &QPushButton::clicked, [&] { ++healthyClicks; });
        window.show();

        WhenModal(CloseReport(seen));
        QTest::mouseClick(faulty, Qt::LeftButton);
        // Read right after the report closes: once the fault has been reported, no error is left
        // counted.
        errorsLeftAfterReport = TExceptionStat::HasErrors();
        // A click after the fault still reaches its slot, counted once.
        QTest::mouseClick(healthy, Qt::LeftButton);

        QEventLoop loop;
        WhenModal(CloseReport(seen));
        // A standard exception from a timer is reported as well, with its what() text as the
        // message.
        QTimer::singleShot(0, [] { throw std::runtime_error("from a timer"); });
        // This fires only if the loop survived the timer's exception.
        QTimer::singleShot(300, &loop, [&] {
            loopEndedNormally = true;
            loop.quit();
        });
        loop.exec();
    }))->Run();

    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0].message, QStringLiteral("Table \"ORDERS\" does not exist.\r\nTDBWriter.Prepare"));
    EXPECT_TRUE(seen[0].details.contains(QStringLiteral("System Language: ")))
        << seen[0].details.toStdString();
    EXPECT_TRUE(seen[0].details.contains(QStringLiteral("[error]\tTable \"ORDERS\" does not exist.")));
    EXPECT_EQ(seen[1].message, QStringLiteral("from a timer"));
    EXPECT_FALSE(errorsLeftAfterReport);
    EXPECT_EQ(healthyClicks, 1);
    EXPECT_TRUE(loopEndedNormally);
    // Both faults are logged as errors with CRLF line ends.
    const QString log = QString::fromUtf8(ReadBytes(exceptionLog));
    EXPECT_TRUE(log.contains(QStringLiteral("[error]\tTable \"ORDERS\" does not exist.\r\n")))
        << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("[error]\tfrom a timer\r\n"))) << log.toStdString();
}

// A fault that repeats while a report is open (a timer, a paint) is logged each time but opens no
// second report on top of the first.
TEST_F(WindowInteractionTest, FaultsWhileTheReportIsOpenAreLoggedButOpenNoFurtherReport) {
    QList<TSeenReport> seen;
    int faults = 0;
    QString exceptionLog;
    (new TWindowRunApp([&] {
        exceptionLog = GetExceptionLogFile(TApp::Instance()->AppName());
        QTimer repeating;
        // Faults every 10 ms while the report is open; in the 150 ms wait at least three should
        // fire.
        QObject::connect(&repeating, &QTimer::timeout, [&] {
            ++faults;
            throw Exception(QStringLiteral("again"));
        });
        WhenModal([&](QWidget *modal) {
            repeating.start(10);
            // Waits inside the open report, so the repeating faults fire while it is shown.
            QTest::qWait(150);
            repeating.stop();
            CloseReport(seen)(modal);
        });
        QEventLoop loop;
        QTimer::singleShot(0, [] { throw Exception(QStringLiteral("first")); });
        QTimer::singleShot(400, &loop, &QEventLoop::quit);
        loop.exec();
    }))->Run();

    // Only the first fault opened a report; each repeat was logged once, matching the count.
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].message, QStringLiteral("first"));
    EXPECT_GE(faults, 3);
    EXPECT_EQ(QString::fromUtf8(ReadBytes(exceptionLog)).count(QStringLiteral("[error]\tagain\r\n")), faults);
}

TEST_F(WindowInteractionTest, LongLoopsLetTheWindowProcessPendingEvents) {
    bool delivered = false;
    QObject receiver;
    // A queued call is delivered only when events are processed, so it shows whether
    // ProcessMessages ran them.
    QMetaObject::invokeMethod(
        &receiver, [&] { delivered = true; }, Qt::QueuedConnection);
    // Past the hook's throttle, whatever an earlier test asked.
    QThread::msleep(40);
    ProcessMessages();
    EXPECT_TRUE(delivered);
}

} // namespace
