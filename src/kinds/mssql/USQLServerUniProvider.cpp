/*
 * Builds the ODBC connection text for SQL Server and answers the provider's questions about
 * scripts, savepoints, result sets and column types. BuildConnectString picks its keys by driver:
 * FreeTDS gets Server and Port apart plus a fixed TDS version, while the other drivers get the
 * port after a comma in Server. Authentication, encryption and MARS come from the connection's
 * provider-specific options. DefaultDriver chooses among the installed drivers in a fixed order of
 * preference.
 */
#include "kinds/mssql/USQLServerUniProvider.h"

#include "db/access/UOdbc.h"
#include "db/access/UUniConnection.h"

#include <QStringList>

namespace tessaline {

namespace {

// Order of preference, tried from the top: driver 18, then 17, then FreeTDS.
const QStringList &PreferredDrivers() {
    static const QStringList drivers = {QStringLiteral("ODBC Driver 18 for SQL Server"),
                                        QStringLiteral("ODBC Driver 17 for SQL Server"),
                                        QStringLiteral("FreeTDS")};
    return drivers;
}

QString Entry(const QString &key, const QString &value) {
    return key + u'=' + TUniProvider::ConnectStringValue(value) + u';';
}

// "yes", "no" or "strict" for the option's text; empty when it is not set.
QString EncryptSetting(const QString &text) {
    // Case and blanks are ignored. "true", "yes", "mandatory" or a non-zero number such as " 2 "
    // give yes; "strict" stays strict; "0", "false" or any other word gives no.
    const QString value = text.trimmed().toLower();
    if (value.isEmpty())
        return QString();
    if (value == u"strict")
        return QStringLiteral("strict");
    bool isNumber = false;
    const int number = value.toInt(&isNumber);
    if (value == u"true" || value == u"yes" || value == u"mandatory" || (isNumber && number != 0))
        return QStringLiteral("yes");
    return QStringLiteral("no");
}

} // namespace

// Either word anywhere in the driver text, in any letter case, marks FreeTDS.
bool TSQLServerUniProvider::IsFreeTds(const QString &driver) {
    return driver.contains(QStringLiteral("freetds"), Qt::CaseInsensitive) ||
           driver.contains(QStringLiteral("tdsodbc"), Qt::CaseInsensitive);
}

// The first preferred driver found among the installed ones, compared without case; empty text
// when none is installed.
QString TSQLServerUniProvider::DefaultDriver(const QStringList &installed) const {
    for (const QString &driver : PreferredDrivers()) {
        if (installed.contains(driver, Qt::CaseInsensitive))
            return driver;
    }
    return QString();
}

QString TSQLServerUniProvider::DriverInstallHint() const {
    return QStringLiteral(
        "looked for \"ODBC Driver 18 for SQL Server\", \"ODBC Driver 17 for SQL Server\" and "
        "\"FreeTDS\"; on Debian: apt-get install msodbcsql18, or apt-get install tdsodbc");
}

QString TSQLServerUniProvider::BuildConnectString(const TUniConnection &connection,
                                                  const QString &driver) const {
    const bool freeTds = IsFreeTds(driver);
    const QString server = connection.Server().trimmed();
    const int port = connection.Port();
    const bool hasInstance = server.contains(u'\\');
    // A named instance finds its own port through the SQL Server Browser; a port given with it
    // other than the default one still wins.
    const bool usePort = port > 0 && !server.contains(u',') && !(hasInstance && port == 1433);

    QString text = DriverEntry(driver) + u';';
    if (freeTds) {
        text += Entry(QStringLiteral("Server"), server);
        if (usePort)
            text += Entry(QStringLiteral("Port"), QString::number(port));
        // 7.4 knows every type of SQL Server 2008 and later (date, time, datetime2, datetimeoffset).
        text += QStringLiteral("TDS_Version=7.4;ClientCharset=UTF-8;");
    } else {
        // The port follows a comma: host with 1500 gives Server=host,1500, and host\INST with 1433
        // gives Server=host\INST. A server text that already holds a comma keeps its own port.
        text += Entry(QStringLiteral("Server"), usePort ? server + u',' + QString::number(port) : server);
    }
    if (!connection.Database().isEmpty())
        text += Entry(QStringLiteral("Database"), connection.Database());
    // Windows authentication only when the option reads auWindows in any case; any other value, or
    // none, sends user and password.
    if (connection.SpecificOption(QStringLiteral("Authentication"))
            .compare(u"auWindows", Qt::CaseInsensitive) == 0) {
        text += QStringLiteral("Trusted_Connection=yes;");
    } else {
        text += Entry(QStringLiteral("UID"), connection.Username());
        text += Entry(QStringLiteral("PWD"), connection.Password());
    }
    const QString encrypt = EncryptSetting(connection.SpecificOption(QStringLiteral("Encrypt")));
    if (freeTds) {
        // FreeTDS does not check the server's certificate unless told where the authorities are.
        if (!encrypt.isEmpty())
            text += encrypt == u"no" ? QStringLiteral("Encryption=request;")
                                     : QStringLiteral("Encryption=require;");
    } else {
        // The Microsoft drivers get yes, no or strict as given. TrustServerCertificate is written
        // only when its option holds text: yes when it reads true, no otherwise.
        if (!encrypt.isEmpty())
            text += Entry(QStringLiteral("Encrypt"), encrypt);
        const QString trust = connection.SpecificOption(QStringLiteral("TrustServerCertificate"));
        if (!trust.trimmed().isEmpty())
            text += connection.SpecificOptionIsTrue(QStringLiteral("TrustServerCertificate"))
                        ? QStringLiteral("TrustServerCertificate=yes;")
                        : QStringLiteral("TrustServerCertificate=no;");
        // MARS is asked for only when the option is true; FreeTDS never gets it, which
        // SingleActiveResult reflects.
        if (connection.SpecificOptionIsTrue(QStringLiteral("MultipleActiveResultSets")))
            text += QStringLiteral("MARS_Connection=yes;");
    }
    text += QStringLiteral("APP=Tessaline;");
    return text;
}

TScriptRules TSQLServerUniProvider::ScriptRules() const {
    // sqlcmd: a batch runs up to its "GO" line, whatever ";" it holds.
    TScriptRules rules;
    // The lexer nests comments and reads [bracketed] names, and GO lines end batches.
    rules.Lexer.NestedComments = true;
    rules.Lexer.BracketNames = true;
    rules.GoLines = true;
    return rules;
}

QString TSQLServerUniProvider::SavepointSql(const QString &name) const {
    // SQL Server marks a savepoint with SAVE TRANSACTION and returns to it with ROLLBACK
    // TRANSACTION.
    return QStringLiteral("SAVE TRANSACTION ") + name;
}

QString TSQLServerUniProvider::RollbackToSavepointSql(const QString &name) const {
    return QStringLiteral("ROLLBACK TRANSACTION ") + name;
}

// There is no release statement, so the text is empty.
QString TSQLServerUniProvider::ReleaseSavepointSql(const QString &) const {
    return QString();
}

bool TSQLServerUniProvider::SingleActiveResult(const TUniConnection &connection) const {
    // One open result at a time on FreeTDS, or on any other driver unless MultipleActiveResultSets
    // is on.
    return IsFreeTds(connection.ConnectedDriver()) ||
           !connection.SpecificOptionIsTrue(QStringLiteral("MultipleActiveResultSets"));
}

TFieldType TSQLServerUniProvider::FieldTypeOf(const TColumnDescription &column) const {
    // Compared lower-cased: datetime2 gives ftTimeStamp while datetime and smalldatetime give
    // ftDateTime. xml and ntext are wide memos, text a plain memo. Any other type falls to the
    // base mapping.
    const QString name = column.TypeName.toLower();
    if (name == u"datetime" || name == u"smalldatetime")
        return ftDateTime;
    if (name == u"datetime2")
        return ftTimeStamp;
    if (name == u"datetimeoffset")
        return ftTimeStampOffset;
    if (name == u"time")
        return ftTime;
    if (name == u"date")
        return ftDate;
    if (name == u"money" || name == u"smallmoney")
        return ftCurrency;
    if (name == u"uniqueidentifier")
        return ftGuid;
    if (name == u"xml" || name == u"ntext")
        return ftWideMemo;
    if (name == u"text")
        return ftMemo;
    if (name == u"image")
        return ftBlob;
    if (name == u"sql_variant")
        return ftVariant;
    return TUniProvider::FieldTypeOf(column);
}

} // namespace tessaline
