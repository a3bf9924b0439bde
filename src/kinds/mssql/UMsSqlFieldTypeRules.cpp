/*
 * Holds SQL Server's type and default tables and the rules the schema layer applies on top of
 * them. RegisterMsSqlFieldTypes hands the tables to the shared registry under the kind name
 * "MsSql" and registers the rules class. Source rows map a server type name to a neutral name, and
 * destination rows map a neutral name back, marking whether it keeps a size. The default rows read
 * a catalog default into a meaning and write a meaning back in a form the column can hold. The
 * rules methods then adjust single types: decimal(18,0) as bigint, long sizes as (MAX), and (MAX)
 * types as text, ntext and image for version 8 and below.
 */
#include "kinds/mssql/UMsSqlFieldTypeRules.h"

#include "base/UStrUtils.h"
#include "log/ULog.h"
#include "schema/UDBFieldTypeMap.h"

#include <QRegularExpression>

namespace tessaline {

namespace {

constexpr bool Sized = TDestTypeRow::Sized;
constexpr bool Bare = TDestTypeRow::Bare;

// clang-format off
constexpr TSourceTypeRow SourceRows[] = {
    {"bigint", "bigint"}, {"binary", "raw"}, {"bit", "bit"}, {"char", "char"}, {"date", "date"},
    {"datetime", "datetime"},
    // Without its own row a datetime2 column became text and every date landed as text.
    {"datetime2", "timestamp"},
    {"decimal", "decimal"}, {"float", "float"}, {"image", "blob"}, {"int", "int"}, {"money", "money"},
    {"nchar", "nchar"}, {"ntext", "nclob"}, {"numeric", "numeric"}, {"nvarchar", "nvarchar"},
    {"nvarchar(MAX)", "nclob"}, {"real", "real"}, {"smalldatetime", "datetime"}, {"smallint", "int"},
    {"smallmoney", "money"}, {"sql_variant", "other"}, {"text", "clob"}, {"timestamp", "varchar"},
    {"tinyint", "int"}, {"uniqueidentifier", "guid"}, {"varbinary", "blob"}, {"varbinary(MAX)", "blob"},
    {"varchar", "varchar"}, {"varchar(MAX)", "clob"}, {"xml", "xml"},
};

// Neutral name to SQL Server type. A Sized row keeps the column's size, so nvarchar of size 50
// gives nvarchar(50); a Bare row writes the name alone, as with blob giving varbinary(MAX).
constexpr TDestTypeRow DestRows[] = {
    {"char", "char", Sized}, {"nchar", "nchar", Sized}, {"varchar", "varchar", Sized},
    {"nvarchar", "nvarchar", Sized}, {"blob", "varbinary(MAX)", Bare}, {"clob", "varchar(MAX)", Bare},
    {"nclob", "nvarchar(MAX)", Bare}, {"raw", "binary", Sized}, {"bigint", "bigint", Bare},
    {"int", "int", Bare}, {"bit", "bit", Bare}, {"xml", "xml", Bare}, {"date", "datetime", Bare},
    {"time", "datetime", Bare}, {"datetime", "datetime", Bare}, {"timestamp", "datetime", Bare},
    {"real", "real", Bare},
    // real holds 7 digits; a double keeps its 15 only in float.
    {"double", "float", Bare},
    {"decimal", "decimal", Sized}, {"float", "float", Bare}, {"numeric", "numeric", Sized},
    {"money", "money", Bare}, {"guid", "uniqueidentifier", Bare}, {"other", "varchar", Bare},
};

// Type names a [TypeMap] value may give without a size that take the column's size, beside the
// sized types of the destination rows.
constexpr const char *SizedNames[] = {"varbinary", "datetime2", "datetimeoffset", "time"};

// Type for each field kind name; the two text kinds and unknown get a fixed length of 255.
constexpr TFieldKindRow FieldKindRows[] = {
    {"integer", "int"}, {"largeint", "bigint"}, {"bytes", "binary"}, {"boolean", "bit"},
    {"string", "varchar(255)"}, {"datetime", "datetime"}, {"date", "datetime"}, {"time", "datetime"},
    {"float", "float"}, {"blob", "varbinary(MAX)"}, {"widestring", "nvarchar(255)"},
    {"memo", "varchar(MAX)"}, {"unknown", "varchar(255)"}, {"timestamp", "datetime"},
    {"guid", "uniqueidentifier"},
};

using enum TDefaultMeaning;

// The catalog keeps a default in parentheses, a number in two: ((0)), ('abc'), (N'abc'), (getdate()).
#define TESSALINE_MSSQL_NOW R"((?:getdate\(\)|sysdatetime\(\)|current_timestamp))"
// Each row gives a meaning, a pattern on the column's type (empty for any type) and a pattern on
// the default's text. Today matches both convert(date, getdate()) with an optional style number
// such as ", 112" and cast(getdate() as date), with or without brackets around date.
constexpr TDefaultSourceRow DefaultSourceRows[] = {
    {Null, "", "null"},
    {True, "^bit$", "1|'(?:1|true)'"},
    {False, "^bit$", "0|'(?:0|false)'"},
    {Now, "", TESSALINE_MSSQL_NOW R"(|sysdatetimeoffset\(\))"},
    {UtcNow, "", R"(getutcdate\(\)|sysutcdatetime\(\))"},
    {Today, "", R"(convert\(\s*\[?date\]?\s*,\s*)" TESSALINE_MSSQL_NOW R"((?:\s*,\s*\d+)?\s*\)|)"
                R"(cast\(\s*)" TESSALINE_MSSQL_NOW R"(\s+as\s+\[?date\]?\s*\))"},
    {TimeOfDay, "", R"(convert\(\s*\[?time\]?\s*,\s*)" TESSALINE_MSSQL_NOW R"((?:\s*,\s*\d+)?\s*\)|)"
                    R"(cast\(\s*)" TESSALINE_MSSQL_NOW R"(\s+as\s+\[?time\]?\s*\))"},
    {Guid, "", R"(newid\(\)|newsequentialid\(\))"},
    {Text, "", "N?" TESSALINE_DEFAULT_TEXT},
    {Number, "", TESSALINE_DEFAULT_NUMBER},
};
#undef TESSALINE_MSSQL_NOW

// SQL Server converts a default to its column's type when the table is made, and refuses one it
// cannot convert: only the forms the column can hold are written.
#define TESSALINE_MSSQL_NUMBERS "int$|^decimal|^numeric|^real|^float|money$"
#define TESSALINE_MSSQL_TEXTS "char|text$"
#define TESSALINE_MSSQL_DATES "date|time"
// Each row gives a meaning, a pattern on the destination type, a pattern the value must match
// (empty for any value) and the text to write, with %1 for the value. "int$" also takes bigint,
// smallint and tinyint; "char" takes varchar and nchar; "date|time" takes datetime2 and
// smalldatetime. True is therefore written as 1 on a bit or numeric column but as '1' on a
// character column. A Text default reaches a bit column only when it reads 0, 1, true or false.
constexpr TDefaultDestRow DefaultDestRows[] = {
    {Now, TESSALINE_MSSQL_DATES "|" TESSALINE_MSSQL_TEXTS, "", "getdate()"},
    {UtcNow, TESSALINE_MSSQL_DATES "|" TESSALINE_MSSQL_TEXTS, "", "getutcdate()"},
    {Today, TESSALINE_MSSQL_DATES "|" TESSALINE_MSSQL_TEXTS, "", "CONVERT(date, getdate())"},
    {UtcToday, TESSALINE_MSSQL_DATES "|" TESSALINE_MSSQL_TEXTS, "", "CONVERT(date, getutcdate())"},
    {TimeOfDay, TESSALINE_MSSQL_DATES "|" TESSALINE_MSSQL_TEXTS, "", "CONVERT(time, getdate())"},
    {UtcTime, TESSALINE_MSSQL_DATES "|" TESSALINE_MSSQL_TEXTS, "", "CONVERT(time, getutcdate())"},
    {Guid, "^uniqueidentifier$|" TESSALINE_MSSQL_TEXTS, "", "newid()"},
    {True, "^bit$|" TESSALINE_MSSQL_NUMBERS, "", "1"},
    {True, TESSALINE_MSSQL_TEXTS, "", "'1'"},
    {False, "^bit$|" TESSALINE_MSSQL_NUMBERS, "", "0"},
    {False, TESSALINE_MSSQL_TEXTS, "", "'0'"},
    {Number, "^bit$|" TESSALINE_MSSQL_NUMBERS, "", "%1"},
    {Number, TESSALINE_MSSQL_TEXTS, "", "'%1'"},
    {Text, "^bit$", "[01]|true|false", "'%1'"},
    {Text, TESSALINE_MSSQL_NUMBERS, TESSALINE_DEFAULT_NUMBER, "%1"},
    {Text, TESSALINE_MSSQL_DATES, TESSALINE_DEFAULT_DATE "|" TESSALINE_DEFAULT_TIME, "'%1'"},
    {Text, "^uniqueidentifier$", TESSALINE_DEFAULT_GUID, "'%1'"},
    {Text, TESSALINE_MSSQL_TEXTS, "", "N'%1'"},
};
#undef TESSALINE_MSSQL_NUMBERS
#undef TESSALINE_MSSQL_TEXTS
#undef TESSALINE_MSSQL_DATES
// clang-format on

// SQL Server 2000 and older know no (MAX) types; their large objects are text, ntext and image.
QString OldSqlServerType(const QString &typeText) {
    // The comparison is upper-cased, so varchar(max) in any letter case matches. A sized type, or
    // any other type, comes back unchanged, while a match comes back upper-case.
    const QString upper = typeText.toUpper();
    if (upper == u"VARCHAR(MAX)")
        return QStringLiteral("TEXT");
    if (upper == u"NVARCHAR(MAX)")
        return QStringLiteral("NTEXT");
    if (upper == u"VARBINARY(MAX)")
        return QStringLiteral("IMAGE");
    return typeText;
}

bool IsOldSqlServer(const TDBFieldTypeMap &map) {
    // Version 8 is SQL Server 2000, so this holds for 2000 and every older server.
    return map.GetDestServerVersion() <= 8;
}

} // namespace

QString TMsSqlFieldTypeRules::NeutralName(const QString &text, const QString & /*lookupName*/,
                                          QString &suffix, const QString &tableNeutral) const {
    // Only the exact text decimal(18,0), with no blank, becomes bigint, and its size suffix is
    // dropped. Any other text keeps the neutral name the table gave.
    if (text == u"decimal(18,0)") {
        suffix.clear();
        return QStringLiteral("bigint");
    }
    return tableNeutral;
}

QString TMsSqlFieldTypeRules::FitTypeSize(const QString &typeText, bool withSize, int length) const {
    // A sized type longer than 4000 becomes its base name with (MAX); a length of 8000 on nvarchar
    // gives nvarchar(MAX). A type without a size, or of length 4000 or less, stays as it is.
    if (withSize && length > 4000)
        return TDBFieldTypeMap::GetBaseTypeName(typeText) + QStringLiteral("(MAX)");
    return typeText;
}

QString TMsSqlFieldTypeRules::FixSameKindType(const QString &typeText, const TDBFieldTypeMap &map) const {
    return IsOldSqlServer(map) ? OldSqlServerType(typeText) : typeText;
}

// Same swap as FixSameKindType, but it also logs: on an old server the log line is written even
// when the type came back unchanged.
QString TMsSqlFieldTypeRules::FinishType(const QString &typeText, const TDBFieldTypeMap &map) const {
    if (!IsOldSqlServer(map))
        return typeText;
    const QString result = OldSqlServerType(typeText);
    TLog::Global().Info(QStringLiteral("For SQL Server version : ") +
                        QString::number(map.GetDestServerVersion()) + QStringLiteral(" => ") + result);
    return result;
}

bool TMsSqlFieldTypeRules::CanIndex(const QString &type) const {
    // Any type text holding "(max)", in any letter case, is refused for an index; every other type
    // is allowed.
    return !type.toLower().contains(u"(max)");
}

void RegisterMsSqlFieldTypes() {
    RegisterKindTypeTables(QStringLiteral("MsSql"), {SourceRows, DestRows, SizedNames, FieldKindRows,
                                                     DefaultSourceRows, DefaultDestRows});
    TRttiUtil::Register<TMsSqlFieldTypeRules>();
}

std::optional<int> TMsSqlFieldTypeRules::ParseServerVersion(const QString &versionText) const {
    // A text without the product name gives no version. Otherwise the number before the first dot
    // is tried first, so "Microsoft SQL Server 12.0.2000.8" gives 12.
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
    // For "2019 (RTM) - 15.0.2000.5" the first try fails on "2019 (RTM) - 15". Here the first
    // number followed by a dot and a digit is taken, which is 15; the year has no dot after it.
    const QRegularExpressionMatch match = VersionNumber.match(rest);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toInt();
}

} // namespace tessaline
