#include "engine/UDBWriteSettings.h"

#include "base/UConfigIni.h"

namespace tessaline {

const QString TDBWriteSettings::DefaultWriteMode = QStringLiteral("one_by_one");

QString TDBWriteSettings::WriteMode() {
    static const QString Value = ReadWriteMode();
    return Value;
}

QString TDBWriteSettings::ReadWriteMode() {
    const QString mode = ReadConfigString(QStringLiteral("DBWrite"), QStringLiteral("WriteMode"), QString())
                             .trimmed()
                             .toLower();
    return mode.isEmpty() ? DefaultWriteMode : mode;
}

} // namespace tessaline
