/*
 * Reads an Oracle database's catalog views to list schemas, the current schema, a table's stored
 * column types, its columns, indexes and primary key, and its foreign keys. Each table method
 * first builds a TOracleNames, which normalizes both names and holds the bind parameters. It then
 * runs one or more catalog statements through ReadCatalog and hands the rows to the base class
 * helpers ColumnTypes, AddColumns and ForeignKeys. The schema condition and the schema_name
 * parameter come and go together: both are present only for a non-empty schema.
 */
#include "kinds/oracle/UOracleDBDictionary.h"

#include "base/UStrUtils.h"

namespace tessaline {

namespace {

// The schema condition joins a catalog statement only for a schema that is not empty; both names
// are parameters.
struct TOracleNames {
    // Both names go through NormalizeName first, so a quoted name is bound without its quotes.
    // table_name is always bound.
    TOracleNames(const QString &schemaName, const QString &tableName)
        : schema(TOracleDBDictionary::NormalizeName(schemaName)),
          table(TOracleDBDictionary::NormalizeName(tableName)) {
        params.Add(QStringLiteral("table_name"), table);
        if (!schema.isEmpty())
            params.Add(QStringLiteral("schema_name"), schema);
    }
    // Callers pass a condition that uses :schema_name, which the constructor binds only for a
    // non-empty schema. For schema "" and table "EMP", params hold only table_name and the
    // condition becomes an empty string.
    QString SchemaCondition(const QString &condition) const {
        return schema.isEmpty() ? QString() : condition;
    }

    QString schema;
    QString table;
    TNameValueList params;
};

// Sorting by COLUMN_ID returns the columns in the table's column order. The select list decides
// which fields each caller reads.
QString ColumnsSQL(const QString &selectList, const TOracleNames &names) {
    return QStringLiteral("SELECT ") + selectList +
           QStringLiteral(" FROM ALL_TAB_COLUMNS WHERE TABLE_NAME=:table_name ") +
           names.SchemaCondition(QStringLiteral(" and OWNER=:schema_name ")) +
           QStringLiteral(" order by COLUMN_ID");
}

} // namespace

// The second branch adds one row 'PUBLIC' to the user names, and "order by 1" sorts the combined
// list on that single column.
QStringList TOracleDBDictionary::GetSchemas() {
    return ReadFirstColumn(QStringLiteral(
        "select username from sys.all_users  union all  select 'PUBLIC' username from dual  order by 1"));
}

QString TOracleDBDictionary::GetDefaultSchema() {
    try {
        const QStringList schemas = ReadFirstColumn(
            QStringLiteral("select SYS_CONTEXT('USERENV','CURRENT_SCHEMA') CURRENT_SCHEMA from dual"));
        // Only the first row counts, trimmed. An empty result gives an empty string, the same as a
        // failed read.
        return schemas.isEmpty() ? QString() : schemas.first().trimmed();
    } catch (const std::exception &) {
        // Callers fall back to no schema, which the server reads as the user's own.
        return QString();
    }
}

TNameValueList TOracleDBDictionary::GetDBFieldTypes(const QString &schema, const QString &table) {
    const TOracleNames names(schema, table);
    // Only name and type are selected, because GetDBFieldTypes returns just these two per column.
    const TCatalogRows rows =
        ReadCatalog(ColumnsSQL(QStringLiteral("COLUMN_NAME,DATA_TYPE"), names), names.params);
    // The types as stored: neither sizes nor lower case.
    static const TColumnLayout layout{QStringLiteral("COLUMN_NAME"), QStringLiteral("DATA_TYPE")};
    static const TTypeTextRule asStored{{}, false, {}, false, {}, false};
    return ColumnTypes(rows, layout, asStored);
}

// Three catalog reads fill the table info in turn: columns, then index columns, then primary key
// columns. Every read binds the same normalized names.
std::unique_ptr<TTableInfo> TOracleDBDictionary::GetTableInfo(const QString &schema, const QString &table) {
    const TOracleNames names(schema, table);
    LogTableStep(QStringLiteral("TOracleDBDictionary.GetTableInfo"), names.schema, names.table);
    std::unique_ptr<TTableInfo> tableInfo = NewTableInfo(names.schema, names.table);

    const TCatalogRows columns = ReadCatalog(
        ColumnsSQL(QStringLiteral(
                       "COLUMN_NAME,DATA_TYPE,CHAR_LENGTH,DATA_PRECISION,DATA_SCALE, NULLABLE, DATA_DEFAULT"),
                   names),
        names.params);
    static const TColumnLayout layout{
        QStringLiteral("COLUMN_NAME"), QStringLiteral("DATA_TYPE"),    QStringLiteral("DATA_PRECISION"),
        QStringLiteral("DATA_SCALE"),  QStringLiteral("CHAR_LENGTH"),  QStringLiteral("NULLABLE"),
        QStringLiteral("N"),           QStringLiteral("DATA_DEFAULT"), true};
    // TableInfoTypeRule adds sizes to the type texts, unlike the as-stored rule of
    // GetDBFieldTypes.
    AddColumns(columns, layout, TableInfoTypeRule(), *tableInfo);

    // The primary key's index is listed like any other.
    const TCatalogRows indexes = ReadCatalog(
        QStringLiteral(
            "SELECT c.column_name, i.index_name, i.uniqueness FROM user_ind_columns c, user_indexes i "
            "where c.index_name=i.index_name and c.table_name=i.table_name and "
            "i.TABLE_NAME=:table_name ") +
            names.SchemaCondition(QStringLiteral(" and i.TABLE_OWNER=:schema_name ")),
        names.params);
    // Field positions are looked up once by name, so the loop reads each value by index.
    const int columnName = indexes.Column(QStringLiteral("COLUMN_NAME"));
    const int indexName = indexes.Column(QStringLiteral("INDEX_NAME"));
    const int uniqueness = indexes.Column(QStringLiteral("UNIQUENESS"));
    for (int row = 0; row < indexes.Count(); ++row) {
        // Each row adds one column to the index it names, so an index over two columns arrives as
        // two rows with the same INDEX_NAME. Only the text "UNIQUE" marks an index unique.
        tableInfo->AddIndexColumn(indexes.Value(row, indexName), indexes.Value(row, columnName),
                                  indexes.Value(row, uniqueness) == QLatin1String("UNIQUE"));
    }

    // Constraint type 'P' selects the primary key. Joining on constraint name, table and owner
    // keeps same-named constraints of other owners out.
    const TCatalogRows keys = ReadCatalog(
        QStringLiteral("SELECT cols.column_name FROM all_constraints cons, all_cons_columns cols WHERE "
                       "cons.constraint_type = 'P' AND cons.constraint_name = cols.constraint_name AND "
                       "cons.table_name = cols.table_name AND cons.owner = cols.owner AND "
                       "cons.table_name=:table_name ") +
            names.SchemaCondition(QStringLiteral("AND cons.owner=:schema_name ")),
        names.params);
    // A table without a primary key returns no rows here, so no column is flagged.
    for (const QString &column : keys.ColumnValues(keys.Column(QStringLiteral("COLUMN_NAME"))))
        TTableInfo::SetTrue(tableInfo->PrimaryKeys, column);
    return tableInfo;
}

QList<TForeignKey> TOracleDBDictionary::GetForeignKeys(const QString &schema, const QString &table) {
    const TOracleNames names(schema, table);
    // Each 'R' constraint is joined to the constraint it references through r_owner and
    // r_constraint_name. Its columns are paired with the referenced columns by position, so a
    // two-column key yields two rows, ordered by key name and then position.
    return ForeignKeys(ReadCatalog(
        QStringLiteral(
            "SELECT cons.constraint_name AS key_name, cols.column_name AS column_name, rcons.owner AS "
            "referenced_schema, rcons.table_name AS referenced_table, rcols.column_name AS "
            "referenced_column FROM all_constraints cons, all_cons_columns cols, all_constraints rcons, "
            "all_cons_columns rcols WHERE cons.constraint_type = 'R' AND cons.constraint_name = "
            "cols.constraint_name AND cons.table_name = cols.table_name AND cons.owner = cols.owner AND "
            "rcons.owner = cons.r_owner AND rcons.constraint_name = cons.r_constraint_name AND "
            "rcols.owner = rcons.owner AND rcols.constraint_name = rcons.constraint_name AND "
            "rcols.position = cols.position AND cons.table_name=:table_name ") +
            names.SchemaCondition(QStringLiteral("AND cons.owner=:schema_name ")) +
            QStringLiteral("ORDER BY cons.constraint_name, cols.position"),
        names.params));
}

// For example, "  emp " gives "emp" with its case kept, and "\"My Table\"" gives My Table.
QString TOracleDBDictionary::NormalizeName(const QString &name) {
    const QString trimmed = name.trimmed();
    return trimmed.startsWith(u'"') ? DequoteString(trimmed, u'"') : trimmed;
}

const TTypeTextRule &TOracleDBDictionary::TableInfoTypeRule() {
    // Built once as a function-local static and handed out by reference to every caller.
    static const TTypeTextRule rule{
        {QStringLiteral("number")}, false, {QStringLiteral("char")}, true, {}, true};
    return rule;
}

} // namespace tessaline
