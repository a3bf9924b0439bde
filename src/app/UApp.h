#pragma once

#include "base/URunMode.h"

#include <memory>

#include <QString>

namespace tessaline {

class TFileLogAppender;

//! The program file's name without folder, with the first ".exe" removed (case-sensitive).
QString AppNameFromPath(const QString &programPath);

//! The root of the application object chain: the run-mode choice, start-up logging, the window-mode
//! logs, the application-wide exception handler and the system information text. There is one
//! instance per process; it lives on the main thread.
class TApp {
public:
    TApp();
    TApp(const TApp &) = delete;
    TApp &operator=(const TApp &) = delete;
    virtual ~TApp();

    //! True when the process has at least one command-line argument.
    virtual bool IsCmdLineMode() const;
    //! The singleton; throws "TApp not create." when there is none.
    static TApp *Instance();
    //! Runs the mode the arguments choose, then frees the singleton: the object is gone afterwards.
    virtual void Run();
    virtual bool RunCmdLine();
    virtual void RunWindow() = 0;
    //! The operating system, the system language and the decimal separator, one per line.
    virtual void GetSystemInfo(QString &text) const;

    const QString &AppName() const { return m_appName; }
    bool GUIMode() const { return m_guiMode; }

    //! The application-wide exception handler: logs the message as an error; in window mode it
    //! shows the exception report, then clears the exception statistics.
    void HandleException(const QString &message);

    //! Frees the singleton (what Run does at its end); does nothing when there is none.
    static void FreeInstance();
    static bool HasInstance() { return s_instance != nullptr; }

    //! True when the arguments select the command-line mode.
    static bool IsCmdLineArgs(int argc) { return argc > 1; }

    //! What the process returns: the command-line run's exit code, 0 for a window run. Kept beyond
    //! the object's life, since Run frees it.
    static int ExitCode() { return s_exitCode; }
    static void SetExitCode(int code) { s_exitCode = code; }

protected:
    //! Frees what the object owns in the order the system relies on; runs before the destructor,
    //! while every virtual operation still reaches the most derived class.
    virtual void Shutdown() {}

    static TApp *s_instance;
    static int s_exitCode;

private:
    void SetUpWindowLogs();
    void TearDownWindowLogs();

    QString m_appName;
    bool m_guiMode = false;
    std::unique_ptr<TFileLogAppender> m_windowLog;
};

} // namespace tessaline
