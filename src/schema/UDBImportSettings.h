#pragma once

#include <QHash>
#include <QString>

namespace tessaline {

//! The settings of config.ini that shape the tables the program creates: [DBImport]
//! "DefaultFieldType" and the [TypeMap] overrides of the column type mapping. They are read once per
//! process, on first use, and never written. Main thread only.
class TDBImportSettings {
public:
    //! Reads config.ini again (program start; tests that change the file).
    static void Load();

    //! The column type for string columns of query results and for columns without a type; empty
    //! unless config.ini sets it.
    static QString DefaultFieldType();

    //! The [TypeMap] value of "sourceKey.typeName" (names without regard to case, typeName trimmed);
    //! empty when config.ini has none. sourceKey is a kind's key: "mssql", "oracle", "sqlite", ...
    static QString TypeMapOverride(const QString &sourceKey, const QString &typeName);
    //! True when [TypeMap] holds at least one usable line, so that callers can skip the look-ups.
    static bool HasTypeMapOverrides();

private:
    struct TState {
        bool loaded = false;
        QString defaultFieldType;
        QHash<QString, QString> typeMap; // lower-cased "sourcekey.typename" -> destination type
    };

    static TState &State();
    static const TState &Loaded();
};

} // namespace tessaline
