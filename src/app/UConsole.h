#pragma once

#include <QString>

namespace tessaline {

//! Runs a command line through the platform's command interpreter ("/bin/sh -c", on Windows
//! "cmd.exe /C") in the folder (the current one when empty), with no input and standard output and
//! standard error merged; returns everything it wrote, read in the system encoding. Empty when the
//! command cannot be started. The command text is run as it is: never build it from outside input.
QString RunConsoleCommand(const QString &command, const QString &folder);

//! True when a TCP port of this machine is taken by a listener: binding 127.0.0.1 at that port
//! fails because the address is in use.
bool IsPortListening(int port);

} // namespace tessaline
