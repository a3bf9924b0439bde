#include "kinds/sqlite/USqliteFieldTypeRules.h"

#include "base/UStrUtils.h"

namespace tessaline {

namespace {

constexpr bool Sized = TDestTypeRow::Sized;
constexpr bool Bare = TDestTypeRow::Bare;

// clang-format off
// SQLite keeps every integer in 64 bits and every real in a double, whatever the declared name.
constexpr TSourceTypeRow SourceRows[] = {
    {"integer", "bigint"}, {"int", "bigint"}, {"bigint", "bigint"}, {"int8", "bigint"},
    {"unsigned big int", "bigint"}, {"tinyint", "int"}, {"smallint", "int"}, {"mediumint", "int"},
    {"int2", "int"}, {"numeric", "numeric"}, {"decimal", "decimal"}, {"real", "double"},
    {"float", "double"}, {"double", "double"}, {"double precision", "double"},
    {"nvarchar", "nvarchar"}, {"nchar", "nchar"}, {"varchar", "varchar"}, {"char", "char"},
    {"character", "char"}, {"varying character", "varchar"}, {"native character", "nchar"},
    {"date", "date"}, {"datetime", "datetime"}, {"timestamp", "timestamp"}, {"time", "time"},
    {"text", "clob"}, {"ntext", "nclob"}, {"clob", "clob"}, {"json", "clob"}, {"blob", "blob"},
    {"boolean", "bit"}, {"bool", "bit"}, {"bit", "bit"},
    // GUIDs kept as text by applications that declare what the column holds.
    {"uuid", "guid"}, {"uniqueidentifier", "guid"},
};

// Declared names that SQLite's type affinity and its ODBC driver both read as meant: bigint stays a
// 64-bit integer for the driver, numeric keeps its precision and scale in the declaration.
constexpr TDestTypeRow DestRows[] = {
    {"char", "char", Sized}, {"nchar", "nchar", Sized}, {"varchar", "varchar", Sized},
    {"nvarchar", "nvarchar", Sized}, {"blob", "blob", Bare}, {"clob", "text", Bare}, {"nclob", "text", Bare},
    {"raw", "blob", Bare}, {"bigint", "bigint", Bare}, {"int", "integer", Bare}, {"bit", "boolean", Bare},
    {"xml", "text", Bare}, {"date", "date", Bare}, {"time", "time", Bare}, {"datetime", "datetime", Bare},
    {"timestamp", "timestamp", Bare}, {"real", "real", Bare}, {"double", "double", Bare},
    {"decimal", "numeric", Sized}, {"float", "double", Bare}, {"numeric", "numeric", Sized},
    {"money", "numeric", Bare}, {"guid", "text", Bare}, {"other", "text", Bare},
};

constexpr TFieldKindRow FieldKindRows[] = {
    {"integer", "integer"}, {"largeint", "bigint"}, {"bytes", "blob"}, {"boolean", "boolean"},
    {"string", "varchar(255)"}, {"datetime", "datetime"}, {"date", "date"}, {"time", "time"},
    {"float", "double"}, {"blob", "blob"}, {"widestring", "nvarchar(255)"}, {"memo", "text"},
    {"unknown", "text"}, {"timestamp", "timestamp"},
};

using enum TDefaultMeaning;

// SQLite's clock is UTC unless 'localtime' is asked for; a double-quoted default that names no
// column is a text; TRUE and FALSE are 1 and 0, which a Boolean column reads as its values.
constexpr TDefaultSourceRow DefaultSourceRows[] = {
    {Null, "", "null"},
    {True, "bool|bit", "true|1|'(?:" TESSALINE_DEFAULT_TRUE_TEXT ")'"},
    {False, "bool|bit", "false|0|'(?:" TESSALINE_DEFAULT_FALSE_TEXT ")'"},
    {True, "", "true"},
    {False, "", "false"},
    {UtcNow, "", R"(current_timestamp|datetime\(\s*'now'\s*\)|)"
                 R"(strftime\(\s*'%Y-%m-%d[ T]%H:%M(?::%S|:%f)?'\s*,\s*'now'\s*\))"},
    {Now, "", R"(datetime\(\s*'now'\s*,\s*'localtime'\s*\)|)"
              R"(strftime\(\s*'%Y-%m-%d[ T]%H:%M(?::%S|:%f)?'\s*,\s*'now'\s*,\s*'localtime'\s*\))"},
    {UtcToday, "", R"(current_date|date\(\s*'now'\s*\)|strftime\(\s*'%Y-%m-%d'\s*,\s*'now'\s*\))"},
    {Today, "", R"(date\(\s*'now'\s*,\s*'localtime'\s*\))"},
    {UtcTime, "", R"(current_time|time\(\s*'now'\s*\))"},
    {TimeOfDay, "", R"(time\(\s*'now'\s*,\s*'localtime'\s*\))"},
    {Text, "", TESSALINE_DEFAULT_TEXT},
    {Text, "", R"x("((?:[^"]|"")*)")x", '"'},
    {Number, "", TESSALINE_DEFAULT_NUMBER},
};

// SQLite takes any value in any column, so every meaning has one form; dates and times are ISO texts.
constexpr TDefaultDestRow DefaultDestRows[] = {
    {Now, "^date$", "", "(date('now', 'localtime'))"},
    {Now, "^time$", "", "(time('now', 'localtime'))"},
    {Now, "", "", "(datetime('now', 'localtime'))"},
    {UtcNow, "^date$", "", "CURRENT_DATE"},
    {UtcNow, "^time$", "", "CURRENT_TIME"},
    {UtcNow, "", "", "CURRENT_TIMESTAMP"},
    {Today, "", "", "(date('now', 'localtime'))"},
    {UtcToday, "", "", "CURRENT_DATE"},
    {TimeOfDay, "", "", "(time('now', 'localtime'))"},
    {UtcTime, "", "", "CURRENT_TIME"},
    // A random (version 4) GUID in its text form.
    {Guid, "", "",
     "(lower(hex(randomblob(4)) || '-' || hex(randomblob(2)) || '-4' || substr(hex(randomblob(2)), 2) || "
     "'-' || substr('89ab', 1 + (abs(random()) % 4), 1) || substr(hex(randomblob(2)), 2) || '-' || "
     "hex(randomblob(6))))"},
    {True, "", "", "1"},
    {False, "", "", "0"},
    {Number, "", "", "%1"},
    {Text, "", "", "'%1'"},
};
// clang-format on

} // namespace

QString TSqliteFieldTypeRules::NeutralName(const QString &text, const QString & /*lookupName*/,
                                           QString &suffix, const QString &tableNeutral) const {
    // SQLite does not hold a column to its declared length; a long declared text goes to a large object.
    if (text.contains(u"varchar") &&
        TextBetween(suffix, QStringLiteral("("), QStringLiteral(")")).trimmed().toInt() >= 256) {
        suffix.clear();
        return QStringLiteral("clob");
    }
    return tableNeutral;
}

// The neutral name SQLite's own affinity rules give a declared type that no row names ("UNSIGNED SMALL
// INT", "VARYING TEXT"); other for a name that only the numeric affinity would take, since such
// columns (JSON, ...) mostly hold text.
QString TSqliteFieldTypeRules::UnknownNeutralName(const QString &lookupName, bool hasSize) const {
    if (lookupName.contains(u"int"))
        return QStringLiteral("bigint");
    if (lookupName.contains(u"char"))
        return QLatin1String(hasSize ? "varchar" : "clob");
    if (lookupName.contains(u"clob") || lookupName.contains(u"text"))
        return QStringLiteral("clob");
    if (lookupName.contains(u"blob"))
        return QStringLiteral("blob");
    if (lookupName.contains(u"real") || lookupName.contains(u"floa") || lookupName.contains(u"doub"))
        return QStringLiteral("double");
    return TFieldTypeRules::UnknownNeutralName(lookupName, hasSize);
}

void RegisterSqliteFieldTypes() {
    RegisterKindTypeTables(QStringLiteral("Sqlite"),
                           {SourceRows, DestRows, {}, FieldKindRows, DefaultSourceRows, DefaultDestRows});
    TRttiUtil::Register<TSqliteFieldTypeRules>();
    // SQLite reports unique constraints as indexes under names it reserves for itself.
    RegisterImplicitIndexPrefix(QStringLiteral("sqlite_autoindex_"));
}

} // namespace tessaline
