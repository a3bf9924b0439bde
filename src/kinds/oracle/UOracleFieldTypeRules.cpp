#include "kinds/oracle/UOracleFieldTypeRules.h"

namespace tessaline {

namespace {

constexpr bool Sized = TDestTypeRow::Sized;
constexpr bool Bare = TDestTypeRow::Bare;

// clang-format off
constexpr TSourceTypeRow SourceRows[] = {
    {"binary_double", "double"}, {"binary_float", "float"},
    // LONG holds text and LONG RAW bytes; each goes to the large object of its own sort.
    {"long", "clob"}, {"long raw", "blob"},
    {"blob", "blob"}, {"clob", "clob"}, {"nclob", "nclob"}, {"char", "char"}, {"nchar", "nchar"},
    {"varchar2", "varchar"}, {"nvarchar2", "nvarchar"}, {"date", "datetime"}, {"timestamp", "timestamp"},
    {"number", "decimal"}, {"raw", "raw"},
};

constexpr TDestTypeRow DestRows[] = {
    {"char", "char", Sized}, {"nchar", "nchar", Sized}, {"varchar", "varchar2", Sized},
    {"nvarchar", "nvarchar2", Sized}, {"blob", "blob", Bare}, {"clob", "clob", Bare},
    {"nclob", "nclob", Bare}, {"raw", "raw", Sized}, {"bigint", "number", Bare}, {"int", "number", Bare},
    {"bit", "number(1)", Bare}, {"xml", "nclob", Bare}, {"date", "date", Bare}, {"time", "date", Bare},
    {"datetime", "date", Bare}, {"timestamp", "timestamp", Sized}, {"real", "number", Bare},
    {"double", "number", Bare}, {"decimal", "number", Sized}, {"float", "number", Bare},
    {"numeric", "number", Sized}, {"money", "number", Bare},
    // Oracle has no GUID type: the canonical text, 36 characters.
    {"guid", "varchar2", Bare}, {"other", "varchar2", Bare},
};

// Type names a [TypeMap] value may give without a size that take the column's size, beside the
// sized types of the destination rows.
constexpr const char *SizedNames[] = {"varchar", "float"};

constexpr TFieldKindRow FieldKindRows[] = {
    {"integer", "number"}, {"largeint", "number"}, {"bytes", "blob"}, {"boolean", "number(1)"},
    {"string", "varchar2(255)"}, {"datetime", "date"}, {"date", "date"}, {"time", "date"},
    {"float", "number"}, {"blob", "blob"}, {"widestring", "nvarchar2(255)"}, {"memo", "clob"},
    {"unknown", "varchar2(255)"}, {"timestamp", "timestamp"},
};

using enum TDefaultMeaning;

// SYSDATE and SYSTIMESTAMP are the server's local time; the catalog often keeps a line break after
// the default.
constexpr TDefaultSourceRow DefaultSourceRows[] = {
    {Null, "", "null"},
    {UtcNow, "", R"(sys_extract_utc\(\s*(?:systimestamp|current_timestamp)\s*\))"},
    {Today, "", R"(trunc\(\s*(?:sysdate|current_date)\s*\))"},
    {Now, "", R"(sysdate|systimestamp|current_date|current_timestamp(?:\(\d\))?|localtimestamp(?:\(\d\))?)"},
    {Guid, "", R"(sys_guid\(\))"},
    {Text, "", "N?" TESSALINE_DEFAULT_TEXT},
    {Number, "", TESSALINE_DEFAULT_NUMBER},
};

// Oracle has no time of day of its own: a time is a date whose time part counts. Date texts are
// written as ANSI literals, which read the same whatever the session's date format.
#define TESSALINE_ORACLE_TEXTS "char|clob$"
#define TESSALINE_ORACLE_DATES "^date$|^timestamp"
constexpr TDefaultDestRow DefaultDestRows[] = {
    {Now, "^date$", "", "SYSDATE"},
    {Now, "^timestamp", "", "SYSTIMESTAMP"},
    {UtcNow, "^date$", "", "CAST(SYS_EXTRACT_UTC(SYSTIMESTAMP) AS DATE)"},
    {UtcNow, "^timestamp", "", "SYS_EXTRACT_UTC(SYSTIMESTAMP)"},
    {Today, TESSALINE_ORACLE_DATES, "", "TRUNC(SYSDATE)"},
    {UtcToday, TESSALINE_ORACLE_DATES, "", "TRUNC(CAST(SYS_EXTRACT_UTC(SYSTIMESTAMP) AS DATE))"},
    {TimeOfDay, TESSALINE_ORACLE_DATES, "", "SYSDATE"},
    {UtcTime, TESSALINE_ORACLE_DATES, "", "CAST(SYS_EXTRACT_UTC(SYSTIMESTAMP) AS DATE)"},
    {Guid, "^raw|" TESSALINE_ORACLE_TEXTS, "", "SYS_GUID()"},
    {True, "^number|^float|^binary_", "", "1"},
    {True, TESSALINE_ORACLE_TEXTS, "", "'1'"},
    {False, "^number|^float|^binary_", "", "0"},
    {False, TESSALINE_ORACLE_TEXTS, "", "'0'"},
    {Number, "^number|^float|^binary_", "", "%1"},
    {Number, TESSALINE_ORACLE_TEXTS, "", "'%1'"},
    {Text, "^number|^float|^binary_", TESSALINE_DEFAULT_NUMBER, "%1"},
    {Text, TESSALINE_ORACLE_DATES, R"(\d{4}-\d\d-\d\d)", "DATE '%1'"},
    {Text, TESSALINE_ORACLE_DATES, R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d(?:\.\d+)?)", "TIMESTAMP '%1'"},
    {Text, TESSALINE_ORACLE_TEXTS, "", "'%1'"},
};
#undef TESSALINE_ORACLE_TEXTS
#undef TESSALINE_ORACLE_DATES
// clang-format on

} // namespace

QString TOracleFieldTypeRules::NeutralName(const QString & /*text*/, const QString &lookupName,
                                           QString &suffix, const QString &tableNeutral) const {
    if (lookupName == u"number" && (suffix.contains(u",0") || suffix == u"(,)")) {
        suffix.clear();
        return QStringLiteral("bigint");
    }
    if (lookupName == u"timestamp")
        suffix.clear();
    return tableNeutral;
}

QString TOracleFieldTypeRules::FitTypeSize(const QString &typeText, bool withSize, int length) const {
    // Oracle has no raw without a length; a binary column whose length the source did not tell gets the
    // largest one.
    if (typeText == u"raw")
        return QStringLiteral("raw(2000)");
    if (withSize && length > 2000)
        return QLatin1String(typeText.contains(u"nvarchar2") ? "nclob" : "clob");
    return typeText;
}

QString TOracleFieldTypeRules::FixSameKindType(const QString &typeText,
                                               const TDBFieldTypeMap & /*map*/) const {
    return typeText == u"number(,)" ? QStringLiteral("number") : typeText;
}

bool TOracleFieldTypeRules::CanIndex(const QString &type) const {
    static const QStringList Lobs{QStringLiteral("blob"), QStringLiteral("clob"), QStringLiteral("nclob")};
    return !Lobs.contains(type);
}

void RegisterOracleFieldTypes() {
    RegisterKindTypeTables(QStringLiteral("Oracle"), {SourceRows, DestRows, SizedNames, FieldKindRows,
                                                      DefaultSourceRows, DefaultDestRows});
    TRttiUtil::Register<TOracleFieldTypeRules>();
}

} // namespace tessaline
