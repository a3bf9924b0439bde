#include "kinds/sqlite/USqliteDBClassInit.h"

#include "base/URttiUtil.h"
#include "kinds/sqlite/USQLiteUniProvider.h"
#include "kinds/sqlite/USqliteDBDictionary.h"
#include "kinds/sqlite/USqliteDBHelper.h"
#include "kinds/sqlite/USqliteDBLogonOption.h"
#include "kinds/sqlite/USqliteFieldTypeRules.h"
#include "kinds/sqlite/USqliteTableCreator.h"

namespace tessaline {

void RegisterSqliteDBClasses() {
    // One line per role: provider (under each of its names), logon option, table creator, dialect,
    // dictionary, type tables and rules.
    RegisterUniProvider<TSQLiteUniProvider>({QStringLiteral("SQLite")});
    TRttiUtil::Register<TSqliteDBLogonOption>();
    TRttiUtil::Register<TSqliteTableCreator>();
    TRttiUtil::Register<TSqliteDBHelper>();
    TRttiUtil::Register<TSqliteDBDictionary>();
    RegisterSqliteFieldTypes();
}

} // namespace tessaline
