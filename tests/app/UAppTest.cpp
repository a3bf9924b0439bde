/*
 * Tests the application singleton chain: the typed Instance accessors, what TTessaline publishes
 * into AppGlobals, how Run frees the singleton, and how the window and command-line modes route
 * log lines and escaped exceptions. TTestTransfer fixes the run mode and replaces both run bodies,
 * so each test chooses which path Run takes. TRecordingInteraction collects the messages that
 * would have been shown to the user. The AppTest fixture registers the database classes before
 * each test and frees any leftover singleton afterwards, so each test starts with no instance.
 */
#include "TestSupport.h"
#include "app/UDBClassInit.h"
#include "app/UDBConvertApp.h"
#include "app/UTessaline.h"
#include "base/UAppGlobals.h"
#include "base/UException.h"
#include "base/UFolders.h"
#include "log/UExceptionStat.h"
#include "log/UInteraction.h"
#include "log/ULog.h"
#include "session/USessionManager.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace tessaline;

namespace {

//! The product chain with the run mode and the window run chosen by the test.
class TTestTransfer : public TDBTransfer {
public:
    // The constructor is private, so Create is the only way to build one. Initialize is called
    // after construction completes, so any virtual call it makes reaches these overrides.
    static TTestTransfer *Create(bool cmdLine) {
        auto *app = new TTestTransfer(cmdLine);
        app->Initialize();
        return app;
    }
    bool IsCmdLineMode() const override { return m_cmdLine; }
    // Logs one line below error level and one at error level, then records whether the exception
    // statistics counted the error while the window was running.
    void RunWindow() override {
        TLog::Global().Debug(QStringLiteral("window debug line"));
        TLog::Global().Error(QStringLiteral("window error line"));
        errorsSeenInWindow = TExceptionStat::HasErrors();
    }
    // Throws on purpose so a test can see that Run catches the escaped exception and logs it,
    // instead of letting it propagate.
    bool RunCmdLine() override { throw Exception(QStringLiteral("escaped from the command line")); }
    bool errorsSeenInWindow = false;

private:
    explicit TTestTransfer(bool cmdLine) : m_cmdLine(cmdLine) {}
    bool m_cmdLine;
};

//! Records what the core would have shown.
class TRecordingInteraction : public TInteraction {
public:
    void ReportException(const QString &message) override { reports.append(message); }
    QStringList reports;
};

class AppTest : public ::testing::Test {
protected:
    void SetUp() override { InitDBClasses(); }
    // Frees the singleton even when a test fails before calling Run, so the next test's Instance
    // call builds a fresh one.
    void TearDown() override { TApp::FreeInstance(); }
};

} // namespace

TEST(AppName, IsFileNameWithFirstLowerCaseExeRemoved) {
    const struct {
        const char *path;
        const char *name;
    } cases[] = {
        {"/opt/tessaline/Tessaline.exe", "Tessaline"},
        {"C:/Program Files/Tessaline/TESSALINE.EXE", "TESSALINE.EXE"},
        {"/usr/bin/tessaline", "tessaline"},
        {"/x/a.exe.exe", "a.exe"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AppNameFromPath(QString::fromUtf8(c.path)), QString::fromUtf8(c.name)) << c.path;
}

TEST_F(AppTest, TypedAccessorsThrowWithoutSingleton) {
    const struct {
        std::function<void()> call;
        const char *message;
    } cases[] = {
        {[] { TApp::Instance(); }, "TApp not create."},
        {[] { TConvertApp::Instance(); }, "TConvertApp not create."},
        {[] { TDBConvertApp::Instance(); }, "TDBConvertApp not create."},
    };
    // Each accessor must throw Exception with its own message while no singleton exists.
    // ADD_FAILURE catches an accessor that returns instead of throwing.
    for (const auto &c : cases) {
        try {
            c.call();
            ADD_FAILURE() << "no exception for " << c.message;
        } catch (const Exception &e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.message));
        }
    }
}

TEST_F(AppTest, SingletonPublishesItsObjectsAndRunFreesIt) {
    // The first Instance call creates the singleton. Later calls, including the base-class
    // TConvertApp::Instance, return that same object.
    TTessaline *app = TTessaline::Instance();
    EXPECT_EQ(TTessaline::Instance(), app);
    EXPECT_EQ(TConvertApp::Instance(), app);
    EXPECT_EQ(app->SourceDBType(), QStringLiteral("MsSql"));
    EXPECT_EQ(app->DestDBType(), QStringLiteral("Oracle"));
    EXPECT_TRUE(app->UseStandardDateTimeText());

    // AppGlobals mirrors the app's factories and session manager. The destination factory must be
    // a separate object from the source factory.
    const TAppGlobals &globals = AppGlobals();
    EXPECT_EQ(globals.SourceDBObjectFactory, app->SourceDBObjectFactory());
    ASSERT_NE(globals.DestDBObjectFactory, nullptr);
    EXPECT_NE(globals.DestDBObjectFactory, globals.SourceDBObjectFactory);
    EXPECT_NE(globals.SourceConvertObjectFactory, nullptr);
    EXPECT_NE(globals.DestConvertObjectFactory, nullptr);
    EXPECT_EQ(globals.SessionObjectFactory, app->SessionObjectFactory());
    EXPECT_TRUE(globals.UseStandardDateTimeText);
    ASSERT_NE(app->SessionManager(), nullptr);
    EXPECT_EQ(app->SessionManager()->BatchFileCreator(), app->LogonBatchFileCreator());
    EXPECT_EQ(globals.SessionManager, app->SessionManager());

    // Not connected: no database block in the information texts.
    EXPECT_TRUE(app->GetSourceDBInfo().isEmpty());
    EXPECT_TRUE(app->GetDestDBInfo().isEmpty());
    // With no connection, the system info has exactly three CRLF-separated lines. Only the second
    // and third are checked here.
    QString info;
    app->GetSystemInfo(info);
    const QStringList lines = info.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("System Language: ")));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("System Decimal Separator: ")));

    // Constructing a second TTessaline while the singleton exists is refused with TAbort.
    EXPECT_THROW(TTessaline(), TAbort) << "a second construction is refused";

    // Run frees the singleton when it finishes. Afterwards Instance throws and the published
    // factories and session manager go back to null.
    app->Run();
    EXPECT_FALSE(TApp::HasInstance());
    EXPECT_THROW(TApp::Instance(), Exception);
    EXPECT_EQ(AppGlobals().SourceDBObjectFactory, nullptr);
    EXPECT_EQ(AppGlobals().SessionObjectFactory, nullptr);
    EXPECT_EQ(AppGlobals().SessionManager, nullptr);
}

TEST_F(AppTest, CommandLineRunLogsEscapedExceptionAtDebugLevel) {
    // Clear drops lines left by earlier tests, so the contains checks see only this run. The
    // exception thrown by RunCmdLine must appear as a debug line ending in CRLF, and the instance
    // must still be freed.
    TMemoryLogAppender &debugLog = TLog::InstallDebugMemoryLog();
    debugLog.Clear();
    TTestTransfer::Create(true)->Run();
    EXPECT_TRUE(debugLog.GetText().contains(QStringLiteral("[debug]\tStart ")));
    EXPECT_TRUE(debugLog.GetText().contains(QStringLiteral("[debug]\tescaped from the command line\r\n")));
    EXPECT_FALSE(TApp::HasInstance());
}

TEST_F(AppTest, WindowRunLogsErrorsToExceptionLogOnly) {
    TTestTransfer *app = TTestTransfer::Create(false);
    // The log name depends on AppName. Removing the file first ensures the text read back was
    // written by this run alone.
    const QString exceptionLog = GetExceptionLogFile(app->AppName());
    QFile::remove(exceptionLog);
    app->Run();

    const QString text = QString::fromLocal8Bit(test::ReadBytes(exceptionLog));
    EXPECT_TRUE(text.contains(QStringLiteral("] [error]\twindow error line\r\n"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("window debug line")));
    EXPECT_FALSE(TExceptionStat::HasErrors()) << "statistics exist only while the window runs";
}

TEST_F(AppTest, ExceptionHandlerReportsInWindowModeAndClearsStatistics) {
    TRecordingInteraction interaction;
    SetInteraction(&interaction);
    // ReportIfErrors reports only when an error was counted, and then clears the count. That is
    // why the second call adds nothing.
    TExceptionStat::Init();
    TLog::Global().Error(QStringLiteral("first fault"));
    EXPECT_TRUE(TExceptionStat::HasErrors());
    TExceptionStat::ReportIfErrors(QStringLiteral("Convert Has Exception."));
    EXPECT_EQ(interaction.reports, QStringList{QStringLiteral("Convert Has Exception.")});
    EXPECT_FALSE(TExceptionStat::HasErrors());
    TExceptionStat::ReportIfErrors(QStringLiteral("nothing to report"));
    EXPECT_EQ(interaction.reports.size(), 1);

    // Instance creates a TTessaline here, which is not in window mode, so its handler must not
    // reach the interaction. TearDown frees that instance.
    TTessaline::Instance()->HandleException(QStringLiteral("not in window mode"));
    EXPECT_EQ(interaction.reports.size(), 1) << "the command-line handler only logs";
    EXPECT_FALSE(TExceptionStat::HasErrors());
    // The interaction is a local object, so it is unregistered before the test ends, and the
    // statistics are shut down.
    TExceptionStat::Done();
    SetInteraction(nullptr);
}
