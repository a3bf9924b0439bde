#include "kinds/postgres/UPostgresFieldTypeRules.h"

#include "base/UStrUtils.h"

namespace tessaline {

namespace {

constexpr bool Sized = TDestTypeRow::Sized;
constexpr bool Bare = TDestTypeRow::Bare;

// clang-format off
// The names format_type gives, the aliases of the catalog (int4, bpchar, ...) and the serial kinds.
constexpr TSourceTypeRow SourceRows[] = {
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
    {"xml", "xml"}, {"json", "clob"}, {"jsonb", "clob"}, {"bytea", "blob"}, {"uuid", "guid"},
    {"cidr", "varchar"}, {"inet", "varchar"}, {"macaddr", "varchar"}, {"macaddr8", "varchar"},
};

constexpr TDestTypeRow DestRows[] = {
    {"char", "char", Sized}, {"nchar", "char", Sized}, {"varchar", "varchar", Sized},
    {"nvarchar", "varchar", Sized}, {"blob", "bytea", Bare}, {"clob", "text", Bare}, {"nclob", "text", Bare},
    {"raw", "bytea", Bare}, {"bigint", "bigint", Bare}, {"int", "integer", Bare}, {"bit", "boolean", Bare},
    {"xml", "xml", Bare}, {"date", "date", Bare}, {"time", "time", Sized}, {"datetime", "timestamp", Bare},
    {"timestamp", "timestamp", Sized}, {"real", "real", Bare}, {"double", "double precision", Bare},
    {"decimal", "numeric", Sized}, {"float", "double precision", Bare}, {"numeric", "numeric", Sized},
    {"money", "numeric(19,4)", Bare}, {"guid", "uuid", Bare}, {"other", "text", Bare},
};

// Type names a [TypeMap] value may give without a size that take the column's size, beside the
// sized types of the destination rows.
constexpr const char *SizedNames[] = {"character", "character varying", "bit", "bit varying", "decimal"};

constexpr TFieldKindRow FieldKindRows[] = {
    {"integer", "integer"}, {"largeint", "bigint"}, {"bytes", "bytea"}, {"boolean", "boolean"},
    {"string", "varchar(255)"}, {"datetime", "timestamp"}, {"date", "date"}, {"time", "time"},
    {"float", "double precision"}, {"blob", "bytea"}, {"widestring", "varchar(255)"}, {"memo", "text"},
    {"unknown", "text"}, {"timestamp", "timestamp"}, {"guid", "uuid"},
};

using enum TDefaultMeaning;

// The catalog writes a literal with the cast to its column's type: 'abc'::character varying,
// 0::numeric, NULL::text. now() and CURRENT_TIMESTAMP are the session's local time.
#define TESSALINE_POSTGRES_CAST R"((?:::[a-z_ ]+(?:\(\d+(?:,\s*\d+)?\))?(?:\[\])?)*)"
constexpr TDefaultSourceRow DefaultSourceRows[] = {
    {Counter, "", R"(nextval\(.*\))"},
    {Null, "", "null" TESSALINE_POSTGRES_CAST},
    {True, "", "true"},
    {False, "", "false"},
    {UtcNow, "", R"(timezone\('utc'(?:::text)?,\s*(?:now\(\)|current_timestamp)\)|)"
                 R"(\(?(?:now\(\)|current_timestamp)\)?\s+at\s+time\s+zone\s+'utc'(?:::text)?)"},
    {Now, "", R"(now\(\)|current_timestamp(?:\(\d\))?|localtimestamp(?:\(\d\))?|)"
              R"(transaction_timestamp\(\)|statement_timestamp\(\)|clock_timestamp\(\))"},
    {Today, "", R"(current_date|\('now'::text\)::date|'now'::text::date)"},
    {TimeOfDay, "", R"(current_time(?:\(\d\))?|localtime(?:\(\d\))?)"},
    {Guid, "", R"(gen_random_uuid\(\)|uuid_generate_v[14]\(\))"},
    {Text, "", TESSALINE_DEFAULT_TEXT TESSALINE_POSTGRES_CAST},
    {Number, "", TESSALINE_DEFAULT_NUMBER TESSALINE_POSTGRES_CAST},
};

// PostgreSQL checks a default against its column when the table is made: only the forms its column
// can hold are written, so that a default never costs the table.
#define TESSALINE_POSTGRES_NUMBERS "^(?:small|big)?int|^integer|^numeric|^decimal|^real|^double|^float"
#define TESSALINE_POSTGRES_TEXTS "char|^text|^name$|^citext"
#define TESSALINE_POSTGRES_TIMESTAMPS "^timestamp"
constexpr TDefaultDestRow DefaultDestRows[] = {
    {Now, "^date$", "", "CURRENT_DATE"},
    {Now, "^time(?!stamp)", "", "LOCALTIME"},
    {Now, TESSALINE_POSTGRES_TIMESTAMPS "|" TESSALINE_POSTGRES_TEXTS, "", "CURRENT_TIMESTAMP"},
    {UtcNow, "^date$", "", "(now() at time zone 'utc')::date"},
    {UtcNow, "^time(?!stamp)", "", "(now() at time zone 'utc')::time"},
    // A moment with its time zone is the same moment whichever zone it is read in.
    {UtcNow, "^timestamp.*with time zone|^timestamptz", "", "CURRENT_TIMESTAMP"},
    {UtcNow, TESSALINE_POSTGRES_TIMESTAMPS "|" TESSALINE_POSTGRES_TEXTS, "", "(now() at time zone 'utc')"},
    {Today, "^date$|" TESSALINE_POSTGRES_TIMESTAMPS "|" TESSALINE_POSTGRES_TEXTS, "", "CURRENT_DATE"},
    {UtcToday, "^date$|" TESSALINE_POSTGRES_TIMESTAMPS "|" TESSALINE_POSTGRES_TEXTS, "",
     "(now() at time zone 'utc')::date"},
    {TimeOfDay, "^time|" TESSALINE_POSTGRES_TEXTS, "", "LOCALTIME"},
    {UtcTime, "^time|" TESSALINE_POSTGRES_TEXTS, "", "(now() at time zone 'utc')::time"},
    {Guid, "^uuid$|" TESSALINE_POSTGRES_TEXTS, "", "gen_random_uuid()"},
    {True, "^bool", "", "true"},
    {True, TESSALINE_POSTGRES_NUMBERS, "", "1"},
    {True, TESSALINE_POSTGRES_TEXTS, "", "'1'"},
    {False, "^bool", "", "false"},
    {False, TESSALINE_POSTGRES_NUMBERS, "", "0"},
    {False, TESSALINE_POSTGRES_TEXTS, "", "'0'"},
    {Number, TESSALINE_POSTGRES_NUMBERS, "", "%1"},
    {Number, TESSALINE_POSTGRES_TEXTS, "", "'%1'"},
    {Text, TESSALINE_POSTGRES_NUMBERS, TESSALINE_DEFAULT_NUMBER, "%1"},
    {Text, "^date$|" TESSALINE_POSTGRES_TIMESTAMPS, TESSALINE_DEFAULT_DATE, "'%1'"},
    {Text, "^time(?!stamp)", TESSALINE_DEFAULT_TIME, "'%1'"},
    {Text, "^bool", TESSALINE_DEFAULT_TRUE_TEXT "|" TESSALINE_DEFAULT_FALSE_TEXT, "'%1'"},
    {Text, "^uuid$", TESSALINE_DEFAULT_GUID, "'%1'"},
    {Text, TESSALINE_POSTGRES_TEXTS, "", "'%1'"},
};
#undef TESSALINE_POSTGRES_CAST
#undef TESSALINE_POSTGRES_NUMBERS
#undef TESSALINE_POSTGRES_TEXTS
#undef TESSALINE_POSTGRES_TIMESTAMPS
// clang-format on

} // namespace

void TPostgresFieldTypeRules::SplitTypeName(QString &lookupName, QString &suffix) const {
    // "timestamp(3) with time zone": the precision stands inside the name.
    const QString trimmed = suffix.trimmed();
    const qsizetype close = trimmed.indexOf(QLatin1Char(')'));
    if (close >= 0 && close < trimmed.size() - 1) {
        const QString tail = trimmed.mid(close + 1).trimmed().toLower();
        lookupName += (tail.front().isLetter() ? QStringLiteral(" ") : QString()) + tail;
        suffix = trimmed.left(close + 1);
    }
}

QString TPostgresFieldTypeRules::NeutralName(const QString &text, const QString &lookupName, QString &suffix,
                                             const QString &tableNeutral) const {
    if (text == u"numeric(,)") {
        suffix.clear();
        return QStringLiteral("numeric");
    }
    // A bit string longer than one bit is kept as its text of 0s and 1s.
    const QString size = suffix.trimmed();
    if (lookupName == u"bit" && !size.isEmpty() && size != u"(1)")
        return QStringLiteral("varchar");
    // A character varying without a length is as long as a text.
    if ((lookupName == u"character varying" || lookupName == u"varchar") && size.isEmpty())
        return QStringLiteral("clob");
    return tableNeutral;
}

QString TPostgresFieldTypeRules::FitTypeSize(const QString &typeText, bool withSize, int length) const {
    if (typeText.contains(u"bytea"))
        return QStringLiteral("bytea");
    // PostgreSQL has no varchar(max) and no varchar beyond 10,485,760 characters; text holds both.
    constexpr int MaxVarcharLength = 10485760;
    const bool isMax = withSize && TextBetween(typeText, QStringLiteral("("), QStringLiteral(")"))
                                           .trimmed()
                                           .compare(u"max", Qt::CaseInsensitive) == 0;
    if (isMax || (withSize && length > MaxVarcharLength))
        return QStringLiteral("text");
    return typeText;
}

QString TPostgresFieldTypeRules::FixSameKindType(const QString &typeText,
                                                 const TDBFieldTypeMap & /*map*/) const {
    if (typeText == u"numeric(,)")
        return QStringLiteral("numeric");
    if (typeText == u"character varying()")
        return QStringLiteral("character varying(255)");
    if (typeText == u"character")
        return QStringLiteral("character(255)");
    return typeText;
}

void RegisterPostgresFieldTypes() {
    RegisterKindTypeTables(QStringLiteral("Postgres"), {SourceRows, DestRows, SizedNames, FieldKindRows,
                                                        DefaultSourceRows, DefaultDestRows});
    TRttiUtil::Register<TPostgresFieldTypeRules>();
}

} // namespace tessaline
