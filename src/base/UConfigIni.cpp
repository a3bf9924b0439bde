/*
 * Reads settings from config.ini in the application data folder. The file is opened afresh on each
 * call, so an edit takes effect at the next read. A missing file or key gives the caller's or the
 * function's default.
 */
#include "base/UConfigIni.h"

#include "base/UFolders.h"
#include "base/UMyIniFile.h"

namespace tessaline {

namespace {

constexpr int DefaultReadBuffer = 50;

} // namespace

QString GetConfigIniFileName() {
    return GetAppDataFolder(QStringLiteral("Tessaline")) + QStringLiteral("config.ini");
}

QString ReadConfigString(const QString &section, const QString &key, const QString &defaultValue) {
    return TMyIniFile(GetConfigIniFileName()).ReadString(section, key, defaultValue);
}

int ReadConfigInteger(const QString &section, const QString &key, int defaultValue) {
    return TMyIniFile(GetConfigIniFileName()).ReadInteger(section, key, defaultValue);
}

int GetReadBufferSetting() {
    const TMyIniFile config(GetConfigIniFileName());
    const QString key = QStringLiteral("ReadBuffer");
    const int readBuffer = config.ReadInteger(QStringLiteral("DBRead"), key, DefaultReadBuffer);
    // Any DBRead value other than 50 wins. A DBRead value of exactly 50, set or defaulted, lets
    // Unload decide, so Unload=200 with no DBRead key gives 200.
    if (readBuffer != DefaultReadBuffer)
        return readBuffer;
    return config.ReadInteger(QStringLiteral("Unload"), key, DefaultReadBuffer);
}

bool GetReadAheadSetting(bool defaultValue) {
    return TMyIniFile(GetConfigIniFileName())
        .ReadBool(QStringLiteral("DBRead"), QStringLiteral("ReadAhead"), defaultValue);
}

QString GetDefaultFieldType() {
    return ReadConfigString(QStringLiteral("DBImport"), QStringLiteral("DefaultFieldType"), QString());
}

bool GetValidateSetting() {
    return TMyIniFile(GetConfigIniFileName())
        .ReadBool(QStringLiteral("Convert"), QStringLiteral("Validate"), false);
}

// The value is not clamped here; the command-line run raises values below 1 to 1.
int GetParallelItemsSetting() {
    return ReadConfigInteger(QStringLiteral("Convert"), QStringLiteral("ParallelItems"), 1);
}

bool GetForeignKeysSetting() {
    return TMyIniFile(GetConfigIniFileName())
        .ReadBool(QStringLiteral("TableCreate"), QStringLiteral("ForeignKeys"), true);
}

} // namespace tessaline
