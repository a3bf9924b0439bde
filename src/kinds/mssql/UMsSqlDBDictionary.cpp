/*
 * Reads SQL Server metadata through catalog statements that take the schema and table as
 * :schema_name and :table_name parameters. Column names, types, defaults and nullability come from
 * INFORMATION_SCHEMA.COLUMNS, read through one shared layout and one of two type rules. Indexes,
 * primary keys, identity columns and foreign keys come from the sys views. GetTableInfo asks for
 * the server version first and hands servers of version 2000 to the generic base code; the version
 * is parsed from the text of @@version.
 */
#include "kinds/mssql/UMsSqlDBDictionary.h"

#include "base/UStrUtils.h"

namespace tessaline {

namespace {

// The catalog statements take the schema and table names as parameters.
const QString kColumnsFrom = QStringLiteral(
    " FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_SCHEMA=:schema_name and TABLE_NAME =:table_name");

// The first list and flag choose which types get precision and scale: types containing one of the
// names when the flag is true, only those names exactly when it is false.
TTypeTextRule MsSqlTypeRule(bool precisionContains) {
    return {{QStringLiteral("decimal"), QStringLiteral("numeric")},
            precisionContains,
            {QStringLiteral("varchar"), QStringLiteral("nvarchar"), QStringLiteral("varbinary"),
             QStringLiteral("char"), QStringLiteral("nchar")},
            false,
            {QStringLiteral("varchar"), QStringLiteral("nvarchar"), QStringLiteral("varbinary")},
            true};
}

const TColumnLayout &InformationSchemaLayout() {
    // Names of the INFORMATION_SCHEMA.COLUMNS columns the shared readers look up; "NO" is the
    // IS_NULLABLE text of a column that does not allow NULL. The layout is built once, on first
    // use.
    static const TColumnLayout layout{QStringLiteral("COLUMN_NAME"),
                                      QStringLiteral("DATA_TYPE"),
                                      QStringLiteral("NUMERIC_PRECISION"),
                                      QStringLiteral("NUMERIC_SCALE"),
                                      QStringLiteral("CHARACTER_MAXIMUM_LENGTH"),
                                      QStringLiteral("IS_NULLABLE"),
                                      QStringLiteral("NO"),
                                      QStringLiteral("COLUMN_DEFAULT"),
                                      false};
    return layout;
}

} // namespace

QStringList TMsSqlDBDictionary::GetSchemas() {
    // Schemas whose first three letters are "db_", such as db_owner, are left out; left() compares
    // plain text, not a pattern.
    const TCatalogRows rows = ReadCatalog(QStringLiteral(
        "select SCHEMA_NAME from INFORMATION_SCHEMA.SCHEMATA where left(schema_name,3)<>'db_'"));
    return rows.ColumnValues(rows.Column(QStringLiteral("SCHEMA_NAME")));
}

QString TMsSqlDBDictionary::GetDefaultSchema() {
    return QStringLiteral("dbo");
}

TNameValueList TMsSqlDBDictionary::GetDBFieldTypes(const QString &schema, const QString &table) {
    const TCatalogRows rows =
        ReadCatalog(QStringLiteral("SELECT COLUMN_NAME, DATA_TYPE, NUMERIC_PRECISION, NUMERIC_SCALE, "
                                   "CHARACTER_MAXIMUM_LENGTH") +
                        kColumnsFrom,
                    NameParams(schema, table));
    // Uses the exact-name rule, so only "decimal" and "numeric" get precision and scale here.
    return ColumnTypes(rows, InformationSchemaLayout(), FieldTypesTypeRule());
}

std::unique_ptr<TTableInfo> TMsSqlDBDictionary::GetTableInfo(const QString &schema, const QString &table) {
    LogTableStep(QStringLiteral("TMsSqlDBDictionary.GetTableInfo"), schema, table);
    // SQL Server 2000 has none of the catalog views read below.
    if (GetServerVersion() == 2000)
        return TDBDictionary::GetTableInfo(schema, table);

    std::unique_ptr<TTableInfo> tableInfo = NewTableInfo(schema, table);
    const TNameValueList params = NameParams(schema, table);

    // Default and nullability are read here as well, which GetDBFieldTypes does not need.
    const TCatalogRows columns = ReadCatalog(
        QStringLiteral("SELECT COLUMN_NAME, DATA_TYPE, COLUMN_DEFAULT, IS_NULLABLE, NUMERIC_PRECISION, "
                       "NUMERIC_SCALE, CHARACTER_MAXIMUM_LENGTH") +
            kColumnsFrom,
        params);
    // Defaults as stored, with the parentheses SQL Server puts around them.
    AddColumns(columns, InformationSchemaLayout(), TableInfoTypeRule(), *tableInfo);

    // Included columns (is_included_column = 1) are left out, so only the key columns of each
    // index are read; each row is one column of one index.
    const TCatalogRows indexes = ReadCatalog(
        QStringLiteral(
            "select i.is_unique,i.is_primary_key, i.name as IndexName, o.name as TableName,  "
            "co.[name] as ColumnName from sys.indexes i  join sys.objects o on i.object_id = "
            "o.object_id join sys.schemas s on s.schema_id = o.schema_id join sys.index_columns ic "
            "on ic.object_id = i.object_id  and ic.index_id = i.index_id join sys.columns co on "
            "co.object_id = i.object_id  and co.column_id = ic.column_id where ic.is_included_column "
            "= 0 and s.name=:schema_name and o.name=:table_name"),
        params);
    const int unique = indexes.Column(QStringLiteral("is_unique"));
    const int primaryKey = indexes.Column(QStringLiteral("is_primary_key"));
    const int indexName = indexes.Column(QStringLiteral("IndexName"));
    const int columnName = indexes.Column(QStringLiteral("ColumnName"));
    for (int row = 0; row < indexes.Count(); ++row) {
        const QString &column = indexes.Value(row, columnName);
        // The primary key stands in PrimaryKeys, not among the indexes.
        if (TextToBool(indexes.Value(row, primaryKey))) {
            TTableInfo::SetTrue(tableInfo->PrimaryKeys, column);
            continue;
        }
        // Rows with the same index name add their columns to one index, each with the uniqueness
        // flag of its row.
        tableInfo->AddIndexColumn(indexes.Value(row, indexName), column,
                                  TextToBool(indexes.Value(row, unique)));
    }

    // Identity columns are those with sys.columns.is_identity = 1.
    const TCatalogRows identities = ReadCatalog(
        QStringLiteral(
            "select c.name as column_name from sys.objects o inner join sys.columns c on o.object_id = "
            "c.object_id join sys.schemas s on s.schema_id = o.schema_id where c.is_identity = 1 and "
            "s.name=:schema_name and o.name=:table_name"),
        params);
    for (const QString &column : identities.ColumnValues(identities.Column(QStringLiteral("column_name"))))
        TTableInfo::SetTrue(tableInfo->Identities, column);
    return tableInfo;
}

int TMsSqlDBDictionary::GetServerVersion() {
    // Example: a text starting "Microsoft SQL Server 2000 - " gives " 2000 ", trimmed to 2000. Any
    // other word before the dash makes toInt fail and gives 0, as an empty result does.
    const QStringList versions = ReadFirstColumn(QStringLiteral("select @@version"));
    if (versions.isEmpty())
        return 0;
    const QString afterName = TextAfter(versions.first(), QStringLiteral("Microsoft SQL Server"));
    // Without a dash, the whole rest of the text is parsed.
    const qsizetype dash = afterName.indexOf(u'-');
    bool ok = false;
    const int version = (dash < 0 ? afterName : afterName.left(dash)).trimmed().toInt(&ok);
    return ok ? version : 0;
}

QStringList TMsSqlDBDictionary::GetDatabases() {
    const TCatalogRows rows =
        ReadCatalog(QStringLiteral("SELECT name AS DATABASENAME FROM master.dbo.sysdatabases"));
    return rows.ColumnValues(rows.Column(QStringLiteral("DATABASENAME")));
}

QList<TForeignKey> TMsSqlDBDictionary::GetForeignKeys(const QString &schema, const QString &table) {
    // Rows are ordered by key name and then by column position, so the columns of a multi-column
    // key arrive together and in key order.
    return ForeignKeys(ReadCatalog(
        QStringLiteral(
            "select fk.name as key_name, pc.name as column_name, rs.name as referenced_schema, rt.name as "
            "referenced_table, rc.name as referenced_column from sys.foreign_keys fk join sys.objects o "
            "on o.object_id = fk.parent_object_id join sys.schemas s on s.schema_id = o.schema_id join "
            "sys.foreign_key_columns fkc on fkc.constraint_object_id = fk.object_id join sys.columns pc "
            "on pc.object_id = fkc.parent_object_id and pc.column_id = fkc.parent_column_id join "
            "sys.objects rt on rt.object_id = fkc.referenced_object_id join sys.schemas rs on "
            "rs.schema_id = rt.schema_id join sys.columns rc on rc.object_id = fkc.referenced_object_id "
            "and rc.column_id = fkc.referenced_column_id where s.name=:schema_name and "
            "o.name=:table_name order by fk.name, fkc.constraint_column_id"),
        NameParams(schema, table)));
}

const TTypeTextRule &TMsSqlDBDictionary::TableInfoTypeRule() {
    // Function-local statics: each rule is built once on its first call and shared after that.
    static const TTypeTextRule rule = MsSqlTypeRule(true);
    return rule;
}

const TTypeTextRule &TMsSqlDBDictionary::FieldTypesTypeRule() {
    static const TTypeTextRule rule = MsSqlTypeRule(false);
    return rule;
}

} // namespace tessaline
