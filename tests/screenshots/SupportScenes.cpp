// Scenes of the window side of the core's hooks and of the Help menu's support services.

#include "ScreenshotScenes.h"
#include "log/ULog.h"
#include "log/ULogAppender.h"
#include "workspace/UAboutForm.h"
#include "workspace/UExceptionReportForm.h"
#include "workspace/UHelpForm.h"
#include "workspace/ULogForm.h"
#include "workspace/UWindowInteraction.h"

#include <QInputDialog>
#include <QMessageBox>

using namespace tessaline;
using namespace tessaline::screenshots;

namespace {

// A window run's first lines, as the debug memory log holds them.
void LogSampleRun() {
    // The flag stops the lines from being logged twice when both the error-report and log-window
    // scenes run in one program.
    static bool logged = false;
    if (logged)
        return;
    logged = true;
    TLog::Global().Debug(QStringLiteral("Start tessaline"));
    TLog::Global().Debug(QStringLiteral("TGridDataConverter.StartConvert DataWriter.BeforeWork"));
    TLog::Global().Debug(QStringLiteral("SourceOptions.PrepareConvert"));
    // Forty progress lines, numbered 1000 to 40000 in steps of 1000, give the log window enough
    // text to scroll.
    for (int row = 1; row <= 40; ++row)
        TLog::Global().Debug(
            QStringLiteral("TGridDataConverter.ConvertRow %1 DataWriter.Write").arg(row * 1000));
    // The run ends on an error line that carries the same text as the error-box scene.
    TLog::Global().Error(
        QStringLiteral("Can not via ini login database shop. At SSH connect: Connection refused"));
}

// Takes the box out of its own unique_ptr and wraps it again as a QWidget pointer, so every box
// scene returns the same type for the factory to turn into a shared_ptr.
template <class Box> std::unique_ptr<QWidget> AsWindow(std::unique_ptr<Box> box) {
    return std::unique_ptr<QWidget>(box.release());
}

const bool messageBox = RegisterScreenshotScene(QStringLiteral("message-box"), [] {
    return AsWindow(NewMessageBox(TMessageKind::Message, QStringLiteral("Session file saved."), nullptr));
});

const bool errorBox = RegisterScreenshotScene(QStringLiteral("error-box"), [] {
    return AsWindow(NewMessageBox(TMessageKind::Error,
                                  QStringLiteral("Can not via ini login database shop. At SSH connect: "
                                                 "Connection refused"),
                                  nullptr));
});

const bool confirmBox = RegisterScreenshotScene(QStringLiteral("confirm-box"), [] {
    return AsWindow(NewMessageBox(TMessageKind::Confirm,
                                  QStringLiteral("The SSH server's host key is unknown:\nSHA256:"
                                                 "nThbg6kXUpJWGl7E1IGOCspRomTxdCARLviKw6E5SY8 (256 bits)\n"
                                                 "Trust it and connect?"),
                                  nullptr));
});

const bool inputBox = RegisterScreenshotScene(QStringLiteral("input-box"), [] {
    return AsWindow(NewInputBox(QStringLiteral("Rename Tab Name"), QStringLiteral("New name:"),
                                QStringLiteral("Source SQL Server: Query"), nullptr));
});

const bool errorReport = RegisterScreenshotScene(QStringLiteral("error-report"), [] {
    // The sample lines are logged first, so the log already holds them when the report form is
    // built.
    LogSampleRun();
    return std::make_unique<TExceptionReportForm>(
        QStringLiteral("TUniDBReader.GotoIndex, param index: 12\r\nList index out of bounds (12)"));
});

// Forms are returned as unique_ptr, which the factory's std::function converts to
// shared_ptr<QWidget>.
const bool aboutBox =
    RegisterScreenshotScene(QStringLiteral("about-box"), [] { return std::make_unique<TAboutForm>(); });

const bool helpContent =
    RegisterScreenshotScene(QStringLiteral("help-content"), [] { return std::make_unique<THelpForm>(); });

const bool helpPageWithTable = RegisterScreenshotScene(QStringLiteral("help-config-ini"), [] {
    auto window = std::make_unique<THelpForm>();
    window->ShowPage(QStringLiteral("config-ini.md"));
    return window;
});

const bool logWindow = RegisterScreenshotScene(QStringLiteral("log-window"), [] {
    LogSampleRun();
    const TMemoryLogAppender *log = TLog::DebugMemoryLog();
    // DebugMemoryLog may return null, and in that case the window gets empty text.
    return std::make_unique<TLogForm>(log ? log->GetText() : QString());
});

} // namespace
