/*
 * Reports the running system and program as display text (OS name, architecture, program version,
 * language, decimal separator) and sets the process locale. Each query asks Qt afresh, so nothing
 * is cached between calls. The functions share only the placeholder version text and the cap on
 * environment-variable length. UseProgramLocale changes process-wide C and Qt default locales, but
 * GetSystemLanguageName and GetDecimalSeparator read QLocale::system(), so they still follow the
 * environment after it.
 */
#include "base/USysInfo.h"

#include <clocale>

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QSysInfo>

#ifdef Q_OS_UNIX
#include <langinfo.h>
#endif

namespace tessaline {

namespace {

const QString UnknownVersion = QStringLiteral("x.x.x.x");
constexpr int MaxEnvVarLength = 255;

} // namespace

QString GetOSName() {
    return QSysInfo::prettyProductName() + QStringLiteral(" (") + QSysInfo::kernelType() + QLatin1Char(' ') +
           QSysInfo::kernelVersion() + QStringLiteral(", ") + QSysInfo::currentCpuArchitecture() +
           QLatin1Char(')');
}

// The test looks for "64" anywhere in the name, so "x86_64" and "arm64" count as 64-bit and "i386"
// does not.
bool Is64BitOS() {
    // Only the architecture: a kernel version such as 5.10.64 must not make a 32-bit system 64-bit.
    return QSysInfo::currentCpuArchitecture().contains(QLatin1String("64"));
}

QString GetOSArchText() {
    // Describes the system, not the build: a 32-bit program on a 64-bit system still gets "x64".
    return Is64BitOS() ? QStringLiteral("x64") : QStringLiteral("x86");
}

QString GetFileVersionString(const QString &fileName) {
    // Both sides are canonical paths, so a symbolic link or relative path to the program matches.
    // A missing file gives an empty path, and the isEmpty test keeps that from matching.
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    const QString asked = QFileInfo(fileName).canonicalFilePath();
    const QString version = QCoreApplication::applicationVersion();
    if (asked.isEmpty() || asked != program || version.isEmpty())
        return UnknownVersion;
    return version;
}

QString GetProgramVersionText() {
    // WordSize is the pointer width of this build, so unlike GetOSArchText the suffix describes
    // the program itself.
    const QString suffix = QSysInfo::WordSize == 64 ? QStringLiteral(" (x64)") : QStringLiteral(" (x86)");
    return GetFileVersionString(QCoreApplication::applicationFilePath()) + suffix;
}

QString GetSystemLanguageName() {
    const QLocale locale = QLocale::system();
    const QString language = QLocale::languageToString(locale.language());
    // A locale without a territory gives the bare language name, without parentheses.
    if (locale.territory() == QLocale::AnyTerritory)
        return language;
    return language + QStringLiteral(" (") + QLocale::territoryToString(locale.territory()) +
           QLatin1Char(')');
}

QString GetDecimalSeparator() {
    return QLocale::system().decimalPoint();
}

void UseProgramLocale() {
    // Every category goes to C first, so only the character set below may follow the environment.
    std::setlocale(LC_ALL, "C");
#ifdef Q_OS_UNIX
    // A null return means the environment's setting is not available; the codeset then stays empty
    // and the C.UTF-8 fallback applies.
    const bool known = std::setlocale(LC_CTYPE, "") != nullptr;
    // Upper-casing lets "utf-8" and "utf8" match too.
    const QByteArray codeset = known ? QByteArray(nl_langinfo(CODESET)).toUpper() : QByteArray();
    if (codeset != "UTF-8" && codeset != "UTF8")
        std::setlocale(LC_CTYPE, "C.UTF-8");
#endif
    QLocale::setDefault(QLocale::c());
}

QString GetEnvVar(const QString &name) {
    // The name goes out in the local 8-bit encoding. A longer value is cut to its first 255
    // characters.
    return qEnvironmentVariable(name.toLocal8Bit().constData()).left(MaxEnvVarLength);
}

} // namespace tessaline
