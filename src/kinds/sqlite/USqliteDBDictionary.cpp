#include "kinds/sqlite/USqliteDBDictionary.h"

#include "base/UStrUtils.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <QRegularExpression>

namespace tessaline {

// An empty schema falls back to 'main' here, while the other queries pass null so that SQLite
// resolves the table as an unqualified name would. types is pasted into the SQL text, so callers
// pass a list of already quoted literals.
QStringList TSqliteDBDictionary::ObjectNames(const QString &schema, const QString &types) {
    TNameValueList params;
    params.Add(QStringLiteral("schema_name"), schema);
    // The names SQLite keeps for itself (sqlite_schema, sqlite_sequence, ...) are no user's tables.
    return ReadFirstColumn(QStringLiteral("select name from pragma_table_list where schema = "
                                          "coalesce(nullif(:schema_name, ''), 'main') and type in (") +
                               types +
                               QStringLiteral(") and lower(substr(name, 1, 7)) <> 'sqlite_' order by name"),
                           params);
}

void TSqliteDBDictionary::GetIndexes(const QString &schema, const QString &table, TTableInfo &tableInfo) {
    const TCatalogRows rows = ReadCatalog(
        QStringLiteral("select il.name as index_name, il.\"unique\" as is_unique, ii.name as column_name "
                       "from pragma_index_list(:table_name, nullif(:schema_name, '')) il "
                       "join pragma_index_info(il.name, nullif(:schema_name, '')) ii "
                       "where il.partial = 0 and not exists (select 1 from pragma_index_info(il.name, "
                       "nullif(:schema_name, '')) x where x.name is null) "
                       "order by il.seq, ii.seqno"),
        NameParams(schema, table));
    const int indexName = rows.Column(QStringLiteral("index_name"));
    const int unique = rows.Column(QStringLiteral("is_unique"));
    const int columnName = rows.Column(QStringLiteral("column_name"));
    for (int row = 0; row < rows.Count(); ++row) {
        tableInfo.AddIndexColumn(rows.Value(row, indexName), rows.Value(row, columnName),
                                 TextToBool(rows.Value(row, unique)));
    }
}

QStringList TSqliteDBDictionary::GetSchemas() {
    return ReadFirstColumn(QStringLiteral("select name from pragma_database_list order by seq"));
}

QString TSqliteDBDictionary::GetDefaultSchema() {
    return QString();
}

QStringList TSqliteDBDictionary::GetTables(const QString &schema) {
    return ObjectNames(schema, QStringLiteral("'table', 'virtual'"));
}

QStringList TSqliteDBDictionary::GetViews(const QString &schema) {
    return ObjectNames(schema, QStringLiteral("'view'"));
}

TNameValueList TSqliteDBDictionary::GetDBFieldTypes(const QString &schema, const QString &table) {
    return ReadFieldTypes(schema, table);
}

// fk."to" is null when the key names no referenced columns. The coalesce then takes the referenced
// table's primary-key column whose pk position is seq + 1, pairing the key's columns with the
// primary key's columns in order.
QList<TForeignKey> TSqliteDBDictionary::GetForeignKeys(const QString &schema, const QString &table) {
    // Keys never leave their database: the referenced schema is the table's own. SQLite keeps no
    // names of keys; the one made up names the table, so that it is the key's own in a schema.
    return ForeignKeys(ReadCatalog(
        QStringLiteral("select 'fk_' || :table_name || '_' || fk.id as key_name, fk.\"from\" as column_name, "
                       ":schema_name as referenced_schema, fk.\"table\" as referenced_table, "
                       "coalesce(fk.\"to\", (select p.name from pragma_table_info(fk.\"table\", "
                       "nullif(:schema_name, '')) p where p.pk = fk.seq + 1)) as referenced_column "
                       "from pragma_foreign_key_list(:table_name, nullif(:schema_name, '')) fk "
                       "order by fk.id, fk.seq"),
        NameParams(schema, table)));
}

QString TSqliteDBDictionary::DeclaredTypeText(const QString &declaredType) {
    // With "  NUMERIC ( 8 , 3 )", simplified() leaves "NUMERIC ( 8 , 3 )". The regex then strips
    // the blanks before "(", "," and ")" and the blanks after "(" and ",", giving "numeric(8,3)".
    static const QRegularExpression blanksAroundSizes(QStringLiteral("\\s+(?=[(),])|(?<=[(,])\\s+"));
    return declaredType.simplified().toLower().remove(blanksAroundSizes);
}

void TSqliteDBDictionary::ReadTableColumns(const QString &schema, const QString &table,
                                           TTableInfo &tableInfo) {
    // key_indexes counts the indexes that hold the primary key: a table with rowids keeps a single
    // INTEGER PRIMARY KEY column as its rowid, without an index.
    const TCatalogRows rows = ReadCatalog(
        QStringLiteral("select name as column_name, type as data_type, \"notnull\" as not_null, "
                       "dflt_value as column_default, pk as key_position, "
                       "(select count(*) from pragma_index_list(:table_name, nullif(:schema_name, '')) "
                       "where origin = 'pk') as key_indexes "
                       "from pragma_table_info(:table_name, nullif(:schema_name, '')) order by cid"),
        NameParams(schema, table));
    const int name = rows.Column(QStringLiteral("column_name"));
    const int type = rows.Column(QStringLiteral("data_type"));
    const int notNull = rows.Column(QStringLiteral("not_null"));
    const int defaultValue = rows.Column(QStringLiteral("column_default"));
    const int keyPosition = rows.Column(QStringLiteral("key_position"));
    const int keyIndexes = rows.Column(QStringLiteral("key_indexes"));

    // Each pair is (key position, column). pk is the column's 1-based place in the primary key,
    // and it is 0 for columns outside the key.
    std::vector<std::pair<int, QString>> keys;
    for (int row = 0; row < rows.Count(); ++row) {
        const QString &column = rows.Value(row, name);
        tableInfo.FieldNames.append(column);
        tableInfo.FieldTypes.SetValue(column, DeclaredTypeText(rows.Value(row, type)));
        tableInfo.NotNulls.SetValue(column, BoolToCompositeText(TextToBool(rows.Value(row, notNull))));
        tableInfo.DefaultValues.SetValue(column, rows.Value(row, defaultValue));
        if (const int position = rows.Value(row, keyPosition).toInt(); position > 0)
            keys.emplace_back(position, column);
    }
    // Sorting by position sets a composite key in its declared order: columns b, a with primary
    // key (a, b) give a, then b.
    std::sort(keys.begin(), keys.end());
    for (const auto &key : keys)
        TTableInfo::SetTrue(tableInfo.PrimaryKeys, key.second);

    // key_indexes is the same subquery on every row, so it is read from row 0. The type must be
    // exactly "integer" after DeclaredTypeText, so an "int" or "bigint" key is not taken as the
    // rowid alias.
    const bool rowidAlias = keys.size() == 1 && rows.Count() > 0 && rows.Value(0, keyIndexes).toInt() == 0 &&
                            tableInfo.FieldTypes.Values(keys.front().second) == QLatin1String("integer");
    if (rowidAlias)
        TTableInfo::SetTrue(tableInfo.Identities, keys.front().second);
}

} // namespace tessaline
