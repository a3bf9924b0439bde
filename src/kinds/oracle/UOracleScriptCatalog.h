#pragma once

#include "db/UDBDictionary.h"

#include <optional>

namespace tessaline {

//! A CREATE INDEX statement as read: names as Oracle reads them.
struct TIndexStatement {
    QString Name;
    bool Unique = false;
    QString SchemaName;
    QString TableName;
    QStringList Columns;
};

//! The catalog of an Oracle target written as scripts: the tables described to it before the run
//! and those its CREATE TABLE statements made, read from the statements themselves. Names compare
//! without regard to case; a table asked for without a schema is found in any schema. Asking for a
//! table it does not hold fails with the reason, so that nothing is written for it. Main thread only.
class TOracleScriptCatalog : public TDBDictionary {
public:
    //! The tables of the CREATE TABLE statements of a script (other statements are passed over):
    //! columns with their types, NOT NULL, defaults and the primary key, inline or as a constraint.
    //! Names in double quotes are taken as they stand, others in upper case, as Oracle reads them.
    //! Throws Exception naming the statement that cannot be read.
    static QList<TTableInfo> ParseCreateTables(const QString &script);
    //! One statement; nothing when it is no CREATE TABLE statement.
    static std::optional<TTableInfo> ParseCreateTable(const QString &statement);
    //! A CREATE [UNIQUE] INDEX statement over plain columns; nothing for any other statement.
    static std::optional<TIndexStatement> ParseCreateIndex(const QString &statement);
    //! The field type a select of a column of the Oracle type would report.
    static TFieldType FieldTypeOf(const QString &typeText);

    //! Where the statements come from, for messages: the folder and the table file.
    void SetOrigin(const QString &folder, const QString &tablesFile);
    //! Adds the table, or replaces the one of the same schema and name; created tells whether the run
    //! made it.
    void AddTable(const TTableInfo &table, bool created);
    //! The table, or null.
    const TTableInfo *FindTable(const QString &schema, const QString &table) const;
    //! The table; throws Exception saying it is neither created by the run nor described.
    const TTableInfo &Table(const QString &schema, const QString &table) const;
    //! Whether the run made the table (it holds no rows but the run's).
    bool IsCreated(const QString &schema, const QString &table) const;

    QString GetConnectionName() const override;
    QStringList GetSchemas() override;
    //! None: unqualified names are the schema of whoever runs the scripts.
    QString GetDefaultSchema() override { return QString(); }
    QStringList GetTables(const QString &schema) override;
    QStringList GetViews(const QString &) override { return {}; }
    //! column -> type text in upper case, as Oracle's catalog shows it.
    TNameValueList GetDBFieldTypes(const QString &schema, const QString &table) override;
    std::unique_ptr<TTableInfo> GetTableInfo(const QString &schema, const QString &table) override;
    bool GetColumnFieldTypes(const QString &schema, const QString &table, QStringList &names,
                             QList<TFieldType> &types) override;

private:
    int IndexOf(const QString &schema, const QString &table) const;

    QList<TTableInfo> m_tables;
    QList<bool> m_created;
    QString m_folder;
    QString m_tablesFile;
};

} // namespace tessaline
