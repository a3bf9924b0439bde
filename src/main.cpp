#include "app/UCmdLineHelp.h"
#include "app/UCmdLineProcessor.h"
#include "app/UConvertApp.h"
#include "app/UDBClassInit.h"
#include "app/UTessaline.h"
#include "app/UVersion.h"
#include "base/UCmdLineArgs.h"
#include "base/USysInfo.h"
#include "log/ULog.h"
#ifdef TESSALINE_WITH_GUI
#include "workspace/USupportServices.h"
#include "workspace/UWindowMode.h"
#include "workspace/UWindowStart.h"
#endif

#include <cstdio>
#include <memory>

#include <QCoreApplication>
#include <QStringList>

using namespace tessaline;

int main(int argc, char *argv[]) {
    // Asked before anything starts: no window, no log, no display needed.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const TCmdLineInfo info = CmdLineInfoAsked(arguments);
    if (info != TCmdLineInfo::None) {
        const QString text = info == TCmdLineInfo::Help ? CmdLineHelpText() : CmdLineVersionText();
        std::fputs(text.toLocal8Bit().constData(), stdout);
        return 0;
    }
    std::unique_ptr<QCoreApplication> application;
#ifdef TESSALINE_WITH_GUI
    if (!TApp::IsCmdLineArgs(argc)) {
        application = CreateWindowApplication(argc, argv);
        // The reason is on standard error already.
        if (!application)
            return ExitCannotRun;
        InstallWindowMode();
        SetProgramBuild(ProgramVersion(), BuildCommit());
    }
#endif
    if (!application) {
        application = std::make_unique<QCoreApplication>(argc, argv);
        // A command-line run writes nothing to the screen: Qt's own warnings go to the debug log.
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &message) {
            TLog::Global().Debug(message);
        });
    }
    // After the application object, which takes the locale from the environment.
    UseProgramLocale();
    QCoreApplication::setApplicationName(QStringLiteral("Tessaline"));
    QCoreApplication::setOrganizationName(QStringLiteral("Corvane"));

    TLog::InstallDebugMemoryLog();
    InitDBClasses();
    if (TApp::IsCmdLineArgs(argc)) {
        // Checked before the log opens: a run that cannot start leaves nothing behind but this line.
        const QString fault = TTessaline::CmdLineFault(TCmdLineArgs(arguments));
        if (!fault.isEmpty()) {
            ReportToStandardError(fault);
            return ExitCannotRun;
        }
    }
    try {
        TTessaline::Instance()->Run();
    } catch (const TAbort &) {
        // The start-up failure was reported already; a command-line run could not start.
        if (TApp::IsCmdLineArgs(argc))
            TApp::SetExitCode(ExitCannotRun);
    }
    // 0, or for a command-line run 1 when an item failed and 2 when the run could not run its job.
    return TApp::ExitCode();
}
