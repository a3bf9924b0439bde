/*
 * Reads a source table's description from a dictionary, refuses one without columns, and rewrites
 * it in place for the destination kind. MapTableInfo fixes the order of the steps. SetKinds comes
 * first because the type map and the default map read the kinds it stores. Types are mapped before
 * defaults so that each default is translated against its destination type; a copy of the source
 * types is kept for the same step. Defaults are translated before identity columns become keys, so
 * the key-default rule sees only the source's keys. Indexes are adjusted before NOT NULLs, so a
 * unique index that was removed no longer keeps its column NOT NULL.
 */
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

// A kind's name for a user: "PostgreSQL", "SQL Server".
QString KindName(const QString &kind) {
    // A kind without a provider name is shown by its own text.
    const QString name = GetProviderName(kind);
    return name.isEmpty() ? kind : name;
}

} // namespace

std::unique_ptr<TTableInfo> TTableInfoMapper::Map(const QString &sourceKind, const QString &sourceSchema,
                                                  const QString &destTable, const QString &destSchema,
                                                  const QString &destKind, const QString &sourceTable) {
    // This overload depends on the process-wide source side; it throws when that side has no
    // factory or no dictionary.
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
    // Errors from the dictionary are not caught here and reach the caller unchanged.
    std::unique_ptr<TTableInfo> tableInfo = sourceDictionary.GetTableInfo(sourceSchema, sourceTable);
    // A catalog describes a table it does not have as one without columns, which no kind can create.
    if (tableInfo->FieldNames.isEmpty())
        throw Exception(QStringLiteral("Can not create table ") + destTable +
                        QStringLiteral(": the source table ") + sourceTable +
                        QStringLiteral(" has no columns"));
    MapTableInfo(*tableInfo, sourceKind, destSchema, destTable, destKind);
    return tableInfo;
}

void TTableInfoMapper::MapTableInfo(TTableInfo &tableInfo, const QString &sourceKind,
                                    const QString &destSchema, const QString &destTable,
                                    const QString &destKind) {
    // Must run before the later steps, which read the maps and prefixes it sets.
    SetKinds(sourceKind, destKind);
    tableInfo.SchemaName = destSchema;
    tableInfo.TableName = destTable;
    // Copied before MapFieldTypes overwrites FieldTypes, so TranslateDefaultValues can still read
    // each column's source type.
    const TNameValueList sourceTypes = tableInfo.FieldTypes;
    MapFieldTypes(tableInfo);
    AdjustFieldTypes(tableInfo);
    TranslateDefaultValues(tableInfo, sourceTypes);
    AdjustIndexes(tableInfo);
    AdjustNotNulls(tableInfo);
}

void TTableInfoMapper::SetKinds(const QString &sourceKind, const QString &destKind) {
    m_sourceKind = sourceKind;
    m_destKind = destKind;
    // Lower-cased so that AdjustFieldTypes compares the two prefixes without regard to case.
    m_sourcePrefix = GetClassPrefix(sourceKind).toLower();
    m_destPrefix = GetClassPrefix(destKind).toLower();
    m_fieldTypeMap.SetSourceDBType(sourceKind);
    m_fieldTypeMap.SetDestDBType(destKind);
    m_defaultValueMap.SetKinds(sourceKind, destKind);
}

void TTableInfoMapper::MapFieldTypes(TTableInfo &tableInfo) {
    tableInfo.FieldTypes = m_fieldTypeMap.MapFieldTypes(tableInfo.FieldTypes);
}

void TTableInfoMapper::AdjustFieldTypes(TTableInfo &tableInfo) const {
    // Applies only across kinds of different class prefixes: an identity column whose mapped type
    // is exactly numeric(18,0) becomes bigint, while any other precision or a column that is not
    // an identity keeps its type.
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

void TTableInfoMapper::TranslateDefaultValues(TTableInfo &tableInfo,
                                              const TNameValueList &sourceTypes) const {
    TNameValueList &defaults = tableInfo.DefaultValues;
    // When the destination drops primary-key defaults, a key column's default is cleared with no
    // translation and no warning.
    const bool keepsKeyDefault = m_fieldTypeMap.DestRules().KeepsPrimaryKeyDefault();
    for (int i = 0; i < defaults.Count(); ++i) {
        const QString name = defaults.Name(i);
        const QString catalog = defaults.Value(i).trimmed();
        // Unnamed entries and blank defaults are skipped and keep their stored text.
        if (name.isEmpty() || catalog.isEmpty())
            continue;
        if (!keepsKeyDefault && TextToBool(tableInfo.PrimaryKeys.Values(name))) {
            defaults.SetValue(name, QString());
            continue;
        }
        const QString destType = tableInfo.FieldTypes.Values(name);
        // The trimmed catalog text is translated together with both types; an empty optional means
        // no rule covers this default.
        const std::optional<QString> expression =
            m_defaultValueMap.Translate(catalog, sourceTypes.Values(name), destType);
        if (expression) {
            TLog::Global().Debug(QStringLiteral("TTableInfoMapper.TranslateDefaultValues: ") + catalog +
                                 QStringLiteral(" => ") + *expression);
        } else {
            const QString line = QStringLiteral("Table ") + tableInfo.TableName +
                                 QStringLiteral(", column ") + name + QStringLiteral(": the default ") +
                                 catalog + QStringLiteral(" is left out, no rule gives it a meaning in a ") +
                                 KindName(m_destKind) + QLatin1Char(' ') + destType +
                                 QStringLiteral(" column");
            // Written to both the global log and the command-line log, so the loss also shows in a
            // run from the command line.
            TLog::Global().Warn(line);
            TLog::CmdLine().Warn(line);
        }
        // An untranslated default is stored as empty text, so the column is created without one.
        defaults.SetValue(name, expression.value_or(QString()));
    }
    // Set even when the list was empty or every default was cleared.
    tableInfo.DefaultExpressions = true;
}

void TTableInfoMapper::AdjustNotNulls(TTableInfo &tableInfo) const {
    if (m_fieldTypeMap.DestRules().KeepsNotNull())
        return;
    // Only the key columns and the columns of a single-column unique index stay NOT NULL.
    TNameValueList &notNulls = tableInfo.NotNulls;
    // Rebuilt from nothing: for example, a UNIQUE index on "a" marks a as NOT NULL, but a UNIQUE
    // index on "a,b" marks neither column, and non-unique indexes mark none.
    notNulls.Clear();
    for (int i = 0; i < tableInfo.IndexColumns.Count(); ++i) {
        const QStringList columns = SplitCommaText(tableInfo.IndexColumns.Value(i));
        if (tableInfo.IndexKinds.Values(tableInfo.IndexColumns.Name(i)) == QLatin1String("UNIQUE") &&
            columns.size() == 1)
            TTableInfo::SetTrue(notNulls, columns.front());
    }
}

void TTableInfoMapper::AdjustIndexes(TTableInfo &tableInfo) const {
    const TFieldTypeRules &destRules = m_fieldTypeMap.DestRules();
    TNameValueList &indexes = tableInfo.IndexColumns;
    // Walks backwards because Remove shortens the list; a forward walk would skip the entry that
    // follows each removed one.
    for (int i = indexes.Count() - 1; i >= 0; --i) {
        const QString index = indexes.Name(i);
        if (index.isEmpty())
            continue;
        const QStringList names = SplitCommaText(indexes.Value(i));
        // The column list read as one name finds a type for single-column indexes only.
        const QString columns = names.size() == 1 ? names.front() : indexes.Value(i);
        const QString type = tableInfo.FieldTypes.Values(columns);
        if (!destRules.CanIndex(type)) {
            tableInfo.IndexKinds.Remove(index);
            indexes.Remove(index);
            // The key flag is set to false together with the removed index, so the key is not
            // written either.
            tableInfo.PrimaryKeys.SetValue(columns, QStringLiteral("false"));
        }
    }
    const TNameValueList &identities = tableInfo.Identities;
    for (int i = 0; i < identities.Count(); ++i) {
        const QString text = identities.Value(i);
        // Read once with each fallback: the two results can differ only when TextToBool falls
        // back, that is when the text is not a Boolean it recognizes.
        const bool identity = TextToBool(text, false);
        if (identity != TextToBool(text, true))
            throw Exception(QStringLiteral("'") + text + QStringLiteral("' is not a valid boolean value"));
        if (identity)
            TTableInfo::SetTrue(tableInfo.PrimaryKeys, identities.Name(i));
    }
}

} // namespace tessaline
