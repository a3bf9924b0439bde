#pragma once

#include "base/URttiUtil.h"
#include "db/UDBDictionary.h"

#include <memory>

#include <QHash>
#include <QString>
#include <QStringList>

namespace tessaline {

class TDBHelper;
class TSqlExecutor;

//! Turns a table description into the statements that create the table in one database kind: one
//! CREATE TABLE with the primary key as a named constraint and one CREATE INDEX per remaining index,
//! and runs them through the SQL executor. It also owns the kind's name rules, the column types
//! offered to the user and the create-table dialog's validation messages. Created by kind through the
//! class registry (role "TableCreator"); each kind's constructor calls Init. Main thread only.
class TTableCreator : public TObject {
public:
    ~TTableCreator() override;

    //! The last CREATE TABLE statement built.
    QString CreateTableSQL;
    //! The last CREATE INDEX statements built.
    QStringList IndexSQLs;
    //! The statements of the last build that add the description's foreign keys, one per key in
    //! its order; empty where the kind writes them into CREATE TABLE (CanAddForeignKeys).
    QStringList ForeignKeySQLs;
    //! The statements of the last build that move the counters of its identity columns past the keys
    //! loaded (MoveIdentityCounters).
    QStringList IdentitySQLs;
    //! The column type used when a column has none.
    QString DefaultFieldType;
    //! The column types offered to the user.
    QStringList TypeList;
    //! The field type mode choices offered after "Auto Detect".
    QStringList FieldTypeModes;
    //! The kind's large-object types, on which no primary key is allowed.
    QStringList LobTypes;

    virtual void BeforeExecute() {}
    virtual void AfterExecute() {}
    virtual QString GetQualifiedTableName() const;
    virtual QString GetColumnTypeText(const QString &type) const { return type; }
    virtual QString GetDefaultClause() const = 0;
    virtual QString GetIdentityClause() const = 0;
    //! The statement that moves the counter of the current column, written with the identity clause,
    //! past the highest value the table holds (the first value when it holds none); empty where the
    //! kind's counter follows the rows by itself.
    virtual QString GetIdentityCounterSQL() const { return QString(); }
    //! Text after the closing parenthesis of CREATE TABLE.
    virtual QString GetTableOptions() const { return QString(); }
    //! False where index names are unique per schema, so the table name is appended to them.
    virtual bool IndexNamesPerTable() const { return true; }
    virtual void SetSqlExecutor(TSqlExecutor *executor) { m_sqlExecutor = executor; }
    virtual int GetMaxTableNameLength() const { return 255; }
    //! Also the limit of index and constraint names.
    virtual int GetMaxFieldNameLength() const { return 255; }
    virtual QString ApplyNameCase(const QString &name) const { return name; }
    virtual bool SupportsAutoIncrement() const { return false; }
    virtual bool SupportsDefaultValue() const { return true; }
    virtual bool SupportsNotNull() const { return true; }
    virtual bool SupportsIndexes() const { return true; }
    //! False where a foreign key can only be declared with its table: the description's keys are
    //! then written into CREATE TABLE instead of ForeignKeySQLs.
    virtual bool CanAddForeignKeys() const { return true; }

    //! The description to build from (not owned); set before each build.
    void SetTableInfo(TTableInfo *tableInfo) { m_tableInfo = tableInfo; }
    TTableInfo *TableInfo() const { return m_tableInfo; }
    const TDBHelper &DBHelper() const { return *m_dbHelper; }

    //! Builds CreateTableSQL, IndexSQLs and IdentitySQLs from the description. The description's
    //! NotNulls stay as they are, and every primary-key column is marked in them.
    void BuildStatements();
    //! Builds and runs CREATE TABLE only; the index statements wait for CreateIndexes. A statement
    //! that fails throws Exception naming the table, with the statement and the database's message.
    bool CreateTable();
    //! Runs every statement of IndexSQLs, each even when one before it failed; then throws Exception
    //! with each failed statement and the database's message.
    void CreateIndexes();
    //! The name the key's constraint gets: its own, cut to the kind's limit.
    QString ForeignKeyName(const TForeignKey &key) const;
    //! Runs every statement of IdentitySQLs: a load that writes the keys itself leaves the counters
    //! where they were, and the next row inserted without a key would get a key already taken.
    void MoveIdentityCounters();
    //! Builds and runs CREATE TABLE and, when it succeeded, every index statement.
    bool CreateTableAndIndexes();
    //! CreateTableSQL, CR LF and the index statements joined by CR LF.
    QString GetFullSQL() const;

    QString NormalizeTableName(const QString &name) const;
    QString NormalizeFieldName(const QString &name) const;
    //! Message text, empty when the name is valid.
    QString ValidateTableName(const QString &name) const;
    QString ValidateFieldName(const QString &name) const;
    QString ValidateIndexName(const QString &name) const;

protected:
    TTableCreator();
    //! Fills the lists and the dialect through the kind's overrides; the kind's constructor calls it.
    void Init();

    virtual std::unique_ptr<TDBHelper> CreateDBHelper() const = 0;
    //! Fills TypeList and DefaultFieldType.
    virtual void InitTypeList() = 0;
    virtual void InitLobTypes() = 0;

    //! The column being written.
    const TFieldInfo &Field() const { return m_field; }

private:
    QString RemoveAndReplace(const QString &name) const;
    QString Validate(const QString &name, int maxLength, const QString &word) const;
    QStringList StatementFieldNames() const;
    QString IndexName(const QString &name, const QStringList &used) const;
    //! The name of an index or key as a statement gives it: bare when plain, else quoted.
    QString StatementName(const QString &name) const;
    bool ExecuteCreateTable();
    QString ForeignKeyClause(const TForeignKey &key, const QHash<QString, QString> &statementNames) const;
    //! Runs every statement, each even when one before it failed; then throws Exception with each
    //! failed statement (after what, the table and ": ") and the database's message.
    void RunEach(const QStringList &statements, const QString &what);
    TSqlExecutor &Executor() const;

    QStringList m_removedChars;
    QStringList m_forbiddenChars;
    QStringList m_replacedTexts;
    QStringList m_replacedChars;
    TTableInfo *m_tableInfo = nullptr;
    TFieldInfo m_field;
    TSqlExecutor *m_sqlExecutor = nullptr;
    std::unique_ptr<TDBHelper> m_dbHelper;
};

//! The default clause of a column: the value as a quoted literal.
QString QuotedDefaultClause(const TDBHelper &helper, const QString &value);
//! True for a default that is another server's clock function (getdate(), now(), CURRENT_TIMESTAMP) or
//! what is left of one after simplification, rather than a literal date.
bool IsClockDefault(const QString &value);
//! The default clause of the kinds whose clock is CURRENT_DATE and CURRENT_TIMESTAMP: a clock default
//! of a date or time column becomes the server's clock, any other default a quoted literal.
QString StandardDefaultClause(const TDBHelper &helper, const TFieldInfo &field);

} // namespace tessaline
