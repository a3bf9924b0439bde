/*
 * Builds the column list of a table created from a query or a typeless source. Field kinds are
 * either mapped to destination types and then adjusted by the kind's DB helper, or bare names are
 * each given one default type and made unique.
 */
#include "schema/UTableCreateHelper.h"

#include "db/UDBHelper.h"
#include "db/UDBObjectFactory.h"
#include "log/ULog.h"
#include "log/ULogger.h"
#include "schema/UFieldKindTypeMap.h"

namespace tessaline {

TNameValueList TTableCreateHelper::MapFieldKinds(const TNameValueList &list, const QString &destKind) const {
    TLogger &log = TLog::Global();
    log.Debug(QStringLiteral("Source DB Type: Query"));
    log.Debug(list.Text());
    TFieldKindTypeMap map;
    map.SetDestDBType(destKind);
    // The result keeps the input's name case, so later lookups by column name compare the same
    // way.
    TNameValueList result(list.NameCase());
    for (int i = 0; i < list.Count(); ++i)
        result.Add(list.Name(i), map.ConvertFieldType(list.Value(i)));
    // The kind's helper sees the whole mapped list and may change any type after the row-by-row
    // mapping.
    TDBObjectFactory::CreateDBHelper(destKind)->AdjustFieldTypes(result);
    log.Debug(QStringLiteral("Dest DB Type: ") + destKind);
    log.Debug(result.Text());
    return result;
}

TNameValueList TTableCreateHelper::FieldTypesOfNames(const QStringList &names, const QString &defaultType) {
    TNameValueList result(TNameCase::Insensitive);
    for (qsizetype i = 0; i < names.size(); ++i) {
        // Example: ["id", "", "ID"] gives id, Field_1 and ID_2, since names compare without regard
        // to letter case.
        QString name = names[i].isEmpty() ? QStringLiteral("Field_%1").arg(i) : names[i];
        if (result.Contains(name)) {
            int number = 2;
            while (result.Contains(name + QLatin1Char('_') + QString::number(number)))
                ++number;
            name += QLatin1Char('_') + QString::number(number);
        }
        result.Add(name, defaultType);
    }
    return result;
}

} // namespace tessaline
