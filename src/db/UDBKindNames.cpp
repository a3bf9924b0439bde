/*
 * Maps between a database kind's three written forms and finds which kinds are registered. The
 * short-code and provider-name lookups need an exact, case-sensitive match. The class-prefix
 * lookup matches any part of the text and ignores case. Any of the three returns its input
 * unchanged when nothing matches. Registry keys are built from GetClassPrefix, so any kind or
 * provider text turns into the same class name.
 */
#include "db/UDBKindNames.h"

#include <utility>

namespace tessaline {

namespace {

using TNamePair = std::pair<QLatin1String, QLatin1String>;

// The first pair whose first text equals the input wins, compared with case, so "ora" stays "ora"
// while "Ora" gives "Oracle".
QString LookUpExact(const QString &text, std::initializer_list<TNamePair> table) {
    for (const TNamePair &pair : table)
        if (text == pair.first)
            return pair.second;
    return text;
}

} // namespace

QString ExpandKindCode(const QString &code) {
    return LookUpExact(code, {{QLatin1String("My"), QLatin1String("Mysql")},
                              {QLatin1String("Ora"), QLatin1String("Oracle")},
                              {QLatin1String("PG"), QLatin1String("Postgres")},
                              {QLatin1String("Sql"), QLatin1String("MsSql")},
                              {QLatin1String("Mdb"), QLatin1String("Access")}});
}

QString GetClassPrefix(const QString &kind) {
    // The order matters: the first rule whose text the kind contains decides.
    static const TNamePair Rules[] = {{QLatin1String("postgres"), QLatin1String("Postgres")},
                                      {QLatin1String("sql server"), QLatin1String("MsSql")},
                                      {QLatin1String("mysql"), QLatin1String("Mysql")},
                                      {QLatin1String("sqlite"), QLatin1String("Sqlite")},
                                      {QLatin1String("dbf"), QLatin1String("DBF")}};
    // Example: "Microsoft SQL Server" contains "sql server" and gives "MsSql"; "SQLite 3" misses
    // the first three rules and gives "Sqlite".
    for (const TNamePair &rule : Rules)
        if (kind.contains(rule.first, Qt::CaseInsensitive))
            return rule.second;
    return kind;
}

QString GetProviderName(const QString &prefix) {
    return LookUpExact(prefix, {{QLatin1String("MsSql"), QLatin1String("SQL Server")},
                                {QLatin1String("Mysql"), QLatin1String("MySQL")},
                                {QLatin1String("Postgres"), QLatin1String("PostgreSQL")},
                                {QLatin1String("Sqlite"), QLatin1String("SQLite")}});
}

QStringList RegisteredKinds() {
    QStringList kinds;
    // A registered name looks like "UMsSqlDBLogonOption.TMsSqlDBLogonOption"; only the part before
    // the first '.' is checked here.
    for (const QString &name : TRttiUtil::RegisteredNames()) {
        const QString unit = name.section(u'.', 0, 0);
        if (!unit.startsWith(u'U') || !unit.endsWith(LogonOptionRole))
            continue;
        // Strips the leading 'U' and the trailing role: for "UMsSqlDBLogonOption" (19 characters)
        // with a 13-character role, mid(1, 5) gives "MsSql".
        const QString prefix = unit.mid(1, unit.size() - 1 - LogonOptionRole.size());
        // A prefix that GetClassPrefix would rewrite does not yield its own key, so it is skipped,
        // and so is any other class in the unit.
        if (!prefix.isEmpty() && name == KindRegistryKey(prefix, LogonOptionRole))
            kinds << prefix;
    }
    return kinds;
}

bool IsRegisteredKind(const QString &prefix) {
    return TRttiUtil::IsRegistered(KindRegistryKey(prefix, LogonOptionRole));
}

QString KindClassName(const QString &kind, const QString &role) {
    // Example: ("SQL Server", "DBHelper") gives "TMsSqlDBHelper".
    return QLatin1Char('T') + GetClassPrefix(kind) + role;
}

QString KindRegistryKey(const QString &kind, const QString &role) {
    return TRttiUtil::QualifiedClassName(KindClassName(kind, role));
}

} // namespace tessaline
