#include "schema/UTableInfoMapper.h"

#include "base/UAppGlobals.h"
#include "base/UException.h"
#include "base/UStrUtils.h"
#include "db/UDBDictionary.h"
#include "db/UDBKindNames.h"
#include "db/UDBObjectFactory.h"
#include "log/ULog.h"
#include "log/ULogger.h"

namespace tessaline {

namespace {

// Catalog writes the default quoted; '' inside stands for one quote.
QString Unquote(const QString &text) {
    QString result;
    for (qsizetype i = 1; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\'')) {
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\'')) {
                result += QLatin1Char('\'');
                ++i;
                continue;
            }
            break;
        }
        result += text[i];
    }
    return result;
}

bool IsNullText(const QString &text) {
    return text.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0;
}

} // namespace

std::unique_ptr<TTableInfo> TTableInfoMapper::Map(const QString &sourceKind, const QString &sourceSchema,
                                                  const QString &destTable, const QString &destSchema,
                                                  const QString &destKind, const QString &sourceTable) {
    TDBObjectFactory *factory = AppGlobals().SourceDBObjectFactory;
    if (factory == nullptr || factory->GetDictionary() == nullptr)
        throw Exception(QStringLiteral("TTableInfoMapper.Map: no source database"));
    return Map(*factory->GetDictionary(), sourceKind, sourceSchema, destTable, destSchema, destKind,
               sourceTable);
}

std::unique_ptr<TTableInfo> TTableInfoMapper::Map(TDBDictionary &sourceDictionary, const QString &sourceKind,
                                                  const QString &sourceSchema, const QString &destTable,
                                                  const QString &destSchema, const QString &destKind,
                                                  const QString &sourceTable) {
    TLog::Global().Debug(QStringLiteral("TTableInfoMapper.Map: ") + sourceKind + QLatin1Char(' ') +
                         sourceSchema + QLatin1Char('.') + sourceTable + QStringLiteral(" to ") + destKind +
                         QLatin1Char(' ') + destSchema + QLatin1Char('.') + destTable);
    std::unique_ptr<TTableInfo> tableInfo = sourceDictionary.GetTableInfo(sourceSchema, sourceTable);
    MapTableInfo(*tableInfo, sourceKind, destSchema, destTable, destKind);
    return tableInfo;
}

void TTableInfoMapper::MapTableInfo(TTableInfo &tableInfo, const QString &sourceKind,
                                    const QString &destSchema, const QString &destTable,
                                    const QString &destKind) {
    SetKinds(sourceKind, destKind);
    tableInfo.SchemaName = destSchema;
    tableInfo.TableName = destTable;
    ConvertDefaultValuesBySourceDBType(tableInfo);
    MapFieldTypes(tableInfo);
    AdjustFieldTypes(tableInfo);
    ConvertDefaultValuesByDestDBType(tableInfo);
    AdjustIndexes(tableInfo);
}

void TTableInfoMapper::SetKinds(const QString &sourceKind, const QString &destKind) {
    m_sourceKind = sourceKind;
    m_destKind = destKind;
    m_sourcePrefix = GetClassPrefix(sourceKind).toLower();
    m_destPrefix = GetClassPrefix(destKind).toLower();
    m_fieldTypeMap.SetSourceDBType(sourceKind);
    m_fieldTypeMap.SetDestDBType(destKind);
}

QString TTableInfoMapper::SimplifyDefaultValue(const QString &value) {
    QString r = value;
    if (!r.contains(QLatin1String("()")) && r.contains(QLatin1Char('(')) && r.contains(QLatin1Char(')'))) {
        const qsizetype open = r.indexOf(QLatin1Char('('));
        const qsizetype close = r.indexOf(QLatin1Char(')'), open + 1);
        if (close > open)
            r = r.mid(open + 1, close - open - 1);
    }
    if (r.contains(QLatin1Char('(')))
        r = r.mid(r.indexOf(QLatin1Char('(')) + 1);
    if (r.contains(QLatin1String("::")))
        r = r.contains(QLatin1String("seq")) ? QString() : r.left(r.indexOf(QLatin1String("::")));
    if (r.contains(QLatin1String("N'")))
        r = r.mid(r.indexOf(QLatin1Char('N')) + 1);
    if (r.startsWith(QLatin1Char('\'')))
        r = Unquote(r);
    TLog::Global().Debug(QStringLiteral("TTableInfoMapper.SimplifyDefaultValue: ") + value +
                         QStringLiteral(" => ") + r);
    return r;
}

void TTableInfoMapper::ConvertDefaultValuesBySourceDBType(TTableInfo &tableInfo) const {
    TNameValueList &defaults = tableInfo.DefaultValues;
    for (int i = defaults.Count() - 1; i >= 0; --i) {
        const QString name = defaults.Name(i);
        if (name.isEmpty())
            continue;
        const QString catalog = defaults.Value(i);
        QString value = SimplifyDefaultValue(catalog);
        if (m_sourcePrefix != m_destPrefix) {
            const QString type = tableInfo.FieldTypes.Values(name);
            value = m_fieldTypeMap.SourceRules().ForeignDefaultValue(type, catalog, value);
            if (value != catalog)
                TLog::Global().Debug(QStringLiteral("TTableInfoMapper.ConvertDefaultValuesBySourceDBType: ") +
                                     catalog + QStringLiteral(" => ") + value);
        }
        defaults.SetValue(name, value);
    }
}

void TTableInfoMapper::MapFieldTypes(TTableInfo &tableInfo) {
    tableInfo.FieldTypes = m_fieldTypeMap.MapFieldTypes(tableInfo.FieldTypes);
}

void TTableInfoMapper::AdjustFieldTypes(TTableInfo &tableInfo) const {
    if (m_sourcePrefix == m_destPrefix)
        return;
    TNameValueList &types = tableInfo.FieldTypes;
    for (int i = 0; i < types.Count(); ++i) {
        const QString name = types.Name(i);
        if (TextToBool(tableInfo.Identities.Values(name)) &&
            types.Values(name) == QLatin1String("numeric(18,0)"))
            types.SetValue(name, QStringLiteral("bigint"));
    }
}

void TTableInfoMapper::ConvertDefaultValuesByDestDBType(TTableInfo &tableInfo) const {
    if (m_sourcePrefix == m_destPrefix)
        return;
    TNameValueList &defaults = tableInfo.DefaultValues;
    const bool keepsKeyDefault = m_fieldTypeMap.DestRules().KeepsPrimaryKeyDefault();
    for (int i = defaults.Count() - 1; i >= 0; --i) {
        const QString name = defaults.Name(i);
        if (name.isEmpty())
            continue;
        const QString type = tableInfo.FieldTypes.Values(name);
        const QString old = defaults.Value(i);
        QString value = old;
        if (!keepsKeyDefault && tableInfo.PrimaryKeys.Values(name).toLower() == QLatin1String("true"))
            value.clear();
        if (IsNullText(value))
            value = type.contains(QLatin1String("int")) ? QStringLiteral("0") : QString();
        if (value != old) {
            TLog::Global().Debug(QStringLiteral("TTableInfoMapper.ConvertDefaultValuesByDestDBType: ") + old +
                                 QStringLiteral(" => ") + value);
            defaults.SetValue(name, value);
        }
    }
}

void TTableInfoMapper::AdjustIndexes(TTableInfo &tableInfo) const {
    const TFieldTypeRules &destRules = m_fieldTypeMap.DestRules();
    TNameValueList &indexes = tableInfo.IndexColumns;
    for (int i = indexes.Count() - 1; i >= 0; --i) {
        const QString index = indexes.Name(i);
        if (index.isEmpty())
            continue;
        const QString columns = indexes.Value(i);
        // The column list read as one name finds a type for single-column indexes only.
        const QString type = tableInfo.FieldTypes.Values(columns);
        if (!destRules.CanIndex(type)) {
            tableInfo.IndexKinds.Remove(index);
            indexes.Remove(index);
            tableInfo.PrimaryKeys.SetValue(columns, QStringLiteral("false"));
        }
    }
    const TNameValueList &identities = tableInfo.Identities;
    for (int i = 0; i < identities.Count(); ++i) {
        const QString text = identities.Value(i);
        const bool identity = TextToBool(text, false);
        if (identity != TextToBool(text, true))
            throw Exception(QStringLiteral("'") + text + QStringLiteral("' is not a valid boolean value"));
        if (identity)
            TTableInfo::SetTrue(tableInfo.PrimaryKeys, identities.Name(i));
    }
}

} // namespace tessaline
