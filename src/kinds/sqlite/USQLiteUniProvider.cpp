#include "kinds/sqlite/USQLiteUniProvider.h"

#include "db/access/UOdbc.h"
#include "db/access/UUniConnection.h"

namespace tessaline {

QString TSQLiteUniProvider::DefaultDriver(const QStringList &installed) const {
    return installed.contains(QStringLiteral("SQLite3"), Qt::CaseInsensitive) ? QStringLiteral("SQLite3")
                                                                              : QString();
}

QString TSQLiteUniProvider::DriverInstallHint() const {
    return QStringLiteral("looked for \"SQLite3\"; on Debian: apt-get install libsqliteodbc");
}

QString TSQLiteUniProvider::BuildConnectString(const TUniConnection &connection,
                                               const QString &driver) const {
    const QString file =
        connection.Database().trimmed().isEmpty() ? connection.Server() : connection.Database();
    // StepAPI: the driver steps through a result as it is read instead of holding all of it in
    // memory from the execution on, so reading a table of millions of rows stays flat. FKSupport:
    // the driver turns foreign keys on, which SQLite leaves off by default, so that a load honours
    // the keys the database declares, as every other server does.
    return DriverEntry(driver) + QStringLiteral(";Database=") + ConnectStringValue(file) +
           QStringLiteral(";StepAPI=1;FKSupport=1;");
}

TScriptRules TSQLiteUniProvider::ScriptRules() const {
    // The sqlite3 shell: ";" ends a statement, except inside a trigger body up to its "END;".
    // Names may be quoted as [name] and `name` too; block comments do not nest.
    TScriptRules rules;
    rules.Lexer.BracketNames = true;
    rules.Lexer.BacktickNames = true;
    rules.CreateModifiers = "TEMP TEMPORARY";
    rules.CreatedBlocks = "TRIGGER";
    rules.BlockEnd = TBlockEnd::EndAfterSemicolon;
    return rules;
}

QString TSQLiteUniProvider::ServerVersionSql() const {
    return QStringLiteral("select 'SQLite ' || sqlite_version()");
}

TFieldType TSQLiteUniProvider::FieldTypeOf(const TColumnDescription &column) const {
    // The declared type decides, as SQLite's own type affinity does; every text is Unicode.
    const QString name = column.TypeName.toLower();
    if (name.contains(u"numeric") || name.contains(u"decimal"))
        return ftFMTBcd;
    if (name.contains(u"blob"))
        return ftBlob;
    if (name.contains(u"timestamp"))
        return ftTimeStamp;
    // Any name with "int" gives integer affinity, and every integer is kept in 64 bits: a smallint
    // column holds 3000000000 as well.
    if (name.contains(u"int"))
        return ftLargeint;
    return UnicodeFieldTypeOf(column);
}

} // namespace tessaline
