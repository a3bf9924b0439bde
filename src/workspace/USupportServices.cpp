#include "workspace/USupportServices.h"

#include "base/UConfigIni.h"
#include "base/UFolders.h"
#include "base/USysInfo.h"
#include "log/UInteraction.h"
#include "log/ULog.h"
#include "log/ULogAppender.h"
#include "workspace/UAboutForm.h"
#include "workspace/UHelpForm.h"
#include "workspace/ULogForm.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QUrlQuery>

namespace tessaline {

namespace {

const QString AppSection = QStringLiteral("App");

QString &StoredCommit() {
    static QString commit;
    return commit;
}

} // namespace

void SetProgramBuild(const QString &version, const QString &commit) {
    // The application's version is what the system information reports for the program file.
    QCoreApplication::setApplicationVersion(version);
    StoredCommit() = commit;
}

QString ProgramBuildVersion() {
    return GetProgramVersionText();
}

QString ProgramBuildCommit() {
    return StoredCommit().isEmpty() ? QStringLiteral("unknown") : StoredCommit();
}

void ShowHelpContent(QWidget *parent, const QString &page) {
    // One help window, kept beside the work and raised again on the next request.
    static QPointer<THelpForm> window;
    if (!window) {
        window = new THelpForm(parent);
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    if (!page.isEmpty())
        window->ShowPage(page);
    window->show();
    window->raise();
    window->activateWindow();
}

void ShowLogWindow(QWidget *parent) {
    const TMemoryLogAppender *log = TLog::DebugMemoryLog();
    TLogForm form(log ? log->GetText() : QString(), parent);
    form.exec();
}

void OpenFileWithDesktop(const QString &fileName) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(fileName));
}

void OpenExceptionFile() {
    const QString fileName = GetExceptionLogFile(QStringLiteral("Tessaline"));
    if (!QFileInfo::exists(fileName)) {
        Interaction().ShowMessage(
            QObject::tr("No exception has been logged: %1 does not exist.").arg(fileName));
        return;
    }
    OpenFileWithDesktop(fileName);
}

// The address in config.ini is text from outside: only a web page may be handed to the desktop, never
// a file, a script or another program's scheme.
QUrl HomepageUrl() {
    const QUrl url(ReadConfigString(AppSection, QStringLiteral("Homepage"), QString()).trimmed(),
                   QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || (url.scheme() != u"http" && url.scheme() != u"https"))
        return QUrl();
    return url;
}

bool HasHomepage() {
    return !HomepageUrl().isEmpty();
}

void OpenHomepage() {
    const QUrl url = HomepageUrl();
    if (!url.isEmpty())
        QDesktopServices::openUrl(url);
}

// A bare address only: anything that a mail link could read as more (headers, a body, attachments,
// a second recipient) makes the setting unusable.
QString SupportEmail() {
    static const QRegularExpression address(
        QStringLiteral("^[A-Za-z0-9._%+-]+@[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?"
                       "(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?)+$"));
    const QString value = ReadConfigString(AppSection, QStringLiteral("SupportEmail"), QString()).trimmed();
    return address.match(value).hasMatch() ? value : QString();
}

bool HasSupportEmail() {
    return !SupportEmail().isEmpty();
}

void OpenSupportEmail() {
    const QString address = SupportEmail();
    if (address.isEmpty())
        return;
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(address);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), QStringLiteral("Tessaline ") + ProgramBuildVersion() +
                                                      QStringLiteral(", commit ") + ProgramBuildCommit());
    url.setQuery(query);
    QDesktopServices::openUrl(url);
}

bool HasCheckUpdate() {
    return false;
}

void ShowAboutBox(QWidget *parent) {
    TAboutForm form(parent);
    form.exec();
}

} // namespace tessaline
