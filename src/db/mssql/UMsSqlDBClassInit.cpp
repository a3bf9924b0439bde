#include "db/mssql/UMsSqlDBClassInit.h"

#include "db/URttiUtil.h"
#include "db/mssql/UMsSqlDBDictionary.h"
#include "db/mssql/UMsSqlDBHelper.h"
#include "db/mssql/UMsSqlDBLogonOption.h"
#include "db/mssql/UMsSqlTableCreator.h"

namespace tessaline {

void RegisterMsSqlDBClasses() {
    // One line per role, in this order: provider (SQLServerUniProvider.TSQLServerUniProvider), logon option,
    // table creator, dialect, dictionary. The logon form needs widgets, so the window library registers
    // UMsSqlLogonForm.TMsSqlLogonForm itself.
    TRttiUtil::Register<TMsSqlDBLogonOption>();
    TRttiUtil::Register<TMsSqlTableCreator>();
    TRttiUtil::Register<TMsSqlDBHelper>();
    TRttiUtil::Register<TMsSqlDBDictionary>();
}

} // namespace tessaline
