#pragma once

#include "schema/UDBFieldTypeMap.h"

#include <memory>

#include <QString>

namespace tessaline {

class TDBDictionary;
class TTableInfo;

//! Turns the description of a source table into the description of the destination table the table
//! creator builds: renamed, defaults simplified and converted, column types mapped, and the indexes
//! the destination cannot take removed. Created for one Map call. Main thread only.
class TTableInfoMapper {
public:
    //! The source description read through the process-wide source side's dictionary and mapped; the
    //! dictionary's errors reach the caller unchanged.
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

    void ConvertDefaultValuesBySourceDBType(TTableInfo &tableInfo) const;
    void MapFieldTypes(TTableInfo &tableInfo);
    void AdjustFieldTypes(TTableInfo &tableInfo) const;
    void ConvertDefaultValuesByDestDBType(TTableInfo &tableInfo) const;
    //! Removes the indexes the destination cannot take and makes identity columns primary-key
    //! columns; throws Exception when an identity text is no Boolean.
    void AdjustIndexes(TTableInfo &tableInfo) const;

    //! A catalog default expression as a plain value: ((0)) -> 0, (N'abc') -> abc.
    static QString SimplifyDefaultValue(const QString &value);

private:
    QString m_sourceKind;
    QString m_destKind;
    QString m_sourcePrefix; // "mssql"
    QString m_destPrefix;   // "oracle"
    TDBFieldTypeMap m_fieldTypeMap;
};

} // namespace tessaline
