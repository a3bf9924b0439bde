#include "kinds/postgres/UPostgresDBClassInit.h"

#include "base/URttiUtil.h"
#include "kinds/postgres/UPostgresDBDictionary.h"
#include "kinds/postgres/UPostgresDBHelper.h"
#include "kinds/postgres/UPostgresDBLogonOption.h"
#include "kinds/postgres/UPostgresFieldTypeRules.h"
#include "kinds/postgres/UPostgresTableCreator.h"

namespace tessaline {

void RegisterPostgresDBClasses() {
    // One line per role, in this order: provider, logon option, table creator, dialect,
    // dictionary, type tables and rules. The logon form needs widgets, so the window library registers
    // UPostgresLogonForm.TPostgresLogonForm itself.
    TRttiUtil::Register<TPostgresDBLogonOption>();
    TRttiUtil::Register<TPostgresTableCreator>();
    TRttiUtil::Register<TPostgresDBHelper>();
    TRttiUtil::Register<TPostgresDBDictionary>();
    RegisterPostgresFieldTypes();
}

} // namespace tessaline
