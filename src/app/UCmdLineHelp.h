#pragma once

#include <QString>
#include <QStringList>

namespace tessaline {

//! What "--help" and "--version" print; both leave the program before anything else starts, so they
//! open no window, log nothing and need no display.
enum class TCmdLineInfo { None, Help, Version };

//! Help or Version when the arguments are exactly one of "--help", "-h" or "--version".
TCmdLineInfo CmdLineInfoAsked(const QStringList &arguments);

//! The short usage text: jobs, logon keys of each kind, the log, the exit code, the documentation.
QString CmdLineHelpText();
//! "Tessaline " + version + " (commit " + commit + ")".
QString CmdLineVersionText();

} // namespace tessaline
