/*
 * Builds destination tables through the destination kind's table creator. Each public creation
 * method turns its input into a table description and passes it to Create, which keeps the
 * description, attaches any pending foreign keys and runs either table-only or table-plus-indexes
 * creation. ForeignKeySQLs, CreateIndexes and MoveIdentityCounters act on whatever description the
 * creator holds from the last Create, so they belong after a creation call. Tables made from
 * column types get every column nullable, unkeyed, without identity and unindexed.
 */
#include "schema/UCreateDestTableCommand.h"

#include "db/UDBDictionary.h"
#include "db/UDBKindNames.h"
#include "db/UDBObjectFactory.h"
#include "db/USqlExecutor.h"
#include "schema/UTableCreateHelper.h"
#include "schema/UTableCreator.h"
#include "schema/UTableInfoMapper.h"

#include <utility>

namespace tessaline {

TCreateDestTableCommand::TCreateDestTableCommand(TDBObjectFactory *destFactory)
    : m_destFactory(destFactory),
      m_creator(CreateKindObject<TTableCreator>(destFactory->GetDBType(), QStringLiteral("TableCreator"))) {
    // The creator's statements run on the destination's own executor.
    m_creator->SetSqlExecutor(destFactory->GetSqlExecutor());
}

TCreateDestTableCommand::~TCreateDestTableCommand() = default;

QString TCreateDestTableCommand::CreateFromSource(const QString &sourceKind, const QString &sourceSchema,
                                                  const QString &destTable, const QString &destSchema,
                                                  const QString &destKind, const QString &sourceTable) {
    TTableInfoMapper mapper;
    // false: the table is created without indexes, which wait for an explicit CreateIndexes.
    return Create(mapper.Map(sourceKind, sourceSchema, destTable, destSchema, destKind, sourceTable), false);
}

QString TCreateDestTableCommand::CreateFromSource(TDBDictionary &sourceDictionary, const QString &sourceKind,
                                                  const QString &sourceSchema, const QString &destTable,
                                                  const QString &destSchema, const QString &destKind,
                                                  const QString &sourceTable) {
    TTableInfoMapper mapper;
    return Create(
        mapper.Map(sourceDictionary, sourceKind, sourceSchema, destTable, destSchema, destKind, sourceTable),
        false);
}

const QStringList &TCreateDestTableCommand::ForeignKeySQLs() const {
    return m_creator->ForeignKeySQLs;
}

void TCreateDestTableCommand::CreateIndexes() {
    m_creator->CreateIndexes();
}

void TCreateDestTableCommand::MoveIdentityCounters() {
    m_creator->MoveIdentityCounters();
}

QString TCreateDestTableCommand::CreateFromFieldTypes(const QString &schema, const QString &table,
                                                      const QStringList &list) {
    TNameValueList types;
    for (const QString &entry : list) {
        const qsizetype equals = entry.indexOf(QLatin1Char('='));
        // Splits at the first '=': "id=integer" gives "id" and "integer", "a=b=c" gives "a" and
        // "b=c", and a bare "note" gives "note" with an empty type.
        types.Add(equals < 0 ? entry : entry.left(equals), equals < 0 ? QString() : entry.mid(equals + 1));
    }
    return CreateFromColumnTypes(schema, table, types);
}

QString TCreateDestTableCommand::CreateFromFieldKinds(const QString &schema, const QString &table,
                                                      const TNameValueList &fieldKinds) {
    // Field kinds are first turned into the destination kind's type texts, then take the
    // column-types path.
    return CreateFromColumnTypes(schema, table,
                                 TTableCreateHelper().MapFieldKinds(fieldKinds, m_destFactory->GetDBType()));
}

bool TCreateDestTableCommand::TableExists(const QString &schema, const QString &table) const {
    // Compares against the names the destination dictionary lists for that schema, ignoring case.
    return m_destFactory->GetDictionary()->GetTables(schema).contains(table, Qt::CaseInsensitive);
}

QString TCreateDestTableCommand::CreateFromColumnTypes(const QString &schema, const QString &table,
                                                       const TNameValueList &types) {
    auto info = std::make_unique<TTableInfo>();
    info->SchemaName = schema;
    info->TableName = m_creator->NormalizeTableName(table);
    // Every column is marked "false" for not-null, primary key and identity, and "no" for index
    // kind.
    const QString no = QStringLiteral("false");
    for (int i = 0; i < types.Count(); ++i) {
        // Names come from a query or a user; the kind's rules make them column names.
        const QString name = m_creator->NormalizeFieldName(types.Name(i));
        info->FieldNames << name;
        info->FieldTypes.Add(name, types.Value(i));
        info->NotNulls.Add(name, no);
        info->PrimaryKeys.Add(name, no);
        info->Identities.Add(name, no);
        info->IndexKinds.Add(name, QStringLiteral("no"));
    }
    // true: these tables get their indexes built together with the table.
    return Create(std::move(info), true);
}

QString TCreateDestTableCommand::Create(std::unique_ptr<TTableInfo> tableInfo, bool withIndexes) {
    // The creator keeps the description for the later CreateIndexes, so it lives as long as the command.
    m_tableInfo = std::move(tableInfo);
    // exchange leaves m_foreignKeys empty, so keys set for one table go only to the next Create,
    // whichever path calls it.
    m_tableInfo->ForeignKeys = std::exchange(m_foreignKeys, {});
    m_creator->SetTableInfo(m_tableInfo.get());
    if (withIndexes)
        m_creator->CreateTableAndIndexes();
    else
        m_creator->CreateTable();
    // For the column-types path this is the name after NormalizeTableName, which can differ from
    // the caller's text.
    return m_tableInfo->TableName;
}

} // namespace tessaline
