#pragma once

#include <QString>
#include <QUrl>

class QWidget;

namespace tessaline {

// The support services of the Help menu. Each menu action calls one function; an item whose service
// is not available (HasHomepage, HasSupportEmail, HasCheckUpdate false) is hidden. Main thread only.

//! Records the program's version and build commit for the About box and the error report; the
//! program's entry point calls it, since those texts are compiled into the program alone.
void SetProgramBuild(const QString &version, const QString &commit);
//! "0.1.0 (x64)" (the program's word size) and the commit as set; "x.x.x.x" and "unknown" before.
QString ProgramBuildVersion();
QString ProgramBuildCommit();

//! "Content": the help window over the user documentation, at a page ("connecting.md") or at the
//! start page when empty.
void ShowHelpContent(QWidget *parent, const QString &page = QString());
//! "Show Log": the debug memory log in the read-only window "Log", modal.
void ShowLogWindow(QWidget *parent);
//! Opens the file with the program the desktop gives its type (a text editor for a script).
void OpenFileWithDesktop(const QString &fileName);
//! "Open Exception File": exception.log of the application data folder with the desktop's program;
//! a message says so when no exception was logged yet.
void OpenExceptionFile();
//! "Homepage": config.ini [App] "Homepage", an http or https address.
bool HasHomepage();
QUrl HomepageUrl();
void OpenHomepage();
//! "Support Email": config.ini [App] "SupportEmail", a plain mail address.
bool HasSupportEmail();
QString SupportEmail();
void OpenSupportEmail();
//! "Check Update": there is no update service, so the item stays hidden.
bool HasCheckUpdate();
//! "About": the About box, modal.
void ShowAboutBox(QWidget *parent);

} // namespace tessaline
