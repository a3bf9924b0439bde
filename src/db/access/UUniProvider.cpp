/*
 * Gives the shared defaults of TUniProvider, the connect-string helpers, and a registry that maps
 * provider names to creator functions. RegisterUniProvider fills a function-local table keyed by
 * trimmed, lower-cased names. CreateUniProvider looks a name up there and calls its creator.
 * ResolveOdbcDriver picks the provider's ODBC driver, either the configured name or the provider's
 * default among the installed drivers, and throws with an install hint when neither is available.
 */
#include "db/access/UUniProvider.h"

#include "base/UException.h"
#include "db/access/UOdbc.h"

#include <QHash>
#include <QRegularExpression>

namespace tessaline {

namespace {

// Keyed by the trimmed, lower-cased name.
QHash<QString, TUniProviderCreator> &Providers() {
    // The table is created on first use, so registrations from other files' start-up code find it
    // already constructed.
    static QHash<QString, TUniProviderCreator> providers;
    return providers;
}

QString ProviderKey(const QString &name) {
    return name.trimmed().toLower();
}

} // namespace

void TUniProvider::CheckSettings(const TUniConnection &) const {}

QString TUniProvider::SavepointSql(const QString &name) const {
    // The name is appended as given, without quoting.
    return QStringLiteral("SAVEPOINT ") + name;
}

QString TUniProvider::RollbackToSavepointSql(const QString &name) const {
    return QStringLiteral("ROLLBACK TO SAVEPOINT ") + name;
}

QString TUniProvider::ReleaseSavepointSql(const QString &name) const {
    return QStringLiteral("RELEASE SAVEPOINT ") + name;
}

bool TUniProvider::SingleActiveResult(const TUniConnection &) const {
    return false;
}

// A VARCHAR of size 0 is ftMemo, but a CHAR of size 0 stays ftString. NUMERIC(10,2) is ftBCD;
// NUMERIC(20,2), or a size of 0, is ftFMTBcd. A TIMESTAMP with 3 fraction digits is ftTimeStamp,
// and one with none is ftDateTime. Unknown codes read as ftString.
TFieldType TUniProvider::FieldTypeOf(const TColumnDescription &column) const {
    switch (column.SqlType) {
    case SQL_CHAR:
    case SQL_VARCHAR:
        // A variable type without a size is unlimited ("max").
        return column.Size == 0 && column.SqlType == SQL_VARCHAR ? ftMemo : ftString;
    case SQL_WCHAR:
    case SQL_WVARCHAR:
        return column.Size == 0 && column.SqlType == SQL_WVARCHAR ? ftWideMemo : ftWideString;
    case SQL_LONGVARCHAR:
        return ftMemo;
    case SQL_WLONGVARCHAR:
    case SqlSsXml:
        return ftWideMemo;
    case SQL_DECIMAL:
    case SQL_NUMERIC:
        return column.Size > 0 && column.Size <= 18 && column.Scale <= 4 ? ftBCD : ftFMTBcd;
    case SQL_TINYINT:
        return ftWord;
    case SQL_SMALLINT:
        return ftSmallint;
    case SQL_INTEGER:
        return ftInteger;
    case SQL_BIGINT:
        return ftLargeint;
    case SQL_BIT:
        return ftBoolean;
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
        return ftFloat;
    case SQL_TYPE_DATE:
    case SQL_DATE:
        return ftDate;
    case SQL_TYPE_TIME:
    case SQL_TIME:
    case SqlSsTime2:
        return ftTime;
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP:
        return column.Scale > 0 ? ftTimeStamp : ftDateTime;
    case SqlSsTimestampOffset:
        return ftTimeStampOffset;
    case SQL_BINARY:
        return ftBytes;
    case SQL_VARBINARY:
        // A VARBINARY of size 0 has no limit and is read as a blob.
        return column.Size == 0 ? ftBlob : ftVarBytes;
    case SQL_LONGVARBINARY:
        return ftBlob;
    case SQL_GUID:
        return ftGuid;
    case SqlSsVariant:
        return ftVariant;
    default:
        return ftString;
    }
}

TFieldType TUniProvider::UnicodeFieldTypeOf(const TColumnDescription &column) const {
    // The qualified call uses this class's mapping even when a derived provider overrides
    // FieldTypeOf.
    const TFieldType type = TUniProvider::FieldTypeOf(column);
    if (type == ftString)
        return ftWideString;
    if (type == ftMemo)
        return ftWideMemo;
    return type;
}

// "a;b" becomes "{a;b}" and "x}y" becomes "{x}}y}". A leading or trailing space also forces
// braces. Any other value passes unchanged.
QString TUniProvider::ConnectStringValue(const QString &value) {
    static const QString special = QStringLiteral(";{}");
    bool needsBraces = value.startsWith(u' ') || value.endsWith(u' ');
    for (const QChar c : value) {
        if (special.contains(c))
            needsBraces = true;
    }
    if (!needsBraces)
        return value;
    QString escaped = value;
    escaped.replace(QStringLiteral("}"), QStringLiteral("}}"));
    return u'{' + escaped + u'}';
}

QString TUniProvider::DriverEntry(const QString &driver) {
    QString escaped = driver;
    escaped.replace(QStringLiteral("}"), QStringLiteral("}}"));
    return QStringLiteral("Driver={") + escaped + u'}';
}

QString TUniProvider::MaskConnectString(const QString &connectString) {
    // The value runs to the next ";" or, in braces, to the "}" not followed by another "}".
    static const QRegularExpression password(QStringLiteral("(?i)(\\bPWD=)(\\{(?:[^}]|\\}\\})*\\}|[^;]*)"));
    QString masked = connectString;
    masked.replace(password, QStringLiteral("\\1***"));
    return masked;
}

void RegisterUniProvider(const QStringList &names, TUniProviderCreator creator) {
    QHash<QString, TUniProviderCreator> &providers = Providers();
    // All names are checked first, so that a refused registration leaves none of them behind.
    for (const QString &name : names) {
        const auto found = providers.constFind(ProviderKey(name));
        // Registering a name again with the same creator passes, so a kind may register twice
        // without error.
        if (found != providers.cend() && *found != creator)
            throw Exception(QStringLiteral("RegisterUniProvider: ") + name +
                            QStringLiteral(" is already registered"));
    }
    for (const QString &name : names)
        providers.insert(ProviderKey(name), creator);
}

std::unique_ptr<TUniProvider> CreateUniProvider(const QString &providerName) {
    const QHash<QString, TUniProviderCreator> &providers = Providers();
    const auto found = providers.constFind(ProviderKey(providerName));
    if (found == providers.cend())
        throw Exception(QStringLiteral("Unknown database provider \"%1\".").arg(providerName));
    // Each call makes a new provider instance.
    return (*found)();
}

QString ResolveOdbcDriver(const TUniProvider &provider, const QString &configured,
                          const QStringList &installed) {
    const QString hint = QStringLiteral(" Install it, or name an installed driver in config.ini, section "
                                        "[Drivers], key \"%1\".")
                             .arg(provider.GetDriverKey());
    // A configured name is trimmed and must be a path or one of the installed drivers, compared
    // without case. It is never replaced by the provider's default.
    if (!configured.trimmed().isEmpty()) {
        const QString driver = configured.trimmed();
        // A path names the driver's library itself, which the driver manager loads directly.
        if (driver.contains(u'/') || installed.contains(driver, Qt::CaseInsensitive))
            return driver;
        throw Exception(QStringLiteral("The ODBC driver \"%1\" for %2 is not installed.")
                            .arg(driver, provider.GetProviderName()) +
                        hint);
    }
    // The provider chooses only when nothing is configured.
    const QString driver = provider.DefaultDriver(installed);
    if (!driver.isEmpty())
        return driver;
    throw Exception(QStringLiteral("No ODBC driver for %1 is installed (%2).")
                        .arg(provider.GetProviderName(), provider.DriverInstallHint()) +
                    hint);
}

} // namespace tessaline
