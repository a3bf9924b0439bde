/*
 * Runs the application: Run picks command-line mode when the process has arguments, otherwise
 * window mode with an error-level file log and exception statistics set up around RunWindow, and
 * it ends by freeing the singleton. The instance pointer and the exit code are statics, so
 * ExitCode stays readable after the object is deleted; FreeInstance calls the virtual Shutdown
 * before delete, so derived classes still answer it.
 */
#include "app/UApp.h"

#include "base/UException.h"
#include "base/UFolders.h"
#include "base/USysInfo.h"
#include "log/UExceptionStat.h"
#include "log/ULog.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace tessaline {

TApp *TApp::s_instance = nullptr;
int TApp::s_exitCode = 0;

QString AppNameFromPath(const QString &programPath) {
    QString name = QFileInfo(programPath).fileName();
    // The first ".exe" anywhere in the name is cut, so "a.exe.bak" gives "a.bak".
    const qsizetype exe = name.indexOf(QStringLiteral(".exe"));
    if (exe >= 0)
        name.remove(exe, 4);
    return name;
}

TApp::TApp() : m_appName(AppNameFromPath(QCoreApplication::applicationFilePath())) {}

TApp::~TApp() = default;

bool TApp::IsCmdLineMode() const {
    // The argument list counts the program path, so a size above one means at least one real
    // argument.
    return IsCmdLineArgs(static_cast<int>(QCoreApplication::arguments().size()));
}

TApp *TApp::Instance() {
    if (!s_instance)
        throw Exception(QStringLiteral("TApp not create."));
    return s_instance;
}

void TApp::Run() {
    TLog::Global().Debug(QStringLiteral("Start ") + m_appName);
    if (IsCmdLineMode()) {
        // A std::exception escaping the command-line run is logged at debug level and becomes exit
        // code 2.
        try {
            RunCmdLine();
        } catch (const std::exception &e) {
            TLog::Global().Debug(ExceptionMessage(e));
            SetExitCode(2);
        }
    } else {
        m_guiMode = true;
        SetGUIMode(true);
        SetUpWindowLogs();
        RunWindow();
        TearDownWindowLogs();
    }
    // This deletes the object itself, so nothing may use its members afterwards.
    FreeInstance();
}

bool TApp::RunCmdLine() {
    return false;
}

void TApp::GetSystemInfo(QString &text) const {
    text = GetOSName() + QStringLiteral("\r\nSystem Language: ") + GetSystemLanguageName() +
           QStringLiteral("\r\nSystem Decimal Separator: ") + GetDecimalSeparator();
}

void TApp::HandleException(const QString &message) {
    TLog::Global().Error(message);
    if (m_guiMode)
        TExceptionStat::ReportException(message);
    TExceptionStat::Clear();
}

void TApp::FreeInstance() {
    TApp *instance = s_instance;
    if (!instance)
        return;
    instance->Shutdown();
    delete instance;
    s_instance = nullptr;
    SetGUIMode(false);
}

void TApp::SetUpWindowLogs() {
    m_windowLog = std::make_unique<TFileLogAppender>(GetExceptionLogFile(m_appName));
    m_windowLog->SetLevelError();
    TLog::Global().AddAppender(m_windowLog.get());
    TExceptionStat::Init();
}

void TApp::TearDownWindowLogs() {
    // The global log holds the raw pointer, so the appender is removed from it before being
    // destroyed.
    TLog::Global().RemoveAppender(m_windowLog.get());
    m_windowLog.reset();
    TExceptionStat::Done();
}

} // namespace tessaline
