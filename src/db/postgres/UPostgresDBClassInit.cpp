#include "db/postgres/UPostgresDBClassInit.h"

#include "db/URttiUtil.h"
#include "db/postgres/UPostgresDBDictionary.h"
#include "db/postgres/UPostgresDBHelper.h"
#include "db/postgres/UPostgresDBLogonOption.h"
#include "db/postgres/UPostgresTableCreator.h"

namespace tessaline {

void RegisterPostgresDBClasses() {
    // One line per role, in this order: provider, logon option, table creator, dialect,
    // dictionary. The logon form needs widgets, so the window library registers
    // UPostgresLogonForm.TPostgresLogonForm itself.
    TRttiUtil::Register<TPostgresDBLogonOption>();
    TRttiUtil::Register<TPostgresTableCreator>();
    TRttiUtil::Register<TPostgresDBHelper>();
    TRttiUtil::Register<TPostgresDBDictionary>();
}

} // namespace tessaline
