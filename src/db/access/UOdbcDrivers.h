#pragma once

#include <QList>
#include <QString>

namespace tessaline {

//! One ODBC library the program can reach: the driver manager or an installed driver.
struct TOdbcLibraryInfo {
    //! The driver's registered name; for the driver manager its library's file name.
    QString Name;
    //! The library file, a full path when it could be found, else as registered.
    QString Library;
    //! The version of the installed package that holds the library; empty when unknown.
    QString Version;
};

//! The library file of an installed driver, from the "Driver" attribute the driver manager lists for
//! it; a bare file name is looked up where the driver manager keeps its drivers. Empty when the
//! driver is not installed.
QString OdbcDriverLibrary(const QString &driverName);

//! The driver manager the program runs on. Its version falls back to the ODBC version it reports.
TOdbcLibraryInfo OdbcDriverManagerInfo();

//! Every installed driver, in the driver manager's order. Versions are looked up once per process.
QList<TOdbcLibraryInfo> InstalledOdbcDriverInfos();

} // namespace tessaline
