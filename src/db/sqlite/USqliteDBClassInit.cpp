#include "db/sqlite/USqliteDBClassInit.h"

#include "db/URttiUtil.h"
#include "db/sqlite/USqliteDBDictionary.h"
#include "db/sqlite/USqliteDBHelper.h"
#include "db/sqlite/USqliteDBLogonOption.h"
#include "db/sqlite/USqliteTableCreator.h"

namespace tessaline {

void RegisterSqliteDBClasses() {
    // One line per role, in this order: provider, logon option, table creator, dialect,
    // dictionary. The logon form needs widgets, so the window library registers
    // USqliteLogonForm.TSqliteLogonForm itself.
    TRttiUtil::Register<TSqliteDBLogonOption>();
    TRttiUtil::Register<TSqliteTableCreator>();
    TRttiUtil::Register<TSqliteDBHelper>();
    TRttiUtil::Register<TSqliteDBDictionary>();
}

} // namespace tessaline
