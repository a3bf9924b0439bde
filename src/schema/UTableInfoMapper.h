#pragma once

#include "schema/UDBFieldTypeMap.h"
#include "schema/UDefaultValueMap.h"

#include <memory>

#include <QString>

namespace tessaline {

class TDBDictionary;
class TTableInfo;

//! Turns the description of a source table into the description of the destination table the table
//! creator builds: renamed, column types mapped, defaults translated into the destination's
//! expressions, NOT NULL kept where the destination keeps it, and the indexes the destination cannot
//! take removed. Created for one Map call. Main thread only.
class TTableInfoMapper {
public:
    //! The source description read through the process-wide source side's dictionary and mapped; the
    //! dictionary's errors reach the caller unchanged, and a source table without columns (one the
    //! source does not have) throws Exception.
    std::unique_ptr<TTableInfo> Map(const QString &sourceKind, const QString &sourceSchema,
                                    const QString &destTable, const QString &destSchema,
                                    const QString &destKind, const QString &sourceTable);
    //! The same with the source description read through the given dictionary.
    std::unique_ptr<TTableInfo> Map(TDBDictionary &sourceDictionary, const QString &sourceKind,
                                    const QString &sourceSchema, const QString &destTable,
                                    const QString &destSchema, const QString &destKind,
                                    const QString &sourceTable);
    //! Every step on a description already read: renames it and runs the steps in order.
    void MapTableInfo(TTableInfo &tableInfo, const QString &sourceKind, const QString &destSchema,
                      const QString &destTable, const QString &destKind);

    //! Keeps the kinds and their lower-cased class prefixes for the steps.
    void SetKinds(const QString &sourceKind, const QString &destKind);

    void MapFieldTypes(TTableInfo &tableInfo);
    void AdjustFieldTypes(TTableInfo &tableInfo) const;
    //! Replaces each catalog default by the destination's expression of its meaning, the column's
    //! source type read from sourceTypes (column -> type) and its destination type from the
    //! description. A default without translation is left out with a warning naming the table, the
    //! column and the expression: a guess could give the column another meaning, or make the
    //! destination refuse the whole table.
    void TranslateDefaultValues(TTableInfo &tableInfo, const TNameValueList &sourceTypes) const;
    //! Drops the source's NOT NULL of columns outside the key where the destination does not keep it.
    void AdjustNotNulls(TTableInfo &tableInfo) const;
    //! Removes the indexes the destination cannot take and makes identity columns primary-key
    //! columns; throws Exception when an identity text is no Boolean.
    void AdjustIndexes(TTableInfo &tableInfo) const;

private:
    QString m_sourceKind;
    QString m_destKind;
    QString m_sourcePrefix; // "mssql"
    QString m_destPrefix;   // "oracle"
    TDBFieldTypeMap m_fieldTypeMap;
    TDefaultValueMap m_defaultValueMap;
};

} // namespace tessaline
