#include "app/UDBClassInit.h"

#include "kinds/mssql/UMsSqlConvertClassInit.h"
#include "kinds/mssql/UMsSqlDBClassInit.h"
#include "kinds/oracle/UOracleConvertClassInit.h"
#include "kinds/oracle/UOracleDBClassInit.h"
#include "kinds/postgres/UPostgresConvertClassInit.h"
#include "kinds/postgres/UPostgresDBClassInit.h"
#include "kinds/sqlite/USqliteConvertClassInit.h"
#include "kinds/sqlite/USqliteDBClassInit.h"

namespace tessaline {

void InitDBClasses() {
    static const bool registered = [] {
        RegisterMsSqlDBClasses();
        RegisterOracleDBClasses();
        RegisterSqliteDBClasses();
        RegisterPostgresDBClasses();
        // The conversion roles (writer, date format parser) of each kind register here, after the
        // database roles, one call per kind: RegisterMsSqlConvertClasses() and its siblings.
        RegisterMsSqlConvertClasses();
        RegisterOracleConvertClasses();
        RegisterSqliteConvertClasses();
        RegisterPostgresConvertClasses();
        return true;
    }();
    (void)registered;
}

} // namespace tessaline
