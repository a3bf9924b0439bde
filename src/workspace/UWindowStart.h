#pragma once

#include <memory>

#include <QString>

class QApplication;

namespace tessaline {

//! Why the window cannot open here, as one line for standard error: a desktop platform is to be used
//! (none named, or xcb or wayland) and no display is set. Empty when the window can try.
QString WindowDisplayFault(const QString &platform, const QString &display, const QString &waylandDisplay);

//! The window mode's application object. Without a display, or when the platform refuses to start,
//! it writes one line on standard error instead of Qt's platform-plugin report: null in the first
//! case, and in the second the process ends with the exit code of a run that cannot start.
std::unique_ptr<QApplication> CreateWindowApplication(int &argc, char **argv);

} // namespace tessaline
