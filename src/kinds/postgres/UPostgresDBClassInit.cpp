#include "kinds/postgres/UPostgresDBClassInit.h"

#include "base/URttiUtil.h"
#include "kinds/postgres/UPostgreSQLUniProvider.h"
#include "kinds/postgres/UPostgresDBDictionary.h"
#include "kinds/postgres/UPostgresDBHelper.h"
#include "kinds/postgres/UPostgresDBLogonOption.h"
#include "kinds/postgres/UPostgresTableCreator.h"

namespace tessaline {

void RegisterPostgresDBClasses() {
    // One line per role, in this order: provider (under each of its names), logon option, table creator,
    // dialect, dictionary. The logon form needs widgets, so the window library registers
    // UPostgresLogonForm.TPostgresLogonForm itself.
    RegisterUniProvider<TPostgreSQLUniProvider>({QStringLiteral("PostgreSQL"), QStringLiteral("Postgres")});
    TRttiUtil::Register<TPostgresDBLogonOption>();
    TRttiUtil::Register<TPostgresTableCreator>();
    TRttiUtil::Register<TPostgresDBHelper>();
    TRttiUtil::Register<TPostgresDBDictionary>();
}

} // namespace tessaline
