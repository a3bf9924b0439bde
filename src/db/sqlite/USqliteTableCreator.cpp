/*
 * Table creator for SQLite: the column types offered, the default type, the types treated as large
 * objects, and the default clause built by the shared helper.
 */
#include "db/sqlite/USqliteTableCreator.h"

#include "db/sqlite/USqliteDBHelper.h"

namespace tessaline {

TSqliteTableCreator::TSqliteTableCreator() {
    // Init runs in this derived constructor, so any virtual call it makes reaches this class's
    // overrides.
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
    // The default type is one of the entries in TypeList.
    DefaultFieldType = QStringLiteral("varchar(255)");
}

void TSqliteTableCreator::InitLobTypes() {
    // Both LOB types also appear in TypeList.
    LobTypes = {QStringLiteral("blob"), QStringLiteral("text")};
}

QString TSqliteTableCreator::GetDefaultClause() const {
    return StandardDefaultClause(DBHelper(), Field());
}

} // namespace tessaline
