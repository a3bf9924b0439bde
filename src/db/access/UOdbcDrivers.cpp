/*
 * Finds the driver manager's library, each installed driver's library, and the versions of the
 * Debian packages that hold them. Drivers come from SQLDriversW, and each one's "Driver" attribute
 * is resolved beside the driver manager when it is a bare file name. PackageVersions asks
 * dpkg-query about all files at once, and the manager's version falls back to the ODBC version it
 * reports. OdbcLibraries builds the manager and driver lists once per process, while
 * OdbcDriverLibrary enumerates again on every call.
 */
#include "db/access/UOdbcDrivers.h"

#include "base/UStrUtils.h"
#include "db/access/UOdbc.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QProcess>

#ifdef Q_OS_UNIX
#include <dlfcn.h>
#endif

namespace tessaline {

namespace {

// A dpkg-query run that takes longer than this yields no versions instead of holding up the
// caller.
constexpr int PackageQueryTimeoutMs = 5000;

struct TOdbcDriverEntry {
    QString Name;
    QString Attributes;
};

// Walks the list from SQL_FETCH_FIRST, then SQL_FETCH_NEXT, until a call stops succeeding, as
// SQL_NO_DATA does after the last driver. Lengths are clamped to one less than the buffer because
// a truncated entry still reports its full length; the attribute text keeps its NUL separators for
// DriverAttribute.
QList<TOdbcDriverEntry> OdbcDriverEntries() {
    constexpr SQLSMALLINT NameSize = 512;
    constexpr SQLSMALLINT AttributesSize = 8192;
    SQLWCHAR name[NameSize];
    SQLWCHAR attributes[AttributesSize];
    SQLSMALLINT nameLength = 0;
    SQLSMALLINT attributesLength = 0;
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    QList<TOdbcDriverEntry> entries;
    while (SQL_SUCCEEDED(SQLDriversW(OdbcEnvironment(), direction, name, NameSize, &nameLength, attributes,
                                     AttributesSize, &attributesLength))) {
        direction = SQL_FETCH_NEXT;
        entries.append({FromSqlWChar(name, qMin<qsizetype>(nameLength, NameSize - 1)),
                        FromSqlWChar(attributes, qMin<qsizetype>(attributesLength, AttributesSize - 1))});
    }
    return entries;
}

// The driver manager's own library file; empty where the platform cannot say.
QString DriverManagerLibrary() {
#ifdef Q_OS_UNIX
    Dl_info info{};
    // dladdr on the address of SQLDriversW names the shared object that defines that function,
    // which is the driver manager this process uses; the canonical folder is used when it
    // resolves, else the absolute path as loaded.
    if (dladdr(reinterpret_cast<void *>(&SQLDriversW), &info) && info.dli_fname) {
        // The folder as it really is, not as the loader found it (/lib may lead to /usr/lib).
        const QFileInfo library(QString::fromLocal8Bit(info.dli_fname));
        const QString folder = QFileInfo(library.absolutePath()).canonicalFilePath();
        return folder.isEmpty() ? library.absoluteFilePath() : QDir(folder).filePath(library.fileName());
    }
#endif
    return QString();
}

// Attributes are "key=value" pairs, each ended by NUL.
QString DriverAttribute(const QString &attributes, const QString &key) {
    // Keys compare without case and both sides are trimmed: "Driver=libdrv.so\0Setup=libdrvS.so\0"
    // with key "driver" gives "libdrv.so". A missing key gives an empty string.
    for (const QString &pair : attributes.split(QChar(0), Qt::SkipEmptyParts)) {
        if (TextBefore(pair, QStringLiteral("=")).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return TextAfter(pair, QStringLiteral("=")).trimmed();
    }
    return QString();
}

// Drivers registered by a bare file name live in the driver manager's "odbc" folder on Debian, or
// beside the driver manager.
QString ResolveDriverLibrary(const QString &library) {
    if (library.isEmpty() || QFileInfo(library).isAbsolute())
        return library;
    const QString managerFolder = QFileInfo(DriverManagerLibrary()).absolutePath();
    if (!DriverManagerLibrary().isEmpty()) {
        // The "odbc" subfolder is tried first, so a file present in both folders resolves there; a
        // name found in neither is returned as registered.
        for (const QString &folder : {managerFolder + QStringLiteral("/odbc"), managerFolder}) {
            const QFileInfo candidate(QDir(folder).filePath(library));
            if (candidate.exists())
                return candidate.absoluteFilePath();
        }
    }
    return library;
}

QString RunPackageQuery(const QStringList &arguments) {
    QProcess process;
    process.start(QStringLiteral("dpkg-query"), arguments);
    // A dpkg-query that cannot start or does not finish in time yields an empty text; the process
    // is killed and reaped so it does not outlive the call.
    if (!process.waitForFinished(PackageQueryTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        return QString();
    }
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// The version of the package that installed each file, by the file's canonical path, asked of the
// package manager in two calls whatever the number of files. Files of no package are left out.
QHash<QString, QString> PackageVersions(const QStringList &files) {
    QHash<QString, QString> packageOfFile;
    QStringList canonical;
    for (const QString &file : files) {
        // Files that do not exist have no canonical path and are dropped, so they get no version.
        const QString path = QFileInfo(file).canonicalFilePath();
        if (!path.isEmpty())
            canonical.append(path);
    }
    QHash<QString, QString> versions;
    if (canonical.isEmpty())
        return versions;
    canonical.removeDuplicates();
    // Lines read "package:arch: /path" (several packages are separated by ", ").
    for (const QString &line : RunPackageQuery(QStringList{QStringLiteral("-S")} + canonical).split(u'\n')) {
        // Example: "libodbc2:amd64: /usr/lib/x86_64-linux-gnu/libodbc.so.2" splits at ": /"; the
        // first package before any comma, cut at its ":", gives "libodbc2", and the text from the
        // slash on is the path.
        const qsizetype separator = line.indexOf(QStringLiteral(": /"));
        if (separator < 0)
            continue;
        const QString package = TextBefore(line.left(separator).section(u',', 0, 0), QStringLiteral(":"));
        packageOfFile.insert(line.mid(separator + 2).trimmed(), package.trimmed());
    }
    QStringList packages = packageOfFile.values();
    packages.removeDuplicates();
    if (packages.isEmpty())
        return versions;
    QHash<QString, QString> versionOfPackage;
    // The format asks for one "package<TAB>version" line per package; lines without exactly two
    // fields are skipped.
    const QString listing = RunPackageQuery(
        QStringList{QStringLiteral("-W"), QStringLiteral("-f=${Package}\\t${Version}\\n")} + packages);
    for (const QString &line : listing.split(u'\n')) {
        const QStringList fields = line.split(u'\t');
        if (fields.size() == 2)
            versionOfPackage.insert(fields[0], fields[1].trimmed());
    }
    // Results are keyed by the file names as passed in, not their canonical paths, so callers look
    // up with their own strings.
    for (const QString &file : files) {
        const QString version =
            versionOfPackage.value(packageOfFile.value(QFileInfo(file).canonicalFilePath()));
        if (!version.isEmpty())
            versions.insert(file, version);
    }
    return versions;
}

// A connection handle that was never connected is enough here, because the driver manager answers
// SQL_DM_VER itself. The size and the returned length are in bytes, hence the division; the clamp
// to 63 keeps the text inside the 64-unit buffer.
QString DriverManagerOdbcVersion() {
    TOdbcHandle connection;
    try {
        connection.Allocate(SQL_HANDLE_DBC, OdbcEnvironment());
    } catch (const std::exception &) {
        return QString();
    }
    SQLWCHAR text[64];
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLGetInfoW(connection.Get(), SQL_DM_VER, text, sizeof(text), &length)))
        return QString();
    return FromSqlWChar(text, qMin<qsizetype>(length / qsizetype(sizeof(SQLWCHAR)), 63));
}

struct TOdbcLibraries {
    TOdbcLibraryInfo Manager;
    QList<TOdbcLibraryInfo> Drivers;
};

const TOdbcLibraries &OdbcLibraries() {
    // A function-local static is initialised once, on the first call, and C++ makes concurrent
    // first calls wait for that one initialisation. Drivers installed later in the process are not
    // seen.
    static const TOdbcLibraries libraries = [] {
        TOdbcLibraries result;
        const QString managerLibrary = DriverManagerLibrary();
        result.Manager = {QFileInfo(managerLibrary).fileName(), managerLibrary, QString()};
        QStringList files{managerLibrary};
        for (const TOdbcDriverEntry &entry : OdbcDriverEntries()) {
            const QString library =
                ResolveDriverLibrary(DriverAttribute(entry.Attributes, QStringLiteral("Driver")));
            result.Drivers.append({entry.Name, library, QString()});
            files.append(library);
        }
        const QHash<QString, QString> versions = PackageVersions(files);
        result.Manager.Version = versions.value(managerLibrary);
        if (result.Manager.Version.isEmpty())
            result.Manager.Version = DriverManagerOdbcVersion();
        for (TOdbcLibraryInfo &driver : result.Drivers)
            driver.Version = versions.value(driver.Library);
        return result;
    }();
    return libraries;
}

} // namespace

// Matches the registered name exactly, case included.
QString OdbcDriverLibrary(const QString &driverName) {
    for (const TOdbcDriverEntry &entry : OdbcDriverEntries()) {
        if (entry.Name == driverName)
            return ResolveDriverLibrary(DriverAttribute(entry.Attributes, QStringLiteral("Driver")));
    }
    return QString();
}

TOdbcLibraryInfo OdbcDriverManagerInfo() {
    return OdbcLibraries().Manager;
}

QList<TOdbcLibraryInfo> InstalledOdbcDriverInfos() {
    return OdbcLibraries().Drivers;
}

} // namespace tessaline
