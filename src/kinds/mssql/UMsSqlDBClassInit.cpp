#include "kinds/mssql/UMsSqlDBClassInit.h"

#include "base/URttiUtil.h"
#include "kinds/mssql/UMsSqlDBDictionary.h"
#include "kinds/mssql/UMsSqlDBHelper.h"
#include "kinds/mssql/UMsSqlDBLogonOption.h"
#include "kinds/mssql/UMsSqlFieldTypeRules.h"
#include "kinds/mssql/UMsSqlTableCreator.h"

namespace tessaline {

void RegisterMsSqlDBClasses() {
    // One line per role, in this order: provider (SQLServerUniProvider.TSQLServerUniProvider), logon option,
    // table creator, dialect, dictionary, type tables and rules. The logon form needs widgets, so the
    // window library registers UMsSqlLogonForm.TMsSqlLogonForm itself.
    TRttiUtil::Register<TMsSqlDBLogonOption>();
    TRttiUtil::Register<TMsSqlTableCreator>();
    TRttiUtil::Register<TMsSqlDBHelper>();
    TRttiUtil::Register<TMsSqlDBDictionary>();
    RegisterMsSqlFieldTypes();
}

} // namespace tessaline
