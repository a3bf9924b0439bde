#pragma once

#include "db/UOfflineTarget.h"
#include "db/USqlExecutor.h"
#include "kinds/oracle/UOracleScriptCatalog.h"
#include "kinds/oracle/UOracleScriptSettings.h"
#include "kinds/oracle/UOracleTableCreator.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tessaline {

class TOracleScriptFolder;
class TUniConnection;

//! Takes the statements a run would execute on an Oracle target written as scripts.
class TOracleScriptExecutor : public TUniSqlExecutor {
public:
    explicit TOracleScriptExecutor(TOracleScriptFolder &folder) : m_folder(folder) {}
    //! Writes the statements to the folder's scripts; errors of reading or writing propagate.
    bool Execute(const QString &sql) override;

private:
    TOracleScriptFolder &m_folder;
};

//! One data file of a run: which table it loads, how many rows it holds and how to load it.
struct TOracleDataFile {
    //! The table as statements name it (quoted, qualified) and as the row count labels it.
    QString QualifiedName;
    QString TableName;
    //! The INSERT script, or the SQL*Loader control file with its log and bad file.
    QString FileName;
    QString LogFile;
    QString BadFile;
    qint64 Rows = 0;
    //! The table held no rows before the file (made by the run, or emptied first): its count is exact.
    bool Exact = true;
    //! The file empties the table first: the rows of the table's earlier files are gone.
    bool Replaces = false;
};

//! An Oracle target written as scripts into a folder, for a DBA to run in SQL*Plus or SQLcl (and
//! SQL*Loader): "create_tables.sql" with the tables the run creates, one data file per table and
//! item, "create_indexes.sql" with the index statements held back until the rows are in, and the
//! master script "run.sql" (with "load.sh" for SQL*Loader files), rewritten after each data file so
//! that it always names what the folder holds. Nothing is written before the first statement or row
//! arrives. Files are UTF-8 with LF line ends. Main thread only.
class TOracleScriptFolder : public TOfflineTarget {
public:
    static inline const QString CreateTablesFile = QStringLiteral("create_tables.sql");
    static inline const QString CreateIndexesFile = QStringLiteral("create_indexes.sql");
    static inline const QString RunFile = QStringLiteral("run.sql");
    static inline const QString LoadFile = QStringLiteral("load.sh");

    //! Reads the table file of the settings, given the logon's connection (never connected) for the
    //! catalog's dialect; throws Exception when the folder is not named or the table file cannot be
    //! read.
    TOracleScriptFolder(const TOracleScriptSettings &settings, TUniConnection &connection);
    ~TOracleScriptFolder() override;

    TDBDictionary &Dictionary() override { return m_catalog; }
    TUniSqlExecutor &SqlExecutor() override { return m_executor; }
    //! A TOracleScriptWriter into this folder.
    std::unique_ptr<TObject> CreateWriter() override;
    //! "Oracle scripts in " + the folder.
    QString Describe() const override;

    const TOracleScriptSettings &Settings() const { return m_settings; }
    TOracleScriptCatalog &Catalog() { return m_catalog; }
    const QList<TOracleDataFile> &DataFiles() const { return m_dataFiles; }

    //! The statements of the text: a CREATE TABLE goes to "create_tables.sql" as the Oracle table
    //! creator writes it for the table with its names in Oracle's upper case and cut to Oracle's
    //! lengths, and the catalog learns the table; a CREATE INDEX goes to "create_indexes.sql" for the
    //! renamed table; anything else to "create_tables.sql" as it stands.
    void TakeStatements(const QString &sql);
    //! A file name of the folder, new in this run: the table's name made a file name, with the
    //! extension (".sql", ".ctl", ...); "_2", "_3" ... tell apart the files of one table.
    QString NewFileName(const QString &table, const QString &extension);
    //! The name the Oracle table creator gives a column of that name.
    QString OracleFieldName(const QString &name) const { return m_creator.NormalizeFieldName(name); }
    //! The path of a file of the folder.
    QString PathOf(const QString &fileName) const;
    //! Starts the run's files when this is the first write; the folder is made when missing.
    void StartRun();
    //! Records a finished data file and writes the master scripts anew.
    void AddDataFile(const TOracleDataFile &file);

private:
    //! The table as Oracle's table creator writes it under Oracle's names, and the statement.
    TTableInfo NormalizedTable(const TTableInfo &table, QString &statement);
    QString IndexStatement(const TIndexStatement &index);
    void Append(const QString &fileName, const QString &text);
    void WriteFile(const QString &fileName, const QString &text, bool executable = false);
    void WriteMasterScripts();
    QString RunScript() const;
    QString LoadScript() const;

    TOracleScriptSettings m_settings;
    TOracleScriptCatalog m_catalog;
    TOracleScriptExecutor m_executor;
    TOracleTableCreator m_creator;
    QList<TOracleDataFile> m_dataFiles;
    QStringList m_fileNames; // lower case
    bool m_started = false;
};

} // namespace tessaline
