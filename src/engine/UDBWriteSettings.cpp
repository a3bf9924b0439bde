/*
 * The write strategy comes from two function-local statics: a command-line choice that
 * SetCommandLineWriteMode may overwrite at any time, and a config value read on first use.
 * WriteMode and WriteModeOrigin both prefer a non-empty command-line value, so they always agree
 * on the source.
 */
#include "engine/UDBWriteSettings.h"

#include "base/UConfigIni.h"

namespace tessaline {

const QString TDBWriteSettings::DefaultWriteMode = QStringLiteral("one_by_one");

namespace {

QString &CommandLineWriteMode() {
    static QString mode;
    return mode;
}

const QString &ConfigWriteMode() {
    // Read once per process and then kept; later changes to config.ini are seen only through
    // ReadWriteMode, which reads anew.
    static const QString mode = TDBWriteSettings::ReadWriteMode();
    return mode;
}

} // namespace

QString TDBWriteSettings::WriteMode() {
    return CommandLineWriteMode().isEmpty() ? ConfigWriteMode() : CommandLineWriteMode();
}

QString TDBWriteSettings::WriteModeOrigin() {
    if (!CommandLineWriteMode().isEmpty())
        return QStringLiteral("write_mode= of the command line");
    return ConfigWriteMode().isEmpty() ? QString() : QStringLiteral("config.ini [DBWrite] WriteMode");
}

QString TDBWriteSettings::ReadWriteMode() {
    return ReadConfigString(QStringLiteral("DBWrite"), QStringLiteral("WriteMode"), QString())
        .trimmed()
        .toLower();
}

void TDBWriteSettings::SetCommandLineWriteMode(const QString &writeMode) {
    CommandLineWriteMode() = writeMode.trimmed().toLower();
}

} // namespace tessaline
