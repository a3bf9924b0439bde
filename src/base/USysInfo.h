#pragma once

#include <QString>

namespace tessaline {

//! The operating system's name and version, its kernel and its processor architecture.
QString GetOSName();
//! True when the processor architecture the system runs on is a 64-bit one.
bool Is64BitOS();
//! "x64" or "x86".
QString GetOSArchText();

//! The program's own version (the application version) when asked for the program file itself;
//! "x.x.x.x" for any other file and when the program carries no version.
QString GetFileVersionString(const QString &fileName);
//! The program's version followed by " (x64)" or " (x86)" after the program's own word size.
QString GetProgramVersionText();

//! The display name of the system's default language, such as "English (United States)".
QString GetSystemLanguageName();
//! The decimal separator of the user's locale.
QString GetDecimalSeparator();

//! Sets the process's locale: C for numbers, dates, collation and messages, so that a session reads
//! and writes its texts alike whatever the environment says (QLocale() is the C locale too); a
//! UTF-8 character set, the environment's when it is one and C.UTF-8 otherwise, so that the ODBC
//! driver manager's conversions keep non-ASCII text. Call once the application object exists: Qt
//! takes every category from the environment when it starts.
void UseProgramLocale();

//! The process environment variable, at most 255 characters; empty when missing.
QString GetEnvVar(const QString &name);

} // namespace tessaline
