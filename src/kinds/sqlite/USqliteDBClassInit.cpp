#include "kinds/sqlite/USqliteDBClassInit.h"

#include "base/URttiUtil.h"
#include "kinds/sqlite/USQLiteUniProvider.h"
#include "kinds/sqlite/USqliteDBDictionary.h"
#include "kinds/sqlite/USqliteDBHelper.h"
#include "kinds/sqlite/USqliteDBLogonOption.h"
#include "kinds/sqlite/USqliteFieldTypeRules.h"
#include "kinds/sqlite/USqliteTableCreator.h"

#include <sqlite3.h>

namespace tessaline {

namespace {

// The library the ODBC driver loads is this process's one. Its default takes a lock around every
// call on a connection and every allocation, about a tenth of the CPU of a read. A connection is
// used by one thread at a time here (the reading-ahead thread takes the source's over whole, and the
// driver manager serialises the calls anyway), which is what the multi-thread mode asks. The
// settings take effect only before the library's first use; afterwards they are refused, harmlessly.
void ConfigureSqliteLibrary() {
    sqlite3_config(SQLITE_CONFIG_MULTITHREAD);
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
}

} // namespace

void RegisterSqliteDBClasses() {
    ConfigureSqliteLibrary();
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
