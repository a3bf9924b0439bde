#include "schema/UDBFieldTypeMap.h"

#include "base/UAppGlobals.h"
#include "base/UException.h"
#include "base/UStrUtils.h"
#include "db/UDBHelper.h"
#include "db/UDBKindNames.h"
#include "db/UDBObjectFactory.h"
#include "log/ULog.h"
#include "schema/UDBImportSettings.h"

#include <initializer_list>

#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace tessaline {

namespace {

// Source rows: type name -> neutral name. Destination rows: neutral name -> destination type, and
// whether that type takes the size of the source column (a blob or a date takes none).
struct TSourceRow {
    const char *typeName;
    const char *neutral;
};

struct TDestRow {
    const char *neutral;
    const char *typeName;
    bool takesSize;
};

constexpr bool Sized = true;
constexpr bool Bare = false;

const QString Other = QStringLiteral("other");

// clang-format off
const std::initializer_list<TSourceRow> MsSqlSource = {
    {"bigint", "bigint"}, {"binary", "raw"}, {"bit", "bit"}, {"char", "char"}, {"date", "date"},
    {"datetime", "datetime"},
    // Without its own row a datetime2 column became text and every date landed as text.
    {"datetime2", "timestamp"},
    {"decimal", "decimal"}, {"float", "float"}, {"image", "blob"}, {"int", "int"}, {"money", "money"},
    {"nchar", "nchar"}, {"ntext", "nclob"}, {"numeric", "numeric"}, {"nvarchar", "nvarchar"},
    {"nvarchar(MAX)", "nclob"}, {"real", "real"}, {"smalldatetime", "datetime"}, {"smallint", "int"},
    {"smallmoney", "money"}, {"sql_variant", "other"}, {"text", "clob"}, {"timestamp", "varchar"},
    {"tinyint", "int"}, {"uniqueidentifier", "varchar"}, {"varbinary", "blob"}, {"varbinary(MAX)", "blob"},
    {"varchar", "varchar"}, {"varchar(MAX)", "clob"}, {"xml", "xml"},
};

const std::initializer_list<TSourceRow> OracleSource = {
    {"binary_double", "double"}, {"binary_float", "float"},
    // LONG holds text and LONG RAW bytes; each goes to the large object of its own sort.
    {"long", "clob"}, {"long raw", "blob"},
    {"blob", "blob"}, {"clob", "clob"}, {"nclob", "nclob"}, {"char", "char"}, {"nchar", "nchar"},
    {"varchar2", "varchar"}, {"nvarchar2", "nvarchar"}, {"date", "datetime"}, {"timestamp", "timestamp"},
    {"number", "decimal"}, {"raw", "raw"},
};

// The names format_type gives, the aliases of the catalog (int4, bpchar, ...) and the serial kinds.
const std::initializer_list<TSourceRow> PostgresSource = {
    {"smallint", "int"}, {"integer", "int"}, {"bigint", "bigint"}, {"int2", "int"}, {"int4", "int"},
    {"int8", "bigint"}, {"serial", "int"}, {"bigserial", "bigint"}, {"smallserial", "int"},
    {"serial4", "int"}, {"serial8", "bigint"}, {"oid", "bigint"},
    {"decimal", "decimal"}, {"numeric", "numeric"}, {"real", "real"}, {"float4", "real"},
    {"double", "double"}, {"double precision", "double"}, {"float8", "double"},
    {"char", "char"}, {"character", "char"}, {"bpchar", "char"}, {"varchar", "varchar"},
    {"character varying", "varchar"}, {"name", "varchar"}, {"text", "clob"}, {"citext", "clob"},
    {"interval", "varchar"}, {"date", "date"}, {"time", "time"}, {"time without time zone", "time"},
    {"timestamp", "timestamp"}, {"timestamp without time zone", "timestamp"},
    {"timestamp with time zone", "timestamp"}, {"timestamptz", "timestamp"},
    {"boolean", "bit"}, {"bool", "bit"}, {"bit", "bit"}, {"bit varying", "varchar"}, {"varbit", "varchar"},
    {"xml", "xml"}, {"json", "clob"}, {"jsonb", "clob"}, {"bytea", "blob"}, {"uuid", "varchar"},
    {"cidr", "varchar"}, {"inet", "varchar"}, {"macaddr", "varchar"}, {"macaddr8", "varchar"},
};

// SQLite keeps every integer in 64 bits and every real in a double, whatever the declared name.
const std::initializer_list<TSourceRow> SqliteSource = {
    {"integer", "bigint"}, {"int", "bigint"}, {"bigint", "bigint"}, {"int8", "bigint"},
    {"unsigned big int", "bigint"}, {"tinyint", "int"}, {"smallint", "int"}, {"mediumint", "int"},
    {"int2", "int"}, {"numeric", "numeric"}, {"decimal", "decimal"}, {"real", "double"},
    {"float", "double"}, {"double", "double"}, {"double precision", "double"},
    {"nvarchar", "nvarchar"}, {"nchar", "nchar"}, {"varchar", "varchar"}, {"char", "char"},
    {"character", "char"}, {"varying character", "varchar"}, {"native character", "nchar"},
    {"date", "date"}, {"datetime", "datetime"}, {"timestamp", "timestamp"}, {"time", "time"},
    {"text", "clob"}, {"ntext", "nclob"}, {"clob", "clob"}, {"json", "clob"}, {"blob", "blob"},
    {"boolean", "bit"}, {"bool", "bit"}, {"bit", "bit"},
};

const std::initializer_list<TSourceRow> DbfSource = {
    {"integer", "int"}, {"int", "int"}, {"tinyint", "int"}, {"numeric", "numeric"}, {"real", "real"},
    {"float", "float"}, {"decimal", "decimal"}, {"nvarchar", "nvarchar"}, {"nchar", "nchar"},
    {"varchar", "varchar"}, {"char", "char"}, {"date", "date"}, {"datetime", "datetime"},
    {"text", "clob"}, {"ntext", "nclob"}, {"clob", "clob"}, {"blob", "blob"}, {"boolean", "bit"},
    {"bit", "bit"},
};

const std::initializer_list<TSourceRow> AccessSource = {
    {"varchar", "varchar"}, {"longchar", "clob"}, {"byte", "int"}, {"integer", "int"}, {"counter", "int"},
    {"real", "real"}, {"double", "double"}, {"numeric", "numeric"}, {"currency", "money"},
    {"guid", "varchar"}, {"datetime", "datetime"}, {"date", "date"}, {"time", "time"},
    {"timestamp", "timestamp"}, {"bit", "bit"}, {"longbinary", "blob"}, {"binary", "raw"},
};

const std::initializer_list<TSourceRow> MysqlSource = {
    {"bigint", "bigint"}, {"binary", "raw"}, {"bit", "bit"}, {"blob", "blob"}, {"bool", "bit"},
    {"boolean", "bit"}, {"char", "char"}, {"date", "date"}, {"datetime", "datetime"},
    {"decimal", "decimal"}, {"double", "double"}, {"enum", "varchar"}, {"float", "float"}, {"int", "int"},
    {"longblob", "blob"}, {"longtext", "clob"}, {"mediumblob", "blob"}, {"mediumint", "int"},
    {"mediumtext", "clob"}, {"numeric", "numeric"}, {"real", "real"}, {"set", "varchar"},
    {"smallint", "int"}, {"text", "clob"}, {"time", "time"}, {"timestamp", "timestamp"},
    {"tinyblob", "blob"}, {"tinyint", "int"}, {"tinytext", "varchar"}, {"varbinary", "blob"},
    {"varchar", "varchar"}, {"year", "int"},
};

const std::initializer_list<TSourceRow> Db2Source = {
    {"smallint", "int"}, {"integer", "int"}, {"bigint", "bigint"}, {"decimal", "decimal"},
    {"real", "real"}, {"double", "double"}, {"character", "char"}, {"varchar", "varchar"},
    {"graphic", "nchar"}, {"vargraphic", "nvarchar"}, {"date", "date"}, {"time", "time"},
    {"timestamp", "timestamp"}, {"blob", "blob"}, {"clob", "clob"}, {"dbclob", "nclob"},
    {"long varchar", "clob"}, {"long vargraphic", "nclob"},
};

const std::initializer_list<TDestRow> OracleDest = {
    {"char", "char", Sized}, {"nchar", "nchar", Sized}, {"varchar", "varchar2", Sized},
    {"nvarchar", "nvarchar2", Sized}, {"blob", "blob", Bare}, {"clob", "clob", Bare},
    {"nclob", "nclob", Bare}, {"raw", "raw", Sized}, {"bigint", "number", Bare}, {"int", "number", Bare},
    {"bit", "number(1)", Bare}, {"xml", "nclob", Bare}, {"date", "date", Bare}, {"time", "date", Bare},
    {"datetime", "date", Bare}, {"timestamp", "timestamp", Sized}, {"real", "number", Bare},
    {"double", "number", Bare}, {"decimal", "number", Sized}, {"float", "number", Bare},
    {"numeric", "number", Sized}, {"money", "number", Bare}, {"other", "varchar2", Bare},
};

const std::initializer_list<TDestRow> MsSqlDest = {
    {"char", "char", Sized}, {"nchar", "nchar", Sized}, {"varchar", "varchar", Sized},
    {"nvarchar", "nvarchar", Sized}, {"blob", "varbinary(MAX)", Bare}, {"clob", "varchar(MAX)", Bare},
    {"nclob", "nvarchar(MAX)", Bare}, {"raw", "binary", Sized}, {"bigint", "bigint", Bare},
    {"int", "int", Bare}, {"bit", "bit", Bare}, {"xml", "xml", Bare}, {"date", "datetime", Bare},
    {"time", "datetime", Bare}, {"datetime", "datetime", Bare}, {"timestamp", "datetime", Bare},
    {"real", "real", Bare},
    // real holds 7 digits; a double keeps its 15 only in float.
    {"double", "float", Bare},
    {"decimal", "decimal", Sized}, {"float", "float", Bare}, {"numeric", "numeric", Sized},
    {"money", "money", Bare}, {"other", "varchar", Bare},
};

const std::initializer_list<TDestRow> PostgresDest = {
    {"char", "char", Sized}, {"nchar", "char", Sized}, {"varchar", "varchar", Sized},
    {"nvarchar", "varchar", Sized}, {"blob", "bytea", Bare}, {"clob", "text", Bare}, {"nclob", "text", Bare},
    {"raw", "bytea", Bare}, {"bigint", "bigint", Bare}, {"int", "integer", Bare}, {"bit", "boolean", Bare},
    {"xml", "xml", Bare}, {"date", "date", Bare}, {"time", "time", Sized}, {"datetime", "timestamp", Bare},
    {"timestamp", "timestamp", Sized}, {"real", "real", Bare}, {"double", "double precision", Bare},
    {"decimal", "numeric", Sized}, {"float", "double precision", Bare}, {"numeric", "numeric", Sized},
    {"money", "numeric(19,4)", Bare}, {"other", "text", Bare},
};

// Declared names that SQLite's type affinity and its ODBC driver both read as meant: bigint stays a
// 64-bit integer for the driver, numeric keeps its precision and scale in the declaration.
const std::initializer_list<TDestRow> SqliteDest = {
    {"char", "char", Sized}, {"nchar", "nchar", Sized}, {"varchar", "varchar", Sized},
    {"nvarchar", "nvarchar", Sized}, {"blob", "blob", Bare}, {"clob", "text", Bare}, {"nclob", "text", Bare},
    {"raw", "blob", Bare}, {"bigint", "bigint", Bare}, {"int", "integer", Bare}, {"bit", "boolean", Bare},
    {"xml", "text", Bare}, {"date", "date", Bare}, {"time", "time", Bare}, {"datetime", "datetime", Bare},
    {"timestamp", "timestamp", Bare}, {"real", "real", Bare}, {"double", "double", Bare},
    {"decimal", "numeric", Sized}, {"float", "double", Bare}, {"numeric", "numeric", Sized},
    {"money", "numeric", Bare}, {"other", "text", Bare},
};

const std::initializer_list<TDestRow> MysqlDest = {
    {"char", "char", Sized}, {"nchar", "char", Sized}, {"varchar", "varchar", Sized},
    {"nvarchar", "varchar", Sized}, {"blob", "longblob", Bare}, {"clob", "longtext", Bare},
    {"nclob", "longtext", Bare}, {"raw", "varbinary", Sized}, {"bigint", "bigint", Bare},
    {"int", "int", Bare}, {"bit", "bit", Bare}, {"xml", "longtext", Bare}, {"date", "date", Bare},
    {"time", "time", Bare}, {"datetime", "datetime", Bare}, {"timestamp", "datetime", Bare},
    {"real", "real", Bare}, {"double", "double", Bare}, {"decimal", "decimal", Sized},
    {"float", "float", Bare}, {"numeric", "numeric", Sized}, {"money", "decimal(19,4)", Bare},
    {"other", "varchar", Bare},
};

const std::initializer_list<TDestRow> Db2Dest = {
    {"char", "char", Sized}, {"nchar", "graphic", Sized}, {"varchar", "varchar", Sized},
    {"nvarchar", "vargraphic", Sized}, {"blob", "blob", Bare}, {"clob", "clob", Bare},
    {"nclob", "dbclob", Bare}, {"raw", "blob", Bare}, {"bigint", "bigint", Bare}, {"int", "integer", Bare},
    {"bit", "smallint", Bare}, {"xml", "xml", Bare}, {"date", "date", Bare}, {"time", "time", Bare},
    {"datetime", "timestamp", Bare}, {"timestamp", "timestamp", Sized}, {"real", "real", Bare},
    {"double", "double", Bare}, {"decimal", "decimal", Sized}, {"float", "double", Bare},
    {"numeric", "numeric", Sized}, {"money", "decimal(19,4)", Bare}, {"other", "varchar", Bare},
};

const std::initializer_list<TDestRow> AccessDest = {
    {"char", "char", Sized}, {"nchar", "char", Sized}, {"varchar", "varchar", Sized},
    {"nvarchar", "varchar", Sized}, {"blob", "longbinary", Bare}, {"clob", "longchar", Bare},
    {"nclob", "longchar", Bare}, {"raw", "binary", Sized}, {"bigint", "numeric", Bare},
    {"int", "integer", Bare}, {"bit", "bit", Bare}, {"xml", "longchar", Bare}, {"date", "datetime", Bare},
    {"time", "datetime", Bare}, {"datetime", "datetime", Bare}, {"timestamp", "datetime", Bare},
    {"real", "real", Bare}, {"double", "double", Bare}, {"decimal", "numeric", Sized},
    {"float", "double", Bare}, {"numeric", "numeric", Sized}, {"money", "currency", Bare},
    {"other", "varchar", Bare},
};

const std::initializer_list<TDestRow> DbfDest = {
    {"char", "char", Sized}, {"nchar", "char", Sized}, {"varchar", "varchar", Sized},
    {"nvarchar", "varchar", Sized}, {"blob", "blob", Bare}, {"clob", "memo", Bare}, {"nclob", "memo", Bare},
    {"raw", "blob", Bare}, {"bigint", "numeric", Bare}, {"int", "numeric", Bare}, {"bit", "logical", Bare},
    {"xml", "memo", Bare}, {"date", "date", Bare}, {"time", "char(8)", Bare}, {"datetime", "datetime", Bare},
    {"timestamp", "datetime", Bare}, {"real", "numeric", Bare}, {"double", "numeric", Bare},
    {"decimal", "numeric", Sized}, {"float", "numeric", Bare}, {"numeric", "numeric", Sized},
    {"money", "numeric", Bare}, {"other", "varchar", Bare},
};

// Type names a [TypeMap] value may give without a size that take the column's size, beside the
// sized types of the kind's own table.
const std::initializer_list<const char *> MsSqlSizedNames = {"varbinary", "datetime2", "datetimeoffset",
                                                             "time"};
const std::initializer_list<const char *> OracleSizedNames = {"varchar", "float"};
const std::initializer_list<const char *> PostgresSizedNames = {"character", "character varying", "bit",
                                                                "bit varying", "decimal"};
// clang-format on

} // namespace

//! The rows of one kind's source table by lower-cased type name.
struct TDBFieldTypeMap::TSourceTable {
    QHash<QString, QString> neutralNames;
};

//! The rows of one kind's destination table by neutral name, and the kind's types that take a size.
struct TDBFieldTypeMap::TDestTable {
    struct TDestType {
        QString typeName;
        bool takesSize = false;
    };
    QHash<QString, TDestType> destTypes;
    QSet<QString> sizedTypeNames;
};

namespace {

struct TKindRows {
    const char *key;
    std::initializer_list<TSourceRow> source;
    std::initializer_list<TDestRow> dest;
    std::initializer_list<const char *> sizedNames;
};

//! Both tables of one kind, built once from its rows.
struct TKindTables {
    TDBFieldTypeMap::TSourceTable source;
    TDBFieldTypeMap::TDestTable dest;
};

const TKindTables *FindKindTables(const QString &key) {
    static const QHash<QString, TKindTables> index = [] {
        const std::initializer_list<TKindRows> kinds = {
            {"mssql", MsSqlSource, MsSqlDest, MsSqlSizedNames},
            {"oracle", OracleSource, OracleDest, OracleSizedNames},
            {"postgres", PostgresSource, PostgresDest, PostgresSizedNames},
            {"sqlite", SqliteSource, SqliteDest, {}},
            {"dbf", DbfSource, DbfDest, {}},
            {"access", AccessSource, AccessDest, {}},
            {"mysql", MysqlSource, MysqlDest, {}},
            {"db2", Db2Source, Db2Dest, {}},
        };
        QHash<QString, TKindTables> built;
        for (const TKindRows &kind : kinds) {
            TKindTables &tables = built[QLatin1String(kind.key)];
            for (const TSourceRow &row : kind.source)
                tables.source.neutralNames.insert(QString::fromLatin1(row.typeName).toLower(),
                                                  QLatin1String(row.neutral));
            for (const TDestRow &row : kind.dest) {
                const QString typeName = QLatin1String(row.typeName);
                tables.dest.destTypes.insert(QLatin1String(row.neutral), {typeName, row.takesSize});
                if (row.takesSize)
                    tables.dest.sizedTypeNames.insert(typeName.toLower());
            }
            for (const char *name : kind.sizedNames)
                tables.dest.sizedTypeNames.insert(QLatin1String(name));
        }
        return built;
    }();
    const auto found = index.constFind(key);
    return found == index.cend() ? nullptr : &found.value();
}

QString KindKey(const QString &kind) {
    return GetClassPrefix(kind).toLower();
}

// The neutral name SQLite's own affinity rules give a declared type that no row names ("UNSIGNED
// SMALL INT", "VARYING TEXT"); other for a name that only the numeric affinity would take, since
// such columns (JSON, ...) mostly hold text.
QString SqliteAffinityName(const QString &name, bool hasSize) {
    if (name.contains(u"int"))
        return QStringLiteral("bigint");
    if (name.contains(u"char"))
        return QLatin1String(hasSize ? "varchar" : "clob");
    if (name.contains(u"clob") || name.contains(u"text"))
        return QStringLiteral("clob");
    if (name.contains(u"blob"))
        return QStringLiteral("blob");
    if (name.contains(u"real") || name.contains(u"floa") || name.contains(u"doub"))
        return QStringLiteral("double");
    return Other;
}

} // namespace

//! A source column-type text taken apart: its trimmed lower-cased form, the name its table is
//! searched by and the size suffix behind the name.
struct TDBFieldTypeMap::TTypeName {
    QString text;
    QString lookupName;
    QString suffix;
};

TDBFieldTypeMap::TDBFieldTypeMap() = default;

TDBFieldTypeMap::~TDBFieldTypeMap() = default;

void TDBFieldTypeMap::SetSourceDBType(const QString &kind) {
    m_sourceDBType = kind;
    m_sourceKey = KindKey(kind);
    const TKindTables *tables = FindKindTables(m_sourceKey);
    m_sourceTable = tables ? &tables->source : nullptr;
}

void TDBFieldTypeMap::SetDestDBType(const QString &kind) {
    m_destDBType = kind;
    m_destKey = KindKey(kind);
    const TKindTables *tables = FindKindTables(m_destKey);
    m_destTable = tables ? &tables->dest : nullptr;
    m_destServerVersion.reset();
    // Kinds of the framework that this program has no classes for (MySQL, DB2, ...) map without the
    // dialect's hook.
    const bool hasDialect = TRttiUtil::IsRegistered(KindRegistryKey(kind, QStringLiteral("DBHelper")));
    m_destDBHelper = hasDialect ? TDBObjectFactory::CreateDBHelper(kind) : nullptr;
}

QString TDBFieldTypeMap::GetBaseTypeName(const QString &typeText) {
    const QString text = typeText.trimmed().toLower();
    if (!text.contains(QLatin1Char('(')) || text.contains(u"(max)"))
        return text;
    return text.left(text.indexOf(QLatin1Char('('))).trimmed();
}

QString TDBFieldTypeMap::ConvertType(const QString &typeText) const {
    if (!m_sourceTable || !m_destTable)
        return QString();

    TTypeName name;
    name.text = typeText.trimmed().toLower();
    name.lookupName = GetBaseTypeName(typeText);
    // The size is found whatever the letter case of the name: NVARCHAR(50) keeps its 50.
    const qsizetype at = typeText.indexOf(name.lookupName, 0, Qt::CaseInsensitive);
    if (at >= 0)
        name.suffix = typeText.mid(at + name.lookupName.size());
    // A catalog without a length for the column writes empty parentheses: character varying().
    if (name.suffix.trimmed() == u"()")
        name.suffix.clear();
    if (m_sourceKey == u"postgres") {
        // "timestamp(3) with time zone": the precision stands inside the name.
        const QString suffix = name.suffix.trimmed();
        const qsizetype close = suffix.indexOf(QLatin1Char(')'));
        if (close >= 0 && close < suffix.size() - 1) {
            const QString tail = suffix.mid(close + 1).trimmed().toLower();
            name.lookupName += (tail.front().isLetter() ? QStringLiteral(" ") : QString()) + tail;
            name.suffix = suffix.left(close + 1);
        }
    }

    QString result;
    if (const std::optional<QString> overridden = OverrideType(name)) {
        result = *overridden;
    } else {
        QString suffix = name.suffix;
        const QString neutral = NeutralName(name, suffix);
        auto dest = m_destTable->destTypes.constFind(neutral);
        if (dest == m_destTable->destTypes.cend())
            dest = m_destTable->destTypes.constFind(Other);
        // The size of a type without a row belongs to that type, not to the text column it becomes.
        const bool takesSize = dest->takesSize && neutral != Other;
        result = CompleteType(dest->typeName, takesSize, suffix);
    }
    TLog::Global().Info(QStringLiteral("TDBFieldTypeMap.ConvertType: ") + m_sourceDBType + u' ' + typeText +
                        QStringLiteral(" => ") + m_destDBType + u' ' + result);
    if (DestIsOldSqlServer()) {
        result = OldSqlServerType(result);
        TLog::Global().Info(QStringLiteral("For SQL Server version : ") +
                            QString::number(GetDestServerVersion()) + QStringLiteral(" => ") + result);
    }
    return result;
}

QString TDBFieldTypeMap::NeutralName(const TTypeName &name, QString &suffix) const {
    auto row = m_sourceTable->neutralNames.constFind(name.lookupName);
    if (row == m_sourceTable->neutralNames.cend()) {
        if (m_sourceKey == u"sqlite")
            return SqliteAffinityName(name.lookupName, !suffix.trimmed().isEmpty());
        return Other;
    }
    if (m_sourceKey == u"postgres") {
        if (name.text == u"numeric(,)") {
            suffix.clear();
            return QStringLiteral("numeric");
        }
        // A bit string longer than one bit is kept as its text of 0s and 1s.
        const QString size = suffix.trimmed();
        if (name.lookupName == u"bit" && !size.isEmpty() && size != u"(1)")
            return QStringLiteral("varchar");
        // A character varying without a length is as long as a text.
        if ((name.lookupName == u"character varying" || name.lookupName == u"varchar") && size.isEmpty())
            return QStringLiteral("clob");
    } else if (m_sourceKey == u"mssql") {
        if (name.text == u"decimal(18,0)") {
            suffix.clear();
            return QStringLiteral("bigint");
        }
    } else if (m_sourceKey == u"sqlite") {
        // SQLite does not hold a column to its declared length; a long declared text goes to a
        // large object.
        if (name.text.contains(u"varchar") &&
            TextBetween(suffix, QStringLiteral("("), QStringLiteral(")")).trimmed().toInt() >= 256) {
            suffix.clear();
            return QStringLiteral("clob");
        }
    } else if (m_sourceKey == u"oracle") {
        if (name.lookupName == u"number" && (suffix.contains(u",0") || suffix == u"(,)")) {
            suffix.clear();
            return QStringLiteral("bigint");
        }
        if (name.lookupName == u"timestamp")
            suffix.clear();
    }
    return row.value();
}

std::optional<QString> TDBFieldTypeMap::OverrideType(const TTypeName &name) const {
    if (!TDBImportSettings::HasTypeMapOverrides())
        return std::nullopt;
    // The whole type text names one exact source type; the name alone covers every size of it.
    QString value = TDBImportSettings::TypeMapOverride(m_sourceKey, name.text);
    QString suffix;
    if (value.isEmpty() && name.lookupName != name.text) {
        value = TDBImportSettings::TypeMapOverride(m_sourceKey, name.lookupName);
        suffix = name.suffix;
    }
    if (value.isEmpty())
        return std::nullopt;
    if (value.contains(QLatin1Char('(')))
        return value;
    value = value.toLower();
    return CompleteType(value, m_destTable->sizedTypeNames.contains(value), suffix);
}

QString TDBFieldTypeMap::CompleteType(const QString &destType, bool takesSize, QString suffix) const {
    if (!takesSize || suffix == u"(,)")
        suffix.clear();
    else if (suffix == u"(0)")
        suffix = QStringLiteral("(255)");
    return AdjustTypeSize((destType + suffix).trimmed());
}

bool TDBFieldTypeMap::IsVarcharWithSize(const QString &typeText) {
    return typeText.contains(u"varchar") && typeText.contains(QLatin1Char('(')) &&
           typeText.contains(QLatin1Char(')'));
}

std::optional<int> TDBFieldTypeMap::GetVarcharSize(const QString &typeText) {
    if (!IsVarcharWithSize(typeText))
        return std::nullopt;
    const QString size = TextBetween(typeText, QStringLiteral("("), QStringLiteral(")")).trimmed();
    bool isNumber = false;
    const int length = size.toInt(&isNumber);
    if (isNumber)
        return length;
    if (size.compare(u"max", Qt::CaseInsensitive) == 0)
        return 0;
    return std::nullopt;
}

QString TDBFieldTypeMap::AdjustTypeSize(const QString &typeText) const {
    static const QSet<QString> BareCharTypes = {QStringLiteral("varchar"),  QStringLiteral("varchar2"),
                                                QStringLiteral("nvarchar"), QStringLiteral("nvarchar2"),
                                                QStringLiteral("char"),     QStringLiteral("nchar")};
    if (BareCharTypes.contains(typeText))
        return typeText + QStringLiteral("(255)");
    const bool withSize = IsVarcharWithSize(typeText);
    const std::optional<int> size = GetVarcharSize(typeText);
    if (withSize && !size)
        return typeText.left(typeText.indexOf(QLatin1Char('('))) + QStringLiteral("(255)");
    const int length = size.value_or(0);

    if (m_destKey == u"oracle") {
        // Oracle has no raw without a length; a binary column whose length the source did not tell
        // gets the largest one.
        if (typeText == u"raw")
            return QStringLiteral("raw(2000)");
        if (withSize && length > 2000)
            return QLatin1String(typeText.contains(u"nvarchar2") ? "nclob" : "clob");
    } else if (m_destKey == u"mssql") {
        if (withSize && length > 4000)
            return GetBaseTypeName(typeText) + QStringLiteral("(MAX)");
    } else if (m_destKey == u"db2") {
        if (withSize && length > 4000)
            return QStringLiteral("clob");
    } else if (m_destKey == u"mysql") {
        if (withSize && length > 21845)
            return QStringLiteral("text");
    } else if (m_destKey == u"access") {
        if (typeText.contains(u"numeric"))
            return QStringLiteral("numeric");
        if (withSize && length >= 256)
            return QStringLiteral("longchar");
    } else if (m_destKey == u"postgres") {
        if (typeText.contains(u"bytea"))
            return QStringLiteral("bytea");
        // PostgreSQL has no varchar(max) and no varchar beyond 10,485,760 characters; text holds both.
        constexpr int MaxVarcharLength = 10485760;
        const bool isMax = withSize && TextBetween(typeText, QStringLiteral("("), QStringLiteral(")"))
                                               .trimmed()
                                               .compare(u"max", Qt::CaseInsensitive) == 0;
        if (isMax || (withSize && length > MaxVarcharLength))
            return QStringLiteral("text");
    }
    return typeText;
}

TNameValueList TDBFieldTypeMap::MapFieldTypes(const TNameValueList &list) const {
    TNameValueList result(list.NameCase());
    // Kinds compare by their prefix: "PostgreSQL" and "Postgres" are one kind.
    const bool sameKind = m_sourceKey == m_destKey;
    for (int i = 0; i < list.Count(); ++i) {
        const QString name = list.Name(i);
        if (name.isEmpty()) {
            result.AddLine(list.Line(i));
            continue;
        }
        const QString value = list.Value(i);
        result.Add(name, sameKind ? FixSameKindType(value) : ConvertType(value));
    }
    if (!sameKind && m_destDBHelper)
        m_destDBHelper->AdjustFieldTypes(result);
    return result;
}

QString TDBFieldTypeMap::FixSameKindType(const QString &typeText) const {
    if (m_destKey == u"oracle") {
        if (typeText == u"number(,)")
            return QStringLiteral("number");
    } else if (m_destKey == u"postgres") {
        if (typeText == u"numeric(,)")
            return QStringLiteral("numeric");
        if (typeText == u"character varying()")
            return QStringLiteral("character varying(255)");
        if (typeText == u"character")
            return QStringLiteral("character(255)");
    } else if (m_destKey == u"mssql") {
        if (DestIsOldSqlServer())
            return OldSqlServerType(typeText);
    } else if (m_destKey == u"mysql") {
        return QString(typeText).replace(QStringLiteral("enum"), QStringLiteral("varchar"));
    }
    return typeText;
}

bool TDBFieldTypeMap::DestIsOldSqlServer() const {
    return m_destKey == u"mssql" && GetDestServerVersion() <= 8;
}

// SQL Server 2000 and older know no (MAX) types; their large objects are text, ntext and image.
QString TDBFieldTypeMap::OldSqlServerType(const QString &typeText) const {
    const QString upper = typeText.toUpper();
    if (upper == u"VARCHAR(MAX)")
        return QStringLiteral("TEXT");
    if (upper == u"NVARCHAR(MAX)")
        return QStringLiteral("NTEXT");
    if (upper == u"VARBINARY(MAX)")
        return QStringLiteral("IMAGE");
    return typeText;
}

int TDBFieldTypeMap::GetDestServerVersion() const {
    if (m_destServerVersion)
        return *m_destServerVersion;
    const TDBObjectFactory *factory = AppGlobals().DestDBObjectFactory;
    if (!factory) {
        m_destServerVersion = 12;
        return *m_destServerVersion;
    }
    const QString versionText = ConnectedServerVersion(factory);
    const std::optional<int> version = ParseSqlServerVersion(versionText);
    if (!version)
        throw Exception(QStringLiteral("TDBFieldTypeMap.GetDestServerVersion: no version number in \"") +
                        versionText + u'"');
    m_destServerVersion = version;
    return *version;
}

std::optional<int> TDBFieldTypeMap::ParseSqlServerVersion(const QString &versionText) {
    const QString marker = QStringLiteral("Microsoft SQL Server");
    if (!versionText.contains(marker))
        return std::nullopt;
    const QString rest = TextAfter(versionText, marker).trimmed();
    bool isNumber = false;
    const int version = rest.section(QLatin1Char('.'), 0, 0).toInt(&isNumber);
    if (isNumber)
        return version;
    // The text of select @@version names the product year first: "2019 (RTM) - 15.0.2000.5".
    static const QRegularExpression VersionNumber(QStringLiteral("\\b(\\d+)\\.\\d"));
    const QRegularExpressionMatch match = VersionNumber.match(rest);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toInt();
}

} // namespace tessaline
