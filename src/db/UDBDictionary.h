#pragma once

#include "base/UNameValueList.h"
#include "base/URttiUtil.h"
#include "db/access/UFieldTypes.h"

#include <memory>
#include <vector>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace tessaline {

class TDBHelper;
class TUniConnection;
class TUniDataSet;

//! A foreign key of a table: its columns and the columns of the table they reference, pair by pair
//! in key order.
struct TForeignKey {
    QString Name;
    QStringList Columns;
    //! As the catalog names it; empty where a kind's keys never leave the table's own schema.
    QString ReferencedSchema;
    QString ReferencedTable;
    QStringList ReferencedColumns;

    bool operator==(const TForeignKey &other) const = default;
};

//! The description of one table: its columns in order with their column-type texts, nullability and
//! defaults, the primary key, identity columns and indexes. The name=value lists compare names
//! without regard to case; Boolean entries are written -1 and 0 and read as TextToBool reads them.
class TTableInfo {
public:
    QString SchemaName;
    QString TableName;
    //! Column names in column order.
    QStringList FieldNames;
    //! column -> column-type text ("nvarchar(50)", "decimal(18,2)", "int")
    TNameValueList FieldTypes{TNameCase::Insensitive};
    //! column -> true when the column does not accept NULL
    TNameValueList NotNulls{TNameCase::Insensitive};
    //! column -> true, one entry per primary-key column
    TNameValueList PrimaryKeys{TNameCase::Insensitive};
    //! column -> true, one entry per identity (auto-increment) column
    TNameValueList Identities{TNameCase::Insensitive};
    //! column -> the default expression as the catalog gives it, empty when none
    TNameValueList DefaultValues{TNameCase::Insensitive};
    //! True when DefaultValues hold the destination's own default expressions, ready for CREATE TABLE
    //! (a description mapped from a source table); false when they are plain values, which the table
    //! creator writes as its kind's literals.
    bool DefaultExpressions = false;
    //! The foreign keys the table creator gives the table; their referenced tables are tables of the
    //! destination.
    QList<TForeignKey> ForeignKeys;
    //! index -> its column names joined by ","
    TNameValueList IndexColumns{TNameCase::Insensitive};
    //! index -> "UNIQUE" or "NON_UNIQUE"; some readers also enter each column with "No", which
    //! carries no meaning
    TNameValueList IndexKinds{TNameCase::Insensitive};

    //! Appends the column to the index's column list.
    void AddIndexColumn(const QString &indexName, const QString &columnName);
    //! The same for a catalog row that also tells whether the index is unique.
    void AddIndexColumn(const QString &indexName, const QString &columnName, bool unique);
    //! Sets the index's kind from whether it is unique.
    void SetIndexKind(const QString &indexName, bool unique);
    //! name -> -1
    static void SetTrue(TNameValueList &list, const QString &name);
};

//! The column the table creator is writing. A new one has empty texts and false flags.
struct TFieldInfo {
    QString FieldName;
    QString FieldType;
    bool NotNull = false;
    bool PrimaryKey = false;
    bool Identity = false;
    QString DefaultValue;
};

//! The rows of a catalog statement or metadata request, every value as text (NULL as empty text).
//! Columns are found by name without regard to case, once per read, so that the rows are walked by
//! position. Catalog readers take their rows in this form so that rows can be given to them
//! without a server.
class TCatalogRows {
public:
    TCatalogRows() = default;
    explicit TCatalogRows(const QStringList &columns);
    //! The rest of the data set's open result.
    static TCatalogRows Read(TUniDataSet &dataSet);

    const QStringList &Columns() const { return m_columns; }
    int Count() const { return int(m_rows.size()); }
    //! Throws Exception when the values do not match the columns in number.
    void AddRow(const QStringList &values);
    //! Position of the column; throws Exception "Field 'name' not found" when there is none.
    int Column(const QString &name) const;
    const QString &Value(int row, int column) const { return m_rows[std::size_t(row)][column]; }
    //! The values of one column in row order.
    QStringList ColumnValues(int column) const;

private:
    QStringList m_columns;
    QHash<QString, int> m_columnIndex;
    std::vector<QStringList> m_rows;
};

//! Which parts of a catalog's type description make up a column-type text. Type names compare in
//! lower case; a list matches a name exactly or, with its Contains flag, when the name contains one of
//! its entries.
struct TTypeTextRule {
    //! Types written with "(" precision "," scale ")".
    QStringList PrecisionTypes;
    bool PrecisionContains = false;
    //! Types written with "(" length ")".
    QStringList LengthTypes;
    bool LengthContains = false;
    //! Length types whose length -1 (no limit) is written "MAX".
    QStringList MaxTypes;
    //! Whether the type name is written in lower case or as the catalog stores it.
    bool LowerCase = true;
};

//! Where a catalog result holds the parts of a column description, by result column name; an empty
//! name leaves that part out (empty text).
struct TColumnLayout {
    QString Name;
    QString Type;
    QString Precision;
    QString Scale;
    QString Length;
    QString Nullable;
    //! The Nullable value that marks a column that does not accept NULL ("0", "NO", "N").
    QString NotNullValue;
    QString Default;
    //! Whether every column is also entered in IndexKinds with "No".
    bool IndexKindNo = false;
};

//! The column-type text of a catalog's type name and its sizes under the rule: "decimal(18,2)",
//! "nvarchar(MAX)", "int". Sizes are taken as the catalog gives them, so missing ones stay empty
//! ("number(,)").
QString TypeText(const TTypeTextRule &rule, const QString &typeName, const QString &precision,
                 const QString &scale, const QString &length);

//! What a database contains: schemas, tables and views, the columns of a table with their
//! column-type texts, the full description of a table, and statement texts built from a qualified
//! table name. One per database side, created by kind through the class registry (role
//! "DBDictionary") and given its connection once by SetConnection. This generic form reads the
//! access layer's metadata; the kinds replace it with catalog statements of their own. Every
//! operation reads afresh and keeps nothing between calls. Main thread only.
class TDBDictionary : public TObject {
public:
    TDBDictionary();
    ~TDBDictionary() override;

    //! Fills IndexKinds and IndexColumns.
    virtual void GetIndexes(const QString &schema, const QString &table, TTableInfo &tableInfo);
    //! Runs after GetIndexes in the generic description; the kinds that read the primary key apart
    //! from the indexes fill PrimaryKeys here.
    virtual void GetPrimaryKey(const QString &schema, const QString &table, TTableInfo &tableInfo);
    //! Applied to schema and table names before metadata requests; unchanged here.
    virtual QString AdjustName(const QString &name) const;
    virtual QString GetConnectionName() const = 0;
    virtual QStringList GetSchemas() = 0;
    virtual QString GetDefaultSchema() = 0;
    virtual QStringList GetTables(const QString &schema) = 0;
    virtual QStringList GetViews(const QString &schema) = 0;
    //! column -> column-type text
    virtual TNameValueList GetDBFieldTypes(const QString &schema, const QString &table);
    virtual std::unique_ptr<TTableInfo> GetTableInfo(const QString &schema, const QString &table);
    //! The columns that a unique index covers alone.
    virtual QStringList GetUniqueColumns(const QString &schema, const QString &table);
    virtual QString GetDropTableSQL(const QString &schema, const QString &table) const;
    //! The table's foreign keys, each with its column pairs in key order. None here: the access layer's
    //! metadata does not list them, so a kind that reads no catalog of its own has no keys to tell.
    virtual QList<TForeignKey> GetForeignKeys(const QString &schema, const QString &table);
    //! The table's columns in order with the field types a select of them reports, when the
    //! dictionary knows them without running one; false here, and the caller asks the server.
    virtual bool GetColumnFieldTypes(const QString &schema, const QString &table, QStringList &names,
                                     QList<TFieldType> &types);

    //! Keeps the connection (not owned) and creates the dialect of its provider.
    void SetConnection(TUniConnection *connection);
    TUniConnection *Connection() const { return m_connection; }
    //! The connection's provider name ("SQL Server", "Oracle", "SQLite", "PostgreSQL").
    QString GetProviderName() const;
    //! Whether the connection's databases hold schemas, as its provider tells; true without one.
    bool SupportsSchemas() const;
    //! The connection's database name.
    QString GetDatabase() const;

    //! The schema the object tree shows; empty until one is chosen.
    const QString &CurrentSchema() const { return m_currentSchema; }
    void SetCurrentSchema(const QString &schema) { m_currentSchema = schema; }
    //! The table selected in the object tree; empty when none.
    const QString &CurrentTable() const { return m_currentTable; }
    void SetCurrentTable(const QString &table) { m_currentTable = table; }

    //! The dialect's qualified name: quoted table, behind the quoted schema and "." when the schema
    //! is not blank.
    QString GetQualifiedName(const QString &schema, const QString &table) const;
    QString GetSelectAllSQL(const QString &schema, const QString &table) const;
    QString GetCountSQL(const QString &schema, const QString &table) const;
    //! The result columns of the table's select-all statement; empty when it cannot run.
    QStringList GetFieldNames(const QString &schema, const QString &table);
    //! The generic column reader: metadata "Columns" into FieldNames, FieldTypes, NotNulls,
    //! DefaultValues and a "No" entry of IndexKinds per column.
    void ReadColumns(const QString &schema, const QString &table, TTableInfo &tableInfo);
    //! Whether the access layer's record count can be trusted for the statement.
    bool CanUseRecordCount(const QString &sql) const;

    //! The type-text rules of the generic readers.
    static const TTypeTextRule &ColumnsTypeRule();
    static const TTypeTextRule &FieldTypesTypeRule();

    //! Adds the columns of catalog rows in row order: FieldNames, FieldTypes, NotNulls,
    //! DefaultValues and, where the layout says so, the "No" entries of IndexKinds.
    static void AddColumns(const TCatalogRows &rows, const TColumnLayout &layout, const TTypeTextRule &rule,
                           TTableInfo &tableInfo);
    //! The foreign keys of catalog rows, one row per column pair in key order, under the result
    //! columns key_name, column_name, referenced_schema, referenced_table and referenced_column.
    static QList<TForeignKey> ForeignKeys(const TCatalogRows &rows);
    //! column -> column-type text of catalog rows.
    static TNameValueList ColumnTypes(const TCatalogRows &rows, const TColumnLayout &layout,
                                      const TTypeTextRule &rule);

protected:
    const TDBHelper &Helper() const;
    //! The rows of a metadata request of the kind ("Tables", "Columns", "Indexes", "IndexColumns")
    //! under the restrictions ("TABLE_SCHEMA" -> name, ...).
    virtual TCatalogRows ReadMetaData(const QString &kind, const TNameValueList &restrictions);
    //! TABLE_SCHEMA and TABLE_NAME, each through AdjustName.
    TNameValueList TableRestrictions(const QString &schema, const QString &table) const;
    //! The column step of the generic description: ReadColumns here; a kind that reads its own
    //! catalog fills the same lists.
    virtual void ReadTableColumns(const QString &schema, const QString &table, TTableInfo &tableInfo);
    //! A new description of the table, its lists empty.
    static std::unique_ptr<TTableInfo> NewTableInfo(const QString &schema, const QString &table);
    //! operation + ": " + schema + "." + table to the global log at information level.
    static void LogTableStep(const QString &operation, const QString &schema, const QString &table);

private:
    TUniConnection *m_connection = nullptr;
    QString m_currentSchema;
    QString m_currentTable;
    std::unique_ptr<TDBHelper> m_helper;
};

} // namespace tessaline
