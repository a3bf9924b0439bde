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
    RegisterKindTypeTables(QStringLiteral("Oracle"), {SourceRows, DestRows, SizedNames, FieldKindRows});
    TRttiUtil::Register<TOracleFieldTypeRules>();
}

} // namespace tessaline
