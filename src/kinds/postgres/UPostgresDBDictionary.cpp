/*
 * Answers the dictionary's questions from PostgreSQL's catalog: schemas, databases, tables, views,
 * indexes, foreign keys and column layouts. Every schema-bound query compares the namespace name
 * with kSchemaIs. That condition binds :schema_name through nullif and coalesce, so an empty
 * schema falls back to the server's current_schema() instead of matching nothing. Statements run
 * through the base class's ReadFirstColumn and ReadCatalog with named parameters, and base helpers
 * (AddColumns, ForeignKeys) turn the rows into table facts. Column reading lets AddColumns fill
 * the general facts first, then marks identity columns in a second pass over the same rows.
 */
#include "kinds/postgres/UPostgresDBDictionary.h"

#include "base/UStrUtils.h"

namespace tessaline {

namespace {

// The schema condition of every catalog statement.
const QString kSchemaIs = QStringLiteral("= coalesce(nullif(:schema_name, ''), current_schema())");

} // namespace

// Only the schema is bound as a parameter. The kinds text is spliced into the statement as a list
// of quoted relkind letters, so callers pass literal SQL such as "'r', 'p'". Names come back
// sorted.
QStringList TPostgresDBDictionary::ObjectNames(const QString &schema, const QString &kinds) {
    TNameValueList params;
    params.Add(QStringLiteral("schema_name"), schema);
    return ReadFirstColumn(
        QStringLiteral("select c.relname from pg_catalog.pg_class c join pg_catalog.pg_namespace n "
                       "on n.oid = c.relnamespace where n.nspname ") +
            kSchemaIs + QStringLiteral(" and c.relkind in (") + kinds +
            QStringLiteral(") order by c.relname"),
        params);
}

void TPostgresDBDictionary::GetIndexes(const QString &schema, const QString &table, TTableInfo &tableInfo) {
    // INCLUDE columns (beyond indnkeyatts) are carried, not indexed.
    const TCatalogRows rows = ReadCatalog(
        QStringLiteral(
            "select ic.relname as index_name, case when x.indisunique then 1 else 0 end as is_unique, "
            "case when x.indisprimary then 1 else 0 end as is_primary, a.attname as column_name "
            "from pg_catalog.pg_index x "
            "join pg_catalog.pg_class t on t.oid = x.indrelid "
            "join pg_catalog.pg_namespace n on n.oid = t.relnamespace "
            "join pg_catalog.pg_class ic on ic.oid = x.indexrelid "
            "cross join lateral unnest(x.indkey) with ordinality as k(attnum, position) "
            "join pg_catalog.pg_attribute a on a.attrelid = t.oid and a.attnum = k.attnum "
            "where n.nspname ") +
            kSchemaIs +
            QStringLiteral(" and t.relname = :table_name and x.indpred is null and x.indexprs is null "
                           "and k.position <= x.indnkeyatts order by ic.relname, k.position"),
        NameParams(schema, table));
    // Each column's index is looked up by name once, before the loop, rather than per row.
    const int indexName = rows.Column(QStringLiteral("index_name"));
    const int unique = rows.Column(QStringLiteral("is_unique"));
    const int primary = rows.Column(QStringLiteral("is_primary"));
    const int columnName = rows.Column(QStringLiteral("column_name"));
    // Each catalog row is one key column of one index, ordered by index name and then key
    // position, so AddIndexColumn receives an index's columns in key order. A two-column primary
    // key gives two rows, and each row marks its own column in PrimaryKeys.
    for (int row = 0; row < rows.Count(); ++row) {
        const QString &column = rows.Value(row, columnName);
        // The unique and primary flags arrive as the texts "1" or "0" from the statement's case
        // expressions, which is why they go through TextToBool.
        tableInfo.AddIndexColumn(rows.Value(row, indexName), column, TextToBool(rows.Value(row, unique)));
        if (TextToBool(rows.Value(row, primary)))
            TTableInfo::SetTrue(tableInfo.PrimaryKeys, column);
    }
}

// The left(nspname, 3) test drops every namespace starting with "pg_", so pg_catalog, pg_toast and
// the temporary schemas go too; information_schema is dropped by name.
QStringList TPostgresDBDictionary::GetSchemas() {
    return ReadFirstColumn(
        QStringLiteral("select nspname from pg_catalog.pg_namespace where left(nspname, 3) <> "
                       "'pg_' and nspname <> 'information_schema' order by nspname"));
}

QString TPostgresDBDictionary::GetDefaultSchema() {
    const QStringList schemas = ReadFirstColumn(QStringLiteral("select current_schema()"));
    // An empty result gives an empty string instead of calling first() on an empty list.
    return schemas.isEmpty() ? QString() : schemas.first();
}

QStringList TPostgresDBDictionary::GetTables(const QString &schema) {
    // relkind 'r' is an ordinary table and 'p' a partitioned one.
    return ObjectNames(schema, QStringLiteral("'r', 'p'"));
}

QStringList TPostgresDBDictionary::GetViews(const QString &schema) {
    // relkind 'v' is a view and 'm' a materialised view.
    return ObjectNames(schema, QStringLiteral("'v', 'm'"));
}

TNameValueList TPostgresDBDictionary::GetDBFieldTypes(const QString &schema, const QString &table) {
    return ReadFieldTypes(schema, table);
}

// Template databases and databases that refuse connections are left out.
QStringList TPostgresDBDictionary::GetDatabases() {
    return ReadFirstColumn(QStringLiteral("select datname from pg_catalog.pg_database where datallowconn and "
                                          "not datistemplate order by datname"));
}

// unnest over both arrays with ordinality yields one row per key column, pairing each local column
// with its referenced column. Ordering by constraint name and position keeps a composite key's
// columns together and in order.
QList<TForeignKey> TPostgresDBDictionary::GetForeignKeys(const QString &schema, const QString &table) {
    // conkey and confkey pair the columns position by position.
    return ForeignKeys(ReadCatalog(
        QStringLiteral("select c.conname as key_name, a.attname as column_name, rn.nspname as "
                       "referenced_schema, rt.relname as referenced_table, ra.attname as referenced_column "
                       "from pg_catalog.pg_constraint c "
                       "join pg_catalog.pg_class t on t.oid = c.conrelid "
                       "join pg_catalog.pg_namespace n on n.oid = t.relnamespace "
                       "join pg_catalog.pg_class rt on rt.oid = c.confrelid "
                       "join pg_catalog.pg_namespace rn on rn.oid = rt.relnamespace "
                       "cross join lateral unnest(c.conkey, c.confkey) with ordinality as k(attnum, "
                       "refnum, position) "
                       "join pg_catalog.pg_attribute a on a.attrelid = c.conrelid and a.attnum = k.attnum "
                       "join pg_catalog.pg_attribute ra on ra.attrelid = c.confrelid and ra.attnum = "
                       "k.refnum "
                       "where c.contype = 'f' and n.nspname ") +
            kSchemaIs + QStringLiteral(" and t.relname = :table_name order by c.conname, k.position"),
        NameParams(schema, table)));
}

// Built on the first call and returned by reference, so ReadTableColumns and every other caller
// share the same rule object.
const TTypeTextRule &TPostgresDBDictionary::TypeRule() {
    // "character varying", "character", "bit" and "bit varying" carry a length.
    static const TTypeTextRule rule{{QStringLiteral("numeric"), QStringLiteral("decimal")},
                                    false,
                                    {QStringLiteral("char"), QStringLiteral("bit")},
                                    true,
                                    {},
                                    true};
    return rule;
}

// A column counts as identity when information_schema says so or when its default starts with
// "nextval(", which covers serial columns.
void TPostgresDBDictionary::ReadTableColumns(const QString &schema, const QString &table,
                                             TTableInfo &tableInfo) {
    // An enumeration or other type of the database's own reads "USER-DEFINED"; its name is the type.
    const TCatalogRows rows = ReadCatalog(
        QStringLiteral(
            "select c.column_name, case when c.data_type = 'USER-DEFINED' then c.udt_name "
            "else c.data_type end as data_type, c.numeric_precision, c.numeric_scale, "
            "c.character_maximum_length, c.is_nullable, c.column_default, "
            "case when c.is_identity = 'YES' or c.column_default like 'nextval(%' then 1 else 0 end "
            "as is_identity from information_schema.columns c where c.table_schema ") +
            kSchemaIs + QStringLiteral(" and c.table_name = :table_name order by c.ordinal_position"),
        NameParams(schema, table));
    static const TColumnLayout layout{QStringLiteral("column_name"),
                                      QStringLiteral("data_type"),
                                      QStringLiteral("numeric_precision"),
                                      QStringLiteral("numeric_scale"),
                                      QStringLiteral("character_maximum_length"),
                                      QStringLiteral("is_nullable"),
                                      QStringLiteral("NO"),
                                      QStringLiteral("column_default"),
                                      false};
    // AddColumns takes the general facts from the layout's columns; the extra is_identity column
    // is read only in the loop below.
    AddColumns(rows, layout, TypeRule(), tableInfo);
    const int name = rows.Column(QStringLiteral("column_name"));
    const int identity = rows.Column(QStringLiteral("is_identity"));
    // The second pass matches rows by column name, so it relies on the same rows that AddColumns
    // just read.
    for (int row = 0; row < rows.Count(); ++row) {
        if (TextToBool(rows.Value(row, identity)))
            TTableInfo::SetTrue(tableInfo.Identities, rows.Value(row, name));
    }
}

} // namespace tessaline
