/*
 * Builds SQLite table definitions: it supplies the SQLite helper, the column types offered and
 * which of them are large objects, and writes Boolean defaults as numbers.
 */
#include "kinds/sqlite/USqliteTableCreator.h"

#include "kinds/sqlite/USqliteDBHelper.h"

namespace tessaline {

TSqliteTableCreator::TSqliteTableCreator() {
    // Virtual calls made in this constructor's body go to this final class's overrides.
    Init();
}

std::unique_ptr<TDBHelper> TSqliteTableCreator::CreateDBHelper() const {
    return std::make_unique<TSqliteDBHelper>();
}

void TSqliteTableCreator::InitTypeList() {
    TypeList = {QStringLiteral("blob"),     QStringLiteral("boolean"),       QStringLiteral("date"),
                QStringLiteral("datetime"), QStringLiteral("decimal(18,2)"), QStringLiteral("double"),
                QStringLiteral("integer"),  QStringLiteral("numeric"),       QStringLiteral("real"),
                QStringLiteral("text"),     QStringLiteral("timestamp"),     QStringLiteral("varchar(255)")};
    // The default is also one of the entries in TypeList.
    DefaultFieldType = QStringLiteral("varchar(255)");
}

void TSqliteTableCreator::InitLobTypes() {
    LobTypes = {QStringLiteral("blob"), QStringLiteral("text")};
}

QString TSqliteTableCreator::GetDefaultClause() const {
    // SQLite has no Boolean literals of its own: a quoted 'false' would be stored as that text.
    const QString &value = Field().DefaultValue;
    // Only a type spelled "boolean", in any case, is rewritten. For example, a DefaultValue of
    // "False" gives " DEFAULT 0 ". A column declared "bool" or "bit" uses the standard clause.
    if (Field().FieldType.compare(QLatin1String("boolean"), Qt::CaseInsensitive) == 0) {
        if (value.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return QStringLiteral(" DEFAULT 0 ");
        if (value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return QStringLiteral(" DEFAULT 1 ");
    }
    // Every other default, including a Boolean one other than true or false, uses the standard
    // clause.
    return StandardDefaultClause(DBHelper(), Field());
}

} // namespace tessaline
