#pragma once

#include "DBTestSupport.h"
#include "TestSupport.h"
#include "app/UDBClassInit.h"
#include "base/UAppGlobals.h"
#include "base/UMyIniFile.h"
#include "db/UDBLogonOption.h"
#include "db/UDBObjectFactory.h"
#include "db/USqlExecutor.h"
#include "db/access/UUniConnection.h"
#include "db/access/UUniQuery.h"
#include "engine/UConvertOptions.h"
#include "engine/UDBConvertObjectFactory.h"
#include "kinds/postgres/UPostgresDBLogonOption.h"
#include "kinds/sqlite/USqliteDBLogonOption.h"
#include "session/UConvertSession.h"
#include "session/UDBTransferSessionObjectFactory.h"
#include "session/UItemMapOptions.h"
#include "session/ULogonBatchFileCreator.h"
#include "session/UNItemSetOptions.h"
#include "session/UNToNItemMapOptions.h"
#include "session/UQuerySourceOptions.h"
#include "session/USessionManager.h"
#include "session/USetOptions.h"
#include "session/UTableDestOptions.h"
#include "session/UTableSourceOptions.h"

#include <memory>

#include <QFile>
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

namespace tessaline::test {

//! One side of a run: a database of a kind with the logon option that a session file's section keeps
//! for it, its command-line keys, and a connection for setup and checks.
class TRunDB {
public:
    //! A SQLite database in the file (created when missing).
    static std::unique_ptr<TRunDB> Sqlite(const QString &file) {
        auto option = std::make_unique<TSqliteDBLogonOption>();
        option->SetDatabase(file);
        return std::unique_ptr<TRunDB>(new TRunDB(QStringLiteral("Sqlite"), std::move(option),
                                                  {QStringLiteral("sqlite_database=") + file}, QString()));
    }
    //! The database of a PostgreSQL server; tables are made in the schema.
    static std::unique_ptr<TRunDB> Postgres(const QString &host, int port, const QString &database,
                                            const QString &user, const QString &password,
                                            const QString &schema = QStringLiteral("public")) {
        auto option = std::make_unique<TPostgresDBLogonOption>();
        option->SetServer(host);
        option->SetPort(QString::number(port));
        option->SetDatabase(database);
        option->SetUsername(user);
        option->SetPassword(password);
        return std::unique_ptr<TRunDB>(
            new TRunDB(QStringLiteral("Postgres"), std::move(option),
                       {QStringLiteral("pg_server=") + host, QStringLiteral("pg_port=%1").arg(port),
                        QStringLiteral("pg_database=") + database, QStringLiteral("pg_username=") + user,
                        QStringLiteral("pg_password=") + password},
                       schema));
    }

    const QString &Kind() const { return m_kind; }
    //! The schema tables are made in: none on SQLite.
    const QString &Schema() const { return m_schema; }
    TDBObjectFactory &Factory() { return *m_factory; }
    TDBConvertObjectFactory &ConvertFactory() { return m_convert; }
    TDBLogonOption &Option() { return *m_option; }
    //! The logon keys of the command line.
    const QStringList &CmdKeys() const { return m_cmdKeys; }

    //! Runs statements separated by ";".
    void Run(const QString &sql) { m_factory->GetSqlExecutor()->Execute(sql); }
    //! Every row of a select, fields joined by "|"; NULL is "<null>".
    QStringList Rows(const QString &sql) {
        return QueryRows(m_factory->GetConnection(), sql, QStringLiteral("<null>"));
    }
    //! The names of the tables of the database (of its schema), lower case, sorted.
    QStringList Tables() {
        return Rows(m_kind == QLatin1String("Sqlite")
                        ? QStringLiteral("select lower(name) from sqlite_master where type = 'table' "
                                         "order by 1")
                        : QStringLiteral("select lower(table_name) from information_schema.tables "
                                         "where table_schema = '%1' order by 1")
                              .arg(m_schema));
    }
    //! The table's name as a statement names it: qualified by the schema where there is one.
    QString Table(const QString &name) const {
        return m_schema.isEmpty() ? name : m_schema + QLatin1Char('.') + name;
    }

private:
    TRunDB(const QString &kind, std::unique_ptr<TDBLogonOption> option, const QStringList &cmdKeys,
           const QString &schema)
        : m_kind(kind), m_schema(schema), m_option(std::move(option)), m_cmdKeys(cmdKeys) {
        InitDBClasses();
        m_factory = std::make_unique<TDBObjectFactory>(kind);
        m_option->ApplyToConnection(*m_factory->GetConnection());
        m_factory->GetConnection()->Connect();
        m_convert.SetConnection(m_factory->GetConnection());
    }

    QString m_kind;
    QString m_schema;
    std::unique_ptr<TDBLogonOption> m_option;
    QStringList m_cmdKeys;
    std::unique_ptr<TDBObjectFactory> m_factory;
    TDBConvertObjectFactory m_convert;
};

//! Makes session files the way the program saves them: while it lives, the two databases are the
//! program's sides, whose logons its session manager's batch files store.
class TSessionFiles {
public:
    TSessionFiles(TRunDB &source, TRunDB &target)
        : m_source(source), m_target(target), m_batchFiles(&source.Option(), &target.Option()),
          m_manager(&m_batchFiles) {
        TAppGlobals &globals = AppGlobals();
        m_saved = globals;
        globals.SourceDBObjectFactory = &source.Factory();
        globals.DestDBObjectFactory = &target.Factory();
        globals.SourceConvertObjectFactory = &source.ConvertFactory();
        globals.DestConvertObjectFactory = &target.ConvertFactory();
        globals.SessionObjectFactory = &m_factory;
        globals.SessionManager = &m_manager;
    }
    ~TSessionFiles() { AppGlobals() = m_saved; }
    TSessionFiles(const TSessionFiles &) = delete;
    TSessionFiles &operator=(const TSessionFiles &) = delete;

    //! A new session of the convert type ("TableToTable", "QueryToTable", ...).
    std::unique_ptr<TConvertSession> New(const QString &convertType) const {
        auto options = std::make_unique<TConvertTypeOptions>();
        options->SetConvertType(convertType);
        return m_factory.NewSession(std::move(options));
    }
    //! One table into one table, the columns by name on both sides, appended.
    std::unique_ptr<TConvertSession> TableToTable(const QString &source, const QString &dest,
                                                  const QStringList &columns) const {
        auto session = New(QStringLiteral("TableToTable"));
        auto &from = dynamic_cast<TTableSourceOptions &>(session->SourceSetOptions().SourceOptions());
        from.SetSchema(m_source.Schema());
        from.SetTableName(source);
        SetColumns(*session, dest, columns);
        return session;
    }
    //! A query's columns into a table by name, appended.
    std::unique_ptr<TConvertSession> QueryToTable(const QString &sql, const QString &dest,
                                                  const QStringList &columns) const {
        auto session = New(QStringLiteral("QueryToTable"));
        dynamic_cast<TQuerySourceOptions &>(session->SourceSetOptions().SourceOptions()).SetSql(sql);
        SetColumns(*session, dest, columns);
        return session;
    }
    //! Tables to tables, appended unless told otherwise: each map item pairs a source table with a
    //! destination table or "To Be Created"; the fields maps (source table, map) are those of the
    //! existing destinations.
    std::unique_ptr<TConvertSession>
    TablesToTables(const QList<TItemMapItem> &items, const QList<QPair<QString, QString>> &fieldsMaps,
                   const QString &loadType = TDestTableOptions::Append) const {
        auto session = New(QStringLiteral("TableSetToTableSet"));
        QStringList sources;
        for (const TItemMapItem &item : items)
            sources.append(item.SourceName);
        ChooseSources(*session, sources);
        auto &dest = dynamic_cast<TNItemDestSetOptions &>(session->DestSetOptions());
        dest.ContainOptions().SchemaOptions().SetSchema(m_target.Schema());
        dest.ContainOptions().BatchOptions().SetLoadType(loadType);
        auto &map = dynamic_cast<TNToNItemMapOptions &>(session->ItemMapOptions());
        map.Items() = items;
        auto &destColumns = static_cast<TTableItemMapDestColumnOptions &>(map.DestColumnOptions());
        for (const auto &[table, fields] : fieldsMaps)
            destColumns.SetFieldsMap(table, fields);
        return session;
    }
    //! Similar tables into one table, the columns by name, appended.
    std::unique_ptr<TConvertSession> SimilarTablesToTable(const QStringList &sources, const QString &dest,
                                                          const QStringList &columns) const {
        auto session = New(QStringLiteral("TableSetToTable"));
        ChooseSources(*session, sources);
        SetColumns(*session, dest, columns);
        return session;
    }

    //! The type's file extension, without the dot.
    QString Extension(const QString &convertType) const {
        return m_factory.GetSessionFileSetting(convertType).DefaultExt;
    }
    //! Saves the session as folder/name + the type's extension, with the sides' logon sections
    //! "SourceDB" and "TargetDB" unless told otherwise; returns the path.
    QString Save(TConvertSession &session, const QString &folder, const QString &name,
                 bool withLogons = true) const {
        const QString path = folder + QLatin1Char('/') + name + QLatin1Char('.') +
                             Extension(session.ConvertTypeOptions().ConvertType());
        session.SaveToFile(path);
        if (withLogons) {
            m_source.Option().SaveToIni(path, QStringLiteral("SourceDB"));
            m_target.Option().SaveToIni(path, QStringLiteral("TargetDB"));
        }
        return path;
    }

private:
    void ChooseSources(TConvertSession &session, const QStringList &tables) const {
        auto &set = dynamic_cast<TNItemSourceSetOptions &>(session.SourceSetOptions());
        auto &choice = static_cast<TSchemaChoiceOptions &>(set.ChoiceOptions());
        choice.SchemaOptions().SetSchema(m_source.Schema());
        choice.ItemsOptions().SetItems(tables);
    }
    void SetColumns(TConvertSession &session, const QString &dest, const QStringList &columns) const {
        QList<int> positions;
        for (int i = 0; i < columns.size(); ++i)
            positions.append(i);
        TSourceOptions &from = session.SourceSetOptions().SourceOptions();
        from.SetSelectedColumns(positions);
        from.SetSelectedColumnNames(columns);
        auto &to = dynamic_cast<TTableDestOptions &>(session.DestSetOptions().DestOptions());
        to.SetSchema(m_target.Schema());
        to.SetTableName(dest);
        to.SetLoadType(TDestTableOptions::Append);
        for (const QString &column : columns)
            to.AddLoadedColumn({column, QString(), QString()});
    }

    TRunDB &m_source;
    TRunDB &m_target;
    TDBTransferSessionObjectFactory m_factory;
    TLogonBatchFileCreator m_batchFiles;
    TSessionManager m_manager;
    TAppGlobals m_saved;
};

//! The log's lines without their time stamps ("[info]\tStart Convert"); a multi-line message
//! continues on lines of its own.
inline QStringList LogLines(const QString &logFile) {
    QStringList lines;
    constexpr int stampLength = 26;
    const QString text = QString::fromLocal8Bit(ReadBytes(logFile));
    for (const QString &line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        const bool stamped =
            line.startsWith(QLatin1Char('[')) && line.mid(stampLength - 2, 2) == QStringLiteral("] ");
        lines.append(stamped ? line.mid(stampLength) : line);
    }
    return lines;
}

//! Runs the program itself, as a scheduler starts it, with the arguments and "logfile"; returns the
//! lines it logged. The program inherits the test's throw-away home.
inline QStringList
RunProgram(const QString &program, QStringList arguments, const QString &logFile,
           const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
           int *exitCode = nullptr) {
    QFile::remove(logFile);
    arguments.append(QStringLiteral("logfile=") + logFile);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProgram(program);
    process.setArguments(arguments);
    process.start();
    process.waitForFinished(120000);
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return LogLines(logFile);
}

//! The log's lines with the level "[info]\t" taken off; the executor's own lines carry no level.
inline QStringList InfoLines(const QStringList &lines) {
    QStringList info;
    for (const QString &line : lines)
        info.append(line.startsWith(QStringLiteral("[info]\t")) ? line.mid(7) : line);
    return info;
}

//! How a column type chosen for a created table is logged.
inline const QString TypeMapLine = QStringLiteral("TDBFieldTypeMap.ConvertType: ");

//! The executor's lines without the per-item reader, writer and record lines, the kinds in use, the
//! types chosen for created tables and the exit code line: the run's outline.
inline QStringList Outline(const QStringList &lines) {
    QStringList outline;
    for (const QString &line : InfoLines(lines))
        if (!line.contains(QStringLiteral("    Elapsed: ")) && !line.startsWith(QStringLiteral("From ")) &&
            !line.startsWith(QStringLiteral("To Table: ")) &&
            !line.startsWith(QStringLiteral("Exit code: ")) && !line.startsWith(TypeMapLine) &&
            !line.startsWith(QStringLiteral("Source kind: ")) &&
            !line.startsWith(QStringLiteral("Write mode \"")) &&
            !line.startsWith(QStringLiteral("WriteMode \"")) &&
            !line.startsWith(QStringLiteral("Target kind: ")))
            outline.append(line);
    return outline;
}

//! The log without the two lines that name the kinds in use.
inline QStringList WithoutKindLines(const QStringList &lines) {
    QStringList result;
    for (const QString &line : lines)
        if (!line.startsWith(QStringLiteral("[info]\tSource kind: ")) &&
            !line.startsWith(QStringLiteral("[info]\tTarget kind: ")))
            result.append(line);
    return result;
}

//! The per-item record lines with the elapsed time as "<t>": "3 records    Elapsed: <t>".
inline QStringList RecordLines(const QStringList &lines) {
    static const QRegularExpression elapsed(QStringLiteral("Elapsed: \\d\\d:\\d\\d:\\d\\d"));
    QStringList records;
    for (QString line : InfoLines(lines))
        if (line.contains(elapsed))
            records.append(line.replace(elapsed, QStringLiteral("Elapsed: <t>")));
    return records;
}

//! The lines a run of many items ends with: the counts of its items ("tables") and the names of
//! the failed ones.
inline QStringList ItemsSummary(int total, int succeeded, const QStringList &failed = {}) {
    QStringList lines{QStringLiteral("Total %1 tables").arg(total),
                      QStringLiteral("Converted %1 tables").arg(total),
                      QStringLiteral("Succeeded %1 tables").arg(succeeded),
                      QStringLiteral("Failed (partly) %1 tables").arg(failed.size())};
    if (!failed.isEmpty())
        lines += QStringList{QStringLiteral("Failed (partly) tables:")} + failed;
    // The list of failed items is an error: a search for the level finds it.
    for (qsizetype i = 4; i < lines.size(); ++i)
        lines[i].prepend(QStringLiteral("[error]\t"));
    return lines;
}

} // namespace tessaline::test
