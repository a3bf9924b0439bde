/*
 * Turns what a run would execute against an Oracle target into script files in a folder instead.
 * TOracleScriptExecutor hands each SQL text to TakeStatements, which splits it and sends CREATE
 * TABLE to create_tables.sql, after rewriting it through the table creator and adding it to the
 * catalog, CREATE INDEX to create_indexes.sql, and anything else to create_tables.sql. StartRun
 * runs on the first statement or file name; it makes the folder, resets both script files and
 * reserves the fixed names. Each data file recorded with AddDataFile makes run.sql, and load.sh in
 * loader form, be rewritten so they list every recorded file. The one m_creator is shared by
 * NormalizedTable and IndexStatement, each lending it a table only for the duration of the build.
 */
#include "kinds/oracle/UOracleScriptFolder.h"

#include "base/UException.h"
#include "base/UStrUtils.h"
#include "base/UTextFiles.h"
#include "db/access/UScriptSplitter.h"
#include "kinds/oracle/UOracleScriptWriter.h"
#include "kinds/oracle/UOracleUniProvider.h"
#include "session/ULogonBatchFileCreator.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace tessaline {

namespace {

const QString Lf = QStringLiteral("\n");

//! The statement's own text with LF line ends, as the scripts have them.
QString LfText(QString text) {
    // Only CRLF pairs become LF; a lone CR stays in the text.
    return text.replace(QStringLiteral("\r\n"), Lf);
}

//! The text as an Oracle literal.
QString Literal(const QString &text) {
    // Each quote is doubled, so O'Hara becomes 'O''Hara'.
    return u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\'';
}

} // namespace

bool TOracleScriptExecutor::Execute(const QString &sql) {
    // Always reports success; read, parse and write failures arrive as exceptions from
    // TakeStatements.
    m_folder.TakeStatements(sql);
    return true;
}

TOracleScriptFolder::TOracleScriptFolder(const TOracleScriptSettings &settings, TUniConnection &connection)
    : m_settings(settings), m_executor(*this) {
    // Checked before the name is made absolute, so an empty setting throws instead of resolving to
    // some folder.
    if (m_settings.Folder.isEmpty())
        throw Exception(QStringLiteral("No folder is named for the Oracle scripts"));
    // Made absolute once, so PathOf, Describe and the HOST line of run.sql all carry the full
    // path.
    m_settings.Folder = QDir::cleanPath(QFileInfo(m_settings.Folder).absoluteFilePath());
    m_catalog.SetConnection(&connection);
    m_catalog.SetOrigin(m_settings.Folder, m_settings.TablesFile);
    // Without a table file the catalog knows only the connection and origin.
    if (m_settings.TablesFile.isEmpty())
        return;
    QString text;
    // Two separate try blocks tell a file that cannot be read apart from one whose statements fail
    // to parse.
    try {
        text = ReadTextFile(m_settings.TablesFile);
    } catch (const Exception &e) {
        throw Exception::Wrap(QStringLiteral("Cannot read the table file ") + m_settings.TablesFile, e);
    }
    try {
        // Existing tables are added with false; tables the run creates are added with true in
        // TakeStatements.
        for (const TTableInfo &table : TOracleScriptCatalog::ParseCreateTables(text))
            m_catalog.AddTable(table, false);
    } catch (const Exception &e) {
        throw Exception::Wrap(QStringLiteral("The table file ") + m_settings.TablesFile, e);
    }
}

TOracleScriptFolder::~TOracleScriptFolder() = default;

std::unique_ptr<TObject> TOracleScriptFolder::CreateWriter() {
    return std::make_unique<TOracleScriptWriter>(*this);
}

QString TOracleScriptFolder::Describe() const {
    return QStringLiteral("Oracle scripts in ") + m_settings.Folder;
}

QString TOracleScriptFolder::PathOf(const QString &fileName) const {
    return m_settings.Folder + u'/' + fileName;
}

void TOracleScriptFolder::StartRun() {
    // Repeated calls do nothing; if mkpath fails m_started stays false, so the next call tries
    // again.
    if (m_started)
        return;
    if (!QDir().mkpath(m_settings.Folder))
        throw Exception(QStringLiteral("Can not create folder: ") + m_settings.Folder);
    m_started = true;
    // Reserving the fixed names makes NewFileName skip them: table "run" with ".sql" gets
    // "run_2.sql".
    m_fileNames = {CreateTablesFile, CreateIndexesFile, RunFile, LoadFile};
    // WriteFile truncates, so files left by an earlier run in the folder are replaced; later
    // statements are appended.
    WriteFile(CreateTablesFile, QStringLiteral("-- The tables the run creates, before their rows.\n"));
    WriteFile(CreateIndexesFile,
              QStringLiteral("-- The indexes of the tables the run created, after their rows.\n"));
    // Written at once, so run.sql exists even before any data file is recorded.
    WriteMasterScripts();
}

void TOracleScriptFolder::TakeStatements(const QString &sql) {
    StartRun();
    const TScriptRules rules = TOracleUniProvider().ScriptRules();
    for (const TScriptStatement &statement : TScriptSplitter::Split(sql, rules)) {
        // A statement is tried as CREATE TABLE first, then as CREATE INDEX, and otherwise passed
        // through.
        if (std::optional<TTableInfo> table = TOracleScriptCatalog::ParseCreateTable(statement.Text)) {
            QString text;
            // The statement written is the creator's, under the normalized names, not the input
            // text.
            const TTableInfo normalized = NormalizedTable(*table, text);
            Append(CreateTablesFile, text + QStringLiteral(";\n\n"));
            m_catalog.AddTable(normalized, true);
        } else if (std::optional<TIndexStatement> index =
                       TOracleScriptCatalog::ParseCreateIndex(statement.Text)) {
            Append(CreateIndexesFile, IndexStatement(*index) + QStringLiteral(";\n"));
        } else {
            // A block keeps its last ";" and ends at a "/" line.
            const QString text = LfText(statement.Text);
            // Example: "grant select on t to u" becomes "grant select on t to u;\n", while "begin
            // x; end;" keeps its ";" and gets "\n/\n".
            Append(CreateTablesFile,
                   text + (text.endsWith(u';') ? QStringLiteral("\n/\n") : QStringLiteral(";\n")));
        }
    }
}

// Copies each column's type, default and not-null under its normalized name; a primary key flag is
// carried over only when its text reads as true.
TTableInfo TOracleScriptFolder::NormalizedTable(const TTableInfo &table, QString &statement) {
    TTableInfo info;
    // An empty schema stays empty instead of being normalized.
    info.SchemaName = table.SchemaName.isEmpty() ? QString() : m_creator.NormalizeTableName(table.SchemaName);
    info.TableName = m_creator.NormalizeTableName(table.TableName);
    for (const QString &name : table.FieldNames) {
        const QString oracleName = m_creator.NormalizeFieldName(name);
        info.FieldNames.append(oracleName);
        info.FieldTypes.Add(oracleName, table.FieldTypes.Values(name));
        info.DefaultValues.Add(oracleName, table.DefaultValues.Values(name));
        info.NotNulls.Add(oracleName, table.NotNulls.Values(name));
        if (TextToBool(table.PrimaryKeys.Values(name)))
            TTableInfo::SetTrue(info.PrimaryKeys, oracleName);
    }
    // The creator holds a pointer to the local info only for the build, and it is cleared before
    // info goes out of scope.
    m_creator.SetTableInfo(&info);
    m_creator.BuildStatements();
    m_creator.SetTableInfo(nullptr);
    statement = LfText(m_creator.CreateTableSQL);
    // The catalog holds what the statement makes: names the creator cut or numbered included.
    std::optional<TTableInfo> made = TOracleScriptCatalog::ParseCreateTable(statement);
    // If the creator's statement does not parse back, the table built here is used as it stands.
    return made ? *made : info;
}

QString TOracleScriptFolder::IndexStatement(const TIndexStatement &index) {
    const QString tableName = m_creator.NormalizeTableName(index.TableName);
    // The table is looked up under its normalized name first, then under the names as the index
    // gives them.
    const TTableInfo *table = m_catalog.FindTable(index.SchemaName, tableName);
    if (!table)
        table = &m_catalog.Table(index.SchemaName, index.TableName);
    TTableInfo info;
    info.SchemaName = table->SchemaName;
    info.TableName = table->TableName;
    info.FieldNames = table->FieldNames;
    info.FieldTypes = table->FieldTypes;
    QStringList columns;
    for (const QString &column : index.Columns) {
        const QString oracleName = m_creator.NormalizeFieldName(column);
        // A column matches a table field case-insensitively, as written or normalized; the field's
        // own spelling wins, so "Name" against field "NAME" gives "NAME", and an unknown column
        // keeps its normalized name.
        const auto found =
            std::find_if(table->FieldNames.cbegin(), table->FieldNames.cend(), [&](const QString &name) {
                return name.compare(column, Qt::CaseInsensitive) == 0 ||
                       name.compare(oracleName, Qt::CaseInsensitive) == 0;
            });
        columns.append(found == table->FieldNames.cend() ? oracleName : *found);
    }
    // The index name goes through the same rule as column names.
    const QString name = m_creator.NormalizeFieldName(index.Name);
    info.IndexColumns.Add(name, JoinCommaText(columns));
    info.IndexKinds.Add(name, index.Unique ? QStringLiteral("UNIQUE") : QStringLiteral("NON_UNIQUE"));
    m_creator.SetTableInfo(&info);
    m_creator.BuildStatements();
    m_creator.SetTableInfo(nullptr);
    // QList::value gives an empty string when the creator built no index statement.
    return LfText(m_creator.IndexSQLs.value(0));
}

QString TOracleScriptFolder::NewFileName(const QString &table, const QString &extension) {
    // StartRun first, so the fixed names are reserved before any comparison.
    StartRun();
    static const QRegularExpression Unsafe(QStringLiteral("[^A-Za-z0-9_]"));
    // Each UTF-16 unit outside A-Z, a-z, 0-9 and "_" becomes "_": "HR.Emp Data" with ".ctl" gives
    // "HR_Emp_Data.ctl".
    QString base = QString(table).replace(Unsafe, QStringLiteral("_"));
    if (base.isEmpty())
        base = QStringLiteral("table");
    QString name = base + extension;
    // Comparison is in lower case, so after "Emp.sql" a table "EMP" gets "EMP_2.sql", then
    // "EMP_3.sql".
    for (int number = 2; m_fileNames.contains(name.toLower()); ++number)
        name = base + u'_' + QString::number(number) + extension;
    m_fileNames.append(name.toLower());
    return name;
}

void TOracleScriptFolder::AddDataFile(const TOracleDataFile &file) {
    m_dataFiles.append(file);
    // Rewritten after every file so the master scripts match what the folder holds.
    WriteMasterScripts();
}

void TOracleScriptFolder::Append(const QString &fileName, const QString &text) {
    QFile file(PathOf(fileName));
    // Opens in append mode on each call; text is written as UTF-8, and a failure throws with the
    // path and Qt's error text.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(text.toUtf8()) < 0)
        throw Exception(QStringLiteral("Can not write file: ") + file.fileName() + QStringLiteral(", ") +
                        file.errorString());
}

void TOracleScriptFolder::WriteFile(const QString &fileName, const QString &text, bool executable) {
    QFile file(PathOf(fileName));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0)
        throw Exception(QStringLiteral("Can not write file: ") + file.fileName() + QStringLiteral(", ") +
                        file.errorString());
    // Adds execute permission for owner and group to the permissions the file already has.
    if (executable)
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeGroup);
}

void TOracleScriptFolder::WriteMasterScripts() {
    WriteFile(RunFile, RunScript());
    // load.sh is written only in loader form.
    if (m_settings.DataForm == TOracleScriptSettings::LoaderForm)
        WriteFile(LoadFile, LoadScript(), true);
}

QString TOracleScriptFolder::RunScript() const {
    const bool loader = m_settings.DataForm == TOracleScriptSettings::LoaderForm;
    // WHENEVER SQLERROR stops the script at the first error; the order is tables, rows, indexes,
    // then counts.
    QString text = QStringLiteral(
        "-- Loads the tables of this folder into Oracle:  sqlplus USER@DATABASE @run.sql\n"
        "-- (SQLcl: sql USER@DATABASE @run.sql). Every file here is UTF-8 (AL32UTF8): start SQL*Plus with\n"
        "-- NLS_LANG set to a UTF-8 character set, for example NLS_LANG=AMERICAN_AMERICA.AL32UTF8, so\n"
        "-- that texts arrive as they are. N'...' literals keep characters the database character set\n"
        "-- lacks only with ORA_NCHAR_LITERAL_REPLACE=TRUE in the environment.\n"
        "WHENEVER SQLERROR EXIT SQL.SQLCODE ROLLBACK\n"
        "SET DEFINE OFF\n"
        "SET SQLBLANKLINES ON\n"
        "SET FEEDBACK OFF\n"
        "@@create_tables.sql\n");
    if (loader) {
        text += QStringLiteral("-- The rows come from SQL*Loader: load.sh runs sqlldr for each table.\n"
                               "HOST sh ") +
                ShellQuote(PathOf(LoadFile)) + Lf;
    } else {
        text +=
            QStringLiteral("-- The rows, table by table; each file commits every %1 rows and at its end.\n")
                .arg(m_settings.CommitRows);
        // In insert form each data file is run with @@ in the order it was recorded.
        for (const TOracleDataFile &file : m_dataFiles)
            text += QStringLiteral("@@") + file.FileName + Lf;
    }
    text += QStringLiteral("@@create_indexes.sql\nSET FEEDBACK ON\n-- Rows per table.\n");
    // One count per table, the rows of all its files together.
    QStringList tables;
    QStringList labels;
    QList<qint64> rows;
    QList<bool> exact;
    for (const TOracleDataFile &file : m_dataFiles) {
        const qsizetype at = tables.indexOf(file.QualifiedName);
        // Example for one table: a first file of 100 exact rows gives 100; a later non-replacing
        // file of 50 adds to 150 and keeps the first file's exact flag; a replacing file of 30
        // sets 30 and exact.
        if (at < 0) {
            tables.append(file.QualifiedName);
            labels.append(file.TableName);
            rows.append(file.Rows);
            exact.append(file.Exact);
        } else if (file.Replaces) {
            rows[at] = file.Rows;
            exact[at] = true;
        } else {
            rows[at] += file.Rows;
        }
    }
    for (qsizetype i = 0; i < tables.size(); ++i) {
        // An inexact count says the rows are added to whatever the table held.
        text += QStringLiteral("-- expected: %1 rows").arg(rows.at(i)) +
                (exact.at(i) ? QString() : QStringLiteral(" more than the table held before")) + Lf;
        // The label is quoted as a literal; the qualified name goes into FROM as it stands.
        text += QStringLiteral("select ") + Literal(labels.at(i)) +
                QStringLiteral(" as table_name, count(*) as row_count from ") + tables.at(i) +
                QStringLiteral(";\n");
    }
    return text;
}

QString TOracleScriptFolder::LoadScript() const {
    QString text = QStringLiteral(
        "#!/bin/sh\n"
        "# Loads the rows of this folder's tables with SQL*Loader, table by table in the order of the run:\n"
        "#   sh load.sh USER@DATABASE    (sqlldr asks for the password; an Oracle wallet takes /@DATABASE)\n"
        "# run.sql calls it between the tables and the indexes. Each table leaves its log and its\n"
        "# rejected rows beside its control file.\n"
        "cd \"$(dirname \"$0\")\" || exit 2\n"
        "userid=${1:-}\n"
        "if [ -z \"$userid\" ]; then\n"
        "    printf 'Oracle user for SQL*Loader (USER@DATABASE): '\n"
        "    read -r userid\n"
        "fi\n"
        "# The data files are UTF-8; numbers have a decimal point and dates their own masks.\n"
        "NLS_LANG=AMERICAN_AMERICA.AL32UTF8\n"
        "export NLS_LANG\n"
        "status=0\n"
        "load() { # control file, log file, bad file\n"
        "    sqlldr userid=\"$userid\" control=\"$1\" log=\"$2\" bad=\"$3\" errors=0 || {\n"
        "        echo \"sqlldr could not load everything of $1: see $2 and $3\" >&2\n"
        "        status=1\n"
        "    }\n"
        "}\n");
    for (const TOracleDataFile &file : m_dataFiles) {
        // Control, log and bad file names are shell-quoted and relative, since the script first
        // changes to its own folder.
        text += QStringLiteral("load ") + ShellQuote(file.FileName) + u' ' + ShellQuote(file.LogFile) + u' ' +
                ShellQuote(file.BadFile) + Lf;
    }
    return text + QStringLiteral("exit $status\n");
}

} // namespace tessaline
