/*
 * Keeps the config.ini import settings in one function-static state that Load fills on first
 * access through Loaded. Every getter goes through Loaded, and an explicit Load replaces the whole
 * state at once.
 */
#include "schema/UDBImportSettings.h"

#include "base/UConfigIni.h"
#include "base/UMyIniFile.h"
#include "base/UNameValueList.h"
#include "log/ULog.h"

namespace tessaline {

namespace {

QString TypeMapKey(const QString &sourceKey, const QString &typeName) {
    // (" MSSQL ", "NVarChar ") gives "mssql.nvarchar".
    return (sourceKey.trimmed() + QLatin1Char('.') + typeName.trimmed()).toLower();
}

} // namespace

TDBImportSettings::TState &TDBImportSettings::State() {
    static TState state;
    return state;
}

const TDBImportSettings::TState &TDBImportSettings::Loaded() {
    if (!State().loaded)
        Load();
    return State();
}

void TDBImportSettings::Load() {
    TState state;
    state.defaultFieldType = GetDefaultFieldType();
    const TNameValueList lines =
        TMyIniFile(GetConfigIniFileName()).ReadSectionValues(QStringLiteral("TypeMap"));
    for (int i = 0; i < lines.Count(); ++i) {
        const QString name = lines.Name(i).trimmed();
        const QString value = lines.Value(i).trimmed();
        const qsizetype dot = name.indexOf(QLatin1Char('.'));
        // A line the mapping could never use is reported once here rather than ignored silently.
        if (dot <= 0 || dot == name.size() - 1 || value.isEmpty()) {
            TLog::Global().Log(TLogLevel::Warn, QStringLiteral("TDBImportSettings.Load: [TypeMap] line \"") +
                                                    lines.Line(i) +
                                                    QStringLiteral("\" is not sourcekey.typename=type"));
            continue;
        }
        const QString key = TypeMapKey(name.left(dot), name.mid(dot + 1));
        // The first line for a key wins, and later lines that differ only in case are ignored.
        if (!state.typeMap.contains(key))
            state.typeMap.insert(key, value);
    }
    state.loaded = true;
    // The state is built aside and moved in at the end, so a read that throws partway leaves the
    // previous state untouched.
    State() = std::move(state);
}

QString TDBImportSettings::DefaultFieldType() {
    return Loaded().defaultFieldType;
}

QString TDBImportSettings::TypeMapOverride(const QString &sourceKey, const QString &typeName) {
    const TState &state = Loaded();
    // An empty map skips building the key.
    return state.typeMap.isEmpty() ? QString() : state.typeMap.value(TypeMapKey(sourceKey, typeName));
}

bool TDBImportSettings::HasTypeMapOverrides() {
    return !Loaded().typeMap.isEmpty();
}

} // namespace tessaline
