#include "kinds/oracle/UOracleDBClassInit.h"

#include "base/URttiUtil.h"
#include "kinds/oracle/UOracleDBDictionary.h"
#include "kinds/oracle/UOracleDBHelper.h"
#include "kinds/oracle/UOracleDBLogonOption.h"
#include "kinds/oracle/UOracleFieldTypeRules.h"
#include "kinds/oracle/UOracleTableCreator.h"

namespace tessaline {

void RegisterOracleDBClasses() {
    // One line per role, in this order: provider (OracleUniProvider.TOracleUniProvider), logon option,
    // table creator, dialect, dictionary, type tables and rules. The logon form needs widgets, so the
    // window library registers UOracleLogonForm.TOracleLogonForm itself.
    TRttiUtil::Register<TOracleDBLogonOption>();
    TRttiUtil::Register<TOracleTableCreator>();
    TRttiUtil::Register<TOracleDBHelper>();
    TRttiUtil::Register<TOracleDBDictionary>();
    RegisterOracleFieldTypes();
}

} // namespace tessaline
