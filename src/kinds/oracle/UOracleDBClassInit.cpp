#include "kinds/oracle/UOracleDBClassInit.h"

#include "base/URttiUtil.h"
#include "kinds/oracle/UOracleDBDictionary.h"
#include "kinds/oracle/UOracleDBHelper.h"
#include "kinds/oracle/UOracleDBLogonOption.h"
#include "kinds/oracle/UOracleFieldTypeRules.h"
#include "kinds/oracle/UOracleTableCreator.h"
#include "kinds/oracle/UOracleUniProvider.h"

namespace tessaline {

void RegisterOracleDBClasses() {
    // One line per role: provider (under each of its names), logon option, table creator, dialect,
    // dictionary, type tables and rules.
    RegisterUniProvider<TOracleUniProvider>({QStringLiteral("Oracle")});
    TRttiUtil::Register<TOracleDBLogonOption>();
    TRttiUtil::Register<TOracleTableCreator>();
    TRttiUtil::Register<TOracleDBHelper>();
    TRttiUtil::Register<TOracleDBDictionary>();
    RegisterOracleFieldTypes();
}

} // namespace tessaline
