#include "schema/UFieldKindTypeMap.h"

#include "db/UDBKindNames.h"
#include "schema/UDBImportSettings.h"

#include <initializer_list>

#include <QHash>

namespace tessaline {

namespace {

struct TKindRow {
    const char *fieldKind;
    const char *typeName;
};

// clang-format off
const std::initializer_list<TKindRow> OracleKinds = {
    {"integer", "number"}, {"largeint", "number"}, {"bytes", "blob"}, {"boolean", "number(1)"},
    {"string", "varchar2(255)"}, {"datetime", "date"}, {"date", "date"}, {"time", "date"},
    {"float", "number"}, {"blob", "blob"}, {"widestring", "nvarchar2(255)"}, {"memo", "clob"},
    {"unknown", "varchar2(255)"}, {"timestamp", "timestamp"},
};

const std::initializer_list<TKindRow> MsSqlKinds = {
    {"integer", "int"}, {"largeint", "bigint"}, {"bytes", "binary"}, {"boolean", "bit"},
    {"string", "varchar(255)"}, {"datetime", "datetime"}, {"date", "datetime"}, {"time", "datetime"},
    {"float", "float"}, {"blob", "varbinary(MAX)"}, {"widestring", "nvarchar(255)"},
    {"memo", "varchar(MAX)"}, {"unknown", "varchar(255)"}, {"timestamp", "datetime"},
    {"guid", "uniqueidentifier"},
};

const std::initializer_list<TKindRow> PostgresKinds = {
    {"integer", "integer"}, {"largeint", "bigint"}, {"bytes", "bytea"}, {"boolean", "boolean"},
    {"string", "varchar(255)"}, {"datetime", "timestamp"}, {"date", "date"}, {"time", "time"},
    {"float", "double precision"}, {"blob", "bytea"}, {"widestring", "varchar(255)"}, {"memo", "text"},
    {"unknown", "text"}, {"timestamp", "timestamp"},
};

const std::initializer_list<TKindRow> SqliteKinds = {
    {"integer", "integer"}, {"largeint", "bigint"}, {"bytes", "blob"}, {"boolean", "boolean"},
    {"string", "varchar(255)"}, {"datetime", "datetime"}, {"date", "date"}, {"time", "time"},
    {"float", "double"}, {"blob", "blob"}, {"widestring", "nvarchar(255)"}, {"memo", "text"},
    {"unknown", "text"}, {"timestamp", "timestamp"},
};

const std::initializer_list<TKindRow> MysqlKinds = {
    {"integer", "int"}, {"largeint", "bigint"}, {"bytes", "varbinary(255)"}, {"boolean", "tinyint(1)"},
    {"string", "varchar(255)"}, {"datetime", "datetime"}, {"date", "date"}, {"time", "time"},
    {"float", "double"}, {"blob", "longblob"}, {"widestring", "varchar(255)"}, {"memo", "longtext"},
    {"unknown", "varchar(255)"}, {"timestamp", "datetime"},
};

const std::initializer_list<TKindRow> Db2Kinds = {
    {"integer", "integer"}, {"largeint", "bigint"}, {"bytes", "blob"}, {"boolean", "smallint"},
    {"string", "varchar(255)"}, {"datetime", "timestamp"}, {"date", "date"}, {"time", "time"},
    {"float", "double"}, {"blob", "blob"}, {"widestring", "vargraphic(255)"}, {"memo", "clob"},
    {"unknown", "varchar(255)"}, {"timestamp", "timestamp"},
};

const std::initializer_list<TKindRow> AccessKinds = {
    {"integer", "integer"}, {"largeint", "numeric"}, {"bytes", "binary"}, {"boolean", "bit"},
    {"string", "text(255)"}, {"datetime", "datetime"}, {"date", "datetime"}, {"time", "datetime"},
    {"float", "double"}, {"blob", "longbinary"}, {"widestring", "text(255)"}, {"memo", "memo"},
    {"unknown", "text(255)"}, {"timestamp", "datetime"},
};

const std::initializer_list<TKindRow> DbfKinds = {
    {"integer", "numeric"}, {"largeint", "numeric"}, {"bytes", "blob"}, {"boolean", "logical"},
    {"string", "varchar(254)"}, {"datetime", "datetime"}, {"date", "date"}, {"time", "char(8)"},
    {"float", "numeric"}, {"blob", "blob"}, {"widestring", "varchar(254)"}, {"memo", "memo"},
    {"unknown", "varchar(254)"}, {"timestamp", "datetime"},
};
// clang-format on

} // namespace

//! One kind's column types by field kind name.
struct TFieldKindTypeMap::TKindTable {
    QHash<QString, QString> typeNames;
};

namespace {

const TFieldKindTypeMap::TKindTable *FindKindTable(const QString &key) {
    static const QHash<QString, TFieldKindTypeMap::TKindTable> tables = [] {
        const std::initializer_list<std::pair<const char *, std::initializer_list<TKindRow>>> kinds = {
            {"oracle", OracleKinds}, {"mssql", MsSqlKinds}, {"postgres", PostgresKinds},
            {"sqlite", SqliteKinds}, {"mysql", MysqlKinds}, {"db2", Db2Kinds},
            {"access", AccessKinds}, {"dbf", DbfKinds}};
        QHash<QString, TFieldKindTypeMap::TKindTable> built;
        for (const auto &[kind, rows] : kinds) {
            TFieldKindTypeMap::TKindTable &table = built[QString::fromLatin1(kind)];
            for (const TKindRow &row : rows)
                table.typeNames.insert(QLatin1String(row.fieldKind), QLatin1String(row.typeName));
        }
        return built;
    }();
    const auto found = tables.constFind(key);
    return found == tables.cend() ? nullptr : &found.value();
}

} // namespace

void TFieldKindTypeMap::SetDestDBType(const QString &kind) {
    m_destDBType = kind;
    m_table = FindKindTable(GetClassPrefix(kind).toLower());
}

QString TFieldKindTypeMap::ConvertFieldType(const QString &fieldKind) const {
    if (!m_table)
        return QString();
    // The access layer names its kinds with the prefix "ft" (ftString, ftWideMemo).
    const QString name = fieldKind.toLower().remove(QStringLiteral("ft"));
    if (name == u"string") {
        const QString defaultFieldType = TDBImportSettings::DefaultFieldType();
        if (!defaultFieldType.isEmpty())
            return defaultFieldType;
    }
    const auto found = m_table->typeNames.constFind(name);
    return found != m_table->typeNames.cend() ? found.value()
                                              : m_table->typeNames.value(QStringLiteral("unknown"));
}

} // namespace tessaline
