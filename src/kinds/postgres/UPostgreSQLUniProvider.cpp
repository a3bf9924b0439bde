#include "kinds/postgres/UPostgreSQLUniProvider.h"

#include "db/access/UOdbc.h"
#include "db/access/UUniConnection.h"

namespace tessaline {

QString TPostgreSQLUniProvider::DefaultDriver(const QStringList &installed) const {
    return installed.contains(QStringLiteral("PostgreSQL Unicode"), Qt::CaseInsensitive)
               ? QStringLiteral("PostgreSQL Unicode")
               : QString();
}

QString TPostgreSQLUniProvider::DriverInstallHint() const {
    return QStringLiteral("looked for \"PostgreSQL Unicode\"; on Debian: apt-get install odbc-postgresql");
}

QString TPostgreSQLUniProvider::BuildConnectString(const TUniConnection &connection,
                                                   const QString &driver) const {
    QString text = DriverEntry(driver) + u';';
    text += QStringLiteral("Server=") + ConnectStringValue(connection.Server()) + u';';
    if (connection.Port() > 0)
        text += QStringLiteral("Port=") + QString::number(connection.Port()) + u';';
    if (!connection.Database().isEmpty())
        text += QStringLiteral("Database=") + ConnectStringValue(connection.Database()) + u';';
    text += QStringLiteral("UID=") + ConnectStringValue(connection.Username()) + u';';
    text += QStringLiteral("PWD=") + ConnectStringValue(connection.Password()) + u';';
    // Without a server cursor the driver reads a whole result into memory before the first row.
    // With one, each round trip brings the larger of "Fetch" and the rows the query fetches at a
    // time: at the default of 1, a query's rows per fetch are its rows per round trip.
    if (connection.SpecificOptionIsTrue(QStringLiteral("FetchAll"))) {
        text += QStringLiteral("UseDeclareFetch=0;");
    } else {
        bool isNumber = false;
        const int fetch = connection.SpecificOption(QStringLiteral("Fetch")).toInt(&isNumber);
        text += QStringLiteral("UseDeclareFetch=1;Fetch=%1;").arg(isNumber && fetch > 0 ? fetch : 1);
    }
    // Booleans as booleans (not as the texts "1"/"0"), bytea as binary large objects. The
    // driver's default protocol stays: a failing statement in a transaction is rolled back alone.
    text += QStringLiteral("BoolsAsChar=0;ByteaAsLongVarBinary=1;");
    // Debian registers the driver with its communication log on: a file in /tmp per process,
    // holding statements and so data. These keep the connection's own traffic out of it; the access
    // layer's copy of the registrations keeps the driver from logging once the connection closes.
    text += QStringLiteral("CommLog=0;Debug=0;");
    const QString sslMode = connection.SpecificOption(QStringLiteral("SSLMode")).trimmed();
    if (!sslMode.isEmpty())
        text += QStringLiteral("SSLmode=") + ConnectStringValue(sslMode) + u';';
    return text;
}

TScriptRules TPostgreSQLUniProvider::ScriptRules() const {
    // psql: ";" ends a statement unless it stands inside parentheses or a BEGIN ATOMIC routine
    // body. Plain literals keep backslashes (standard_conforming_strings, on by default).
    TScriptRules rules;
    rules.Lexer.NestedComments = true;
    rules.Lexer.EscapeStrings = true;
    rules.Lexer.DollarQuotes = true;
    rules.ParenthesesHoldSemicolons = true;
    rules.CreatedBlocks = "FUNCTION PROCEDURE";
    rules.BlockEnd = TBlockEnd::MatchingEnd;
    return rules;
}

TFieldType TPostgreSQLUniProvider::FieldTypeOf(const TColumnDescription &column) const {
    const QString name = column.TypeName.toLower();
    // The driver hands timestamptz values over in the session's time zone, without an offset.
    if (name == u"timestamptz")
        return ftTimeStamp;
    if (name == u"json" || name == u"jsonb" || name == u"xml")
        return ftWideMemo;
    // The database's text is Unicode whatever the column's type.
    return UnicodeFieldTypeOf(column);
}

} // namespace tessaline
