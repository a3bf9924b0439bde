#include "kinds/mssql/UMsSqlDBClassInit.h"

#include "base/URttiUtil.h"
#include "kinds/mssql/UMsSqlDBDictionary.h"
#include "kinds/mssql/UMsSqlDBHelper.h"
#include "kinds/mssql/UMsSqlDBLogonOption.h"
#include "kinds/mssql/UMsSqlFieldTypeRules.h"
#include "kinds/mssql/UMsSqlTableCreator.h"
#include "kinds/mssql/USQLServerUniProvider.h"

namespace tessaline {

void RegisterMsSqlDBClasses() {
    // One line per role: provider (under each of its names), logon option, table creator, dialect,
    // dictionary, type tables and rules.
    RegisterUniProvider<TSQLServerUniProvider>(
        {QStringLiteral("SQL Server"), QStringLiteral("SqlServer"), QStringLiteral("MsSql")});
    TRttiUtil::Register<TMsSqlDBLogonOption>();
    TRttiUtil::Register<TMsSqlTableCreator>();
    TRttiUtil::Register<TMsSqlDBHelper>();
    TRttiUtil::Register<TMsSqlDBDictionary>();
    RegisterMsSqlFieldTypes();
}

} // namespace tessaline
