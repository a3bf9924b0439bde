/*
 * Builds the destination kind's table creator from the factory and supplies the create-table
 * dialog's starting column lists. The constructor picks the creator through the class registry by
 * the factory's database type and the role "TableCreator", then gives it the factory's SQL
 * executor. The two source helpers only read from the creator.
 */
#include "schema/UDestTableCreator.h"

#include "db/UDBDictionary.h"
#include "db/UDBKindNames.h"
#include "db/UDBObjectFactory.h"
#include "db/USqlExecutor.h"
#include "schema/UTableCreateHelper.h"
#include "schema/UTableCreator.h"
#include "schema/UTableInfoMapper.h"

namespace tessaline {

TDestTableCreator::TDestTableCreator(TDBObjectFactory *destFactory)
    : m_creator(CreateKindObject<TTableCreator>(destFactory->GetDBType(), QStringLiteral("TableCreator"))) {
    // The creator gets its executor here, so statements it runs later go to the destination
    // connection.
    m_creator->SetSqlExecutor(destFactory->GetSqlExecutor());
}

TDestTableCreator::~TDestTableCreator() = default;

std::unique_ptr<TTableInfo>
TDestTableCreator::MapTableSource(const QString &sourceKind, const QString &sourceSchema,
                                  const QString &destTable, const QString &destSchema,
                                  const QString &destKind, const QString &sourceTable) const {
    TTableInfoMapper mapper;
    // A fresh mapper is made for each call, so no state carries over between mapped sources.
    return mapper.Map(sourceKind, sourceSchema, destTable, destSchema, destKind, sourceTable);
}

TNameValueList TDestTableCreator::FieldTypesOfSource(const TNameValueList &mappedList,
                                                     const QStringList &fieldNames) const {
    // A non-empty mapped list is returned as it is; only an empty one falls back to the bare
    // names.
    if (!mappedList.IsEmpty())
        return mappedList;
    return TTableCreateHelper::FieldTypesOfNames(fieldNames, m_creator->DefaultFieldType);
}

} // namespace tessaline
