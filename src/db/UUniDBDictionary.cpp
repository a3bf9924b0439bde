/*
 * Lists a schema's tables and views through the metadata "Tables", restricted by catalog, schema
 * and type. Catalog statements run on a fresh query each time, with every parameter bound by name
 * as text.
 */
#include "db/UUniDBDictionary.h"

#include "db/UDBLogonOption.h"
#include "db/access/UUniConnection.h"
#include "db/access/UUniQuery.h"

namespace tessaline {

QString TUniDBDictionary::GetConnectionName() const {
    const TUniConnection *connection = Connection();
    // Without a connection the name is empty.
    if (!connection)
        return QString();
    return TDBLogonOption::ConnectionName(connection->Username(), connection->Server(), connection->Port(),
                                          connection->Database());
}

QStringList TUniDBDictionary::GetTables(const QString &schema) {
    return GetTableNames(schema, QStringLiteral("TABLE"));
}

QStringList TUniDBDictionary::GetViews(const QString &schema) {
    return GetTableNames(schema, QStringLiteral("VIEW"));
}

std::unique_ptr<TUniQuery> TUniDBDictionary::NewQuery() const {
    return std::make_unique<TUniQuery>(Connection());
}

QStringList TUniDBDictionary::GetTableNames(const QString &schema, const QString &tableType) {
    TNameValueList restrictions;
    restrictions.Add(QStringLiteral("TABLE_CATALOG"), GetDatabase());
    // The schema goes through AdjustName before it is used as the restriction.
    restrictions.Add(QStringLiteral("TABLE_SCHEMA"), AdjustName(schema));
    restrictions.Add(QStringLiteral("TABLE_TYPE"), tableType);
    const TCatalogRows rows = ReadMetaData(QStringLiteral("Tables"), restrictions);
    // The name column is found by its title, not by its position.
    return rows.ColumnValues(rows.Column(QStringLiteral("TABLE_NAME")));
}

// These are the defaults for kinds that do not override them.
int TUniDBDictionary::GetServerVersion() {
    return 0;
}

QStringList TUniDBDictionary::GetDatabases() {
    return {};
}

TCatalogRows TUniDBDictionary::ReadCatalog(const QString &sql, const TNameValueList &params) {
    // The query lives only for this call; its rows are copied into TCatalogRows before it is
    // freed.
    const std::unique_ptr<TUniQuery> query = NewQuery();
    query->SetSQL(sql);
    for (int i = 0; i < params.Count(); ++i)
        query->ParamByName(params.Name(i)).SetAsWideString(params.Value(i));
    query->Open();
    return TCatalogRows::Read(*query);
}

QStringList TUniDBDictionary::ReadFirstColumn(const QString &sql, const TNameValueList &params) {
    // Takes column 0 of each row; no rows gives an empty list.
    return ReadCatalog(sql, params).ColumnValues(0);
}

TNameValueList TUniDBDictionary::ReadFieldTypes(const QString &schema, const QString &table) {
    // The step is logged under the name ".GetDBFieldTypes".
    LogTableStep(ClassName() + QStringLiteral(".GetDBFieldTypes"), schema, table);
    TTableInfo tableInfo;
    // Fills a whole table description through the kind's column step, then keeps only its field
    // types.
    ReadTableColumns(schema, table, tableInfo);
    return tableInfo.FieldTypes;
}

TNameValueList TUniDBDictionary::NameParams(const QString &schema, const QString &table) {
    TNameValueList params;
    params.Add(QStringLiteral("schema_name"), schema);
    params.Add(QStringLiteral("table_name"), table);
    return params;
}

} // namespace tessaline
