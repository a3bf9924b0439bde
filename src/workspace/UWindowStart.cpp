/*
 * Decides, before the application object exists, whether a window can open, and reduces Qt's
 * platform failure to one readable line. CreateWindowApplication checks the platform and display
 * variables through WindowDisplayFault. It then installs a temporary message handler only while
 * the application is being constructed, which is when an unreachable window system raises a fatal
 * message. The previous handler is put back once the object exists.
 */
#include "workspace/UWindowStart.h"

#include "app/UCmdLineProcessor.h"
#include "workspace/UWindowMode.h"

#include <cstdlib>

#include <QApplication>

namespace tessaline {

namespace {

QString NoDisplayMessage(const QString &reason) {
    return QStringLiteral("the main window needs a display (") + reason +
           QStringLiteral(
               "); to run without a window, give key=value arguments (tessaline --help lists them)");
}

// Holds the handler that was in place before construction, so the temporary handler can forward to
// it and restore it afterwards.
QtMessageHandler PreviousHandler = nullptr;

QString EnvironmentText(const char *name) {
    return QString::fromLocal8Bit(qgetenv(name));
}

} // namespace

QString WindowDisplayFault(const QString &platform, const QString &display, const QString &waylandDisplay) {
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    return QString();
#else
    // A platform list is tried in order: one entry that needs no display is enough.
    const QStringList platforms = platform.split(u';', Qt::SkipEmptyParts);
    // An empty platform list accepts either display variable.
    bool wantsX = platforms.isEmpty();
    bool wantsWayland = platforms.isEmpty();
    // Any entry other than xcb or wayland, such as offscreen, ends the check at once with no
    // fault.
    for (const QString &entry : platforms) {
        // Only the name before the first colon counts: "wayland-egl:opt" gives "wayland-egl",
        // which starts with "wayland".
        const QString name = entry.section(u':', 0, 0).trimmed();
        if (name == QLatin1String("xcb"))
            wantsX = true;
        else if (name.startsWith(QLatin1String("wayland")))
            wantsWayland = true;
        else
            return QString();
    }
    if ((wantsX && !display.isEmpty()) || (wantsWayland && !waylandDisplay.isEmpty()))
        return QString();
    return NoDisplayMessage(QStringLiteral("DISPLAY and WAYLAND_DISPLAY are not set"));
#endif
}

std::unique_ptr<QApplication> CreateWindowApplication(int &argc, char **argv) {
    const QString fault = WindowDisplayFault(EnvironmentText("QT_QPA_PLATFORM"), EnvironmentText("DISPLAY"),
                                             EnvironmentText("WAYLAND_DISPLAY"));
    if (!fault.isEmpty()) {
        ReportToStandardError(fault);
        return nullptr;
    }
    // A display that is set but cannot be reached makes Qt report its platform plugins and abort;
    // its own lines are held back and the one line above is written instead.
    PreviousHandler = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context,
                                                const QString &message) {
        if (type == QtFatalMsg) {
            ReportToStandardError(NoDisplayMessage(QStringLiteral("the window system cannot be reached")));
            // _Exit ends the process at once, without exit handlers or static destructors.
            std::_Exit(ExitCannotRun);
        }
        // Messages in the qt.qpa categories are dropped; every other message goes to the previous
        // handler, if there is one.
        const bool platformReport = context.category && qstrncmp(context.category, "qt.qpa", 6) == 0;
        if (!platformReport && PreviousHandler)
            PreviousHandler(type, context, message);
    });
    auto application = std::make_unique<TWindowApplication>(argc, argv);
    qInstallMessageHandler(PreviousHandler);
    return application;
}

} // namespace tessaline
