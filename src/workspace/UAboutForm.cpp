/*
 * Fills the About dialog once, in its constructor, from the build's version and commit, the
 * running Qt library and the ODBC lookups. Nothing is refreshed while the dialog stays open.
 */
#include "workspace/UAboutForm.h"

#include "db/access/UOdbcDrivers.h"
#include "ui_UAboutForm.h"
#include "workspace/USupportServices.h"

#include <QGuiApplication>
#include <QHeaderView>

namespace tessaline {

namespace {

// An empty version shows as the translated word "unknown".
QString VersionOrUnknown(const QString &version) {
    return version.isEmpty() ? QObject::tr("unknown") : version;
}

} // namespace

TAboutForm::TAboutForm(QWidget *parent) : QDialog(parent), ui(new Ui::TAboutForm) {
    ui->setupUi(this);
    ui->lblVersion->setText(ProgramBuildVersion());
    ui->lblCommit->setText(ProgramBuildCommit());
    ui->lblQt->setText(QString::fromLatin1(qVersion()));
    // Looking the drivers' packages up takes a moment the first time.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const TOdbcLibraryInfo manager = OdbcDriverManagerInfo();
    const QList<TOdbcLibraryInfo> drivers = InstalledOdbcDriverInfos();
    QGuiApplication::restoreOverrideCursor();
    // Without a manager name only its version is shown, for example just "unknown" when both name
    // and version are empty.
    ui->lblDriverManager->setText(manager.Name.isEmpty()
                                      ? VersionOrUnknown(manager.Version)
                                      : manager.Name + u' ' + VersionOrUnknown(manager.Version));
    for (const TOdbcLibraryInfo &driver : drivers)
        new QTreeWidgetItem(ui->lvDrivers, {driver.Name, VersionOrUnknown(driver.Version), driver.Library});
    // An empty driver list still gets one explanatory row instead of staying blank.
    if (drivers.isEmpty())
        new QTreeWidgetItem(ui->lvDrivers, {tr("(no ODBC driver is installed)")});
    ui->lvDrivers->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
}

// ui is owned by the dialog and deleted here.
TAboutForm::~TAboutForm() {
    delete ui;
}

} // namespace tessaline
