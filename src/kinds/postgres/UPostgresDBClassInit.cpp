#include "kinds/postgres/UPostgresDBClassInit.h"

#include "base/URttiUtil.h"
#include "kinds/postgres/UPostgreSQLUniProvider.h"
#include "kinds/postgres/UPostgresDBDictionary.h"
#include "kinds/postgres/UPostgresDBHelper.h"
#include "kinds/postgres/UPostgresDBLogonOption.h"
#include "kinds/postgres/UPostgresFieldTypeRules.h"
#include "kinds/postgres/UPostgresTableCreator.h"

namespace tessaline {

void RegisterPostgresDBClasses() {
    // One line per role: provider (under each of its names), logon option, table creator, dialect,
    // dictionary, type tables and rules.
    RegisterUniProvider<TPostgreSQLUniProvider>({QStringLiteral("PostgreSQL"), QStringLiteral("Postgres")});
    TRttiUtil::Register<TPostgresDBLogonOption>();
    TRttiUtil::Register<TPostgresTableCreator>();
    TRttiUtil::Register<TPostgresDBHelper>();
    TRttiUtil::Register<TPostgresDBDictionary>();
    RegisterPostgresFieldTypes();
}

} // namespace tessaline
