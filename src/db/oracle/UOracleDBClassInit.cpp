#include "db/oracle/UOracleDBClassInit.h"

#include "db/URttiUtil.h"
#include "db/oracle/UOracleDBDictionary.h"
#include "db/oracle/UOracleDBHelper.h"
#include "db/oracle/UOracleDBLogonOption.h"
#include "db/oracle/UOracleTableCreator.h"

namespace tessaline {

void RegisterOracleDBClasses() {
    // One line per role, in this order: provider (OracleUniProvider.TOracleUniProvider), logon option, table
    // creator, dialect, dictionary. The logon form needs widgets, so the window library registers
    // UOracleLogonForm.TOracleLogonForm itself.
    TRttiUtil::Register<TOracleDBLogonOption>();
    TRttiUtil::Register<TOracleTableCreator>();
    TRttiUtil::Register<TOracleDBHelper>();
    TRttiUtil::Register<TOracleDBDictionary>();
}

} // namespace tessaline
