#include "app/UConvertApp.h"
#include "app/UDBClassInit.h"
#include "base/USysInfo.h"
#include "app/UTessaline.h"
#include "log/ULog.h"
#ifdef TESSALINE_WITH_GUI
#include "workspace/UWindowMode.h"
#endif

#include <memory>

#include <QCoreApplication>

using namespace tessaline;

int main(int argc, char *argv[]) {
    std::unique_ptr<QCoreApplication> application;
#ifdef TESSALINE_WITH_GUI
    if (!TApp::IsCmdLineArgs(argc)) {
        application = std::make_unique<TWindowApplication>(argc, argv);
        InstallWindowMode();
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
    try {
        TTessaline::Instance()->Run();
    } catch (const TAbort &) {
        // The start-up failure was reported already.
    }
    // The outcome of a run is in its logs; the exit code is always 0.
    return 0;
}
