/*
 * Oracle's settings for ODBC connections: it picks the driver, turns a server text into a DBQ
 * value, builds the connect string, refuses logon modes the driver lacks, and names the script
 * rules, version query and column type mapping.
 */
#include "kinds/oracle/UOracleUniProvider.h"

#include "base/UException.h"
#include "db/access/UOdbc.h"
#include "db/access/UUniConnection.h"

namespace tessaline {

// The first installed driver whose name contains "Oracle" in any case; empty when there is none.
QString TOracleUniProvider::DefaultDriver(const QStringList &installed) const {
    for (const QString &driver : installed) {
        if (driver.contains(QStringLiteral("Oracle"), Qt::CaseInsensitive))
            return driver;
    }
    return QString();
}

QString TOracleUniProvider::DriverInstallHint() const {
    return QStringLiteral(
        "looked for a driver whose name contains \"Oracle\"; install the Oracle Instant Client "
        "with its ODBC package and register the driver with its odbc_update_ini.sh");
}

QString TOracleUniProvider::ServerTextToDbq(const QString &serverText) {
    const QString text = serverText.trimmed();
    // A text starting with "(" is taken as a full descriptor and one with "/" as a host/service
    // form; both pass unchanged.
    if (text.startsWith(u'(') || text.contains(u'/'))
        return text;
    const QStringList parts = text.split(u':');
    // Exactly three parts, as "db1:1521:ORCL", become a TCP descriptor with host, port and SID;
    // "db1:1521" has two and passes unchanged.
    if (parts.size() == 3) {
        return QStringLiteral(
                   "(DESCRIPTION=(ADDRESS=(PROTOCOL=TCP)(HOST=%1)(PORT=%2))(CONNECT_DATA=(SID=%3)))")
            .arg(parts[0].trimmed(), parts[1].trimmed(), parts[2].trimmed());
    }
    return text;
}

QString TOracleUniProvider::BuildConnectString(const TUniConnection &connection,
                                               const QString &driver) const {
    const QString serverText =
        connection.Server().trimmed().isEmpty() ? connection.Database() : connection.Server();
    QString text = DriverEntry(driver) + u';';
    text += QStringLiteral("DBQ=") + ConnectStringValue(ServerTextToDbq(serverText)) + u';';
    text += QStringLiteral("UID=") + ConnectStringValue(connection.Username()) + u';';
    text += QStringLiteral("PWD=") + ConnectStringValue(connection.Password()) + u';';
    // Numbers read as text must carry a decimal point whatever the session's language says.
    text += QStringLiteral("NUM=US;");
    return text;
}

void TOracleUniProvider::CheckSettings(const TUniConnection &connection) const {
    const QString mode = connection.SpecificOption(QStringLiteral("ConnectMode")).trimmed();
    // Either mode fails before connecting; mid(2).toUpper turns "cmSysDBA" into "SYSDBA" for the
    // message.
    if (mode.compare(u"cmSysDBA", Qt::CaseInsensitive) == 0 ||
        mode.compare(u"cmSysOper", Qt::CaseInsensitive) == 0)
        throw Exception(QStringLiteral("The Oracle ODBC driver cannot log on as %1; log on in normal mode.")
                            .arg(mode.mid(2).toUpper()));
}

TScriptRules TOracleUniProvider::ScriptRules() const {
    // SQL*Plus: ";" ends a statement, but a PL/SQL unit runs up to its "/" line. Block comments
    // end at the first "*/".
    TScriptRules rules;
    rules.Lexer.AlternativeQuotes = true;
    rules.SlashLines = true;
    rules.BlockWords = "DECLARE BEGIN";
    rules.CreateModifiers = "EDITIONABLE NONEDITIONABLE";
    rules.CreatedBlocks = "FUNCTION PROCEDURE PACKAGE TRIGGER TYPE";
    rules.BlockEnd = TBlockEnd::SeparatorLine;
    return rules;
}

QString TOracleUniProvider::ServerVersionSql() const {
    return QStringLiteral("select banner from v$version where rownum = 1");
}

QString TOracleUniProvider::ReleaseSavepointSql(const QString &) const {
    // Oracle has no statement that releases a savepoint, so none is given.
    return QString();
}

TFieldType TOracleUniProvider::FieldTypeOf(const TColumnDescription &column) const {
    const QString name = column.TypeName.toUpper();
    if (name == u"NUMBER") {
        // NUMBER with scale 0 and precision 1 to 9 is ftInteger, 10 to 18 ftLargeint: NUMBER(10,0)
        // gives ftLargeint.
        if (column.Scale == 0 && column.Size > 0 && column.Size <= 9)
            return ftInteger;
        if (column.Scale == 0 && column.Size > 0 && column.Size <= 18)
            return ftLargeint;
        // Any other NUMBER, including a size of 0 or a nonzero scale, is ftFMTBcd.
        return ftFMTBcd;
    }
    if (name == u"FLOAT" || name == u"BINARY_FLOAT" || name == u"BINARY_DOUBLE")
        return ftFloat;
    if (name == u"DATE")
        return ftDateTime;
    if (name.startsWith(u"TIMESTAMP"))
        return name.contains(u"TIME ZONE") ? ftTimeStampOffset : ftTimeStamp;
    if (name == u"CLOB" || name == u"NCLOB")
        return ftOraClob;
    if (name == u"BLOB")
        return ftOraBlob;
    if (name == u"LONG")
        return ftMemo;
    if (name == u"LONG RAW")
        return ftBlob;
    if (name == u"RAW")
        return ftVarBytes;
    if (name == u"XMLTYPE")
        return ftWideMemo;
    // Type names not listed here go to the base provider's mapping.
    return TUniProvider::FieldTypeOf(column);
}

} // namespace tessaline
