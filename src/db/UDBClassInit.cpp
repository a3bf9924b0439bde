#include "db/UDBClassInit.h"

#include "db/mssql/UMsSqlConvertClassInit.h"
#include "db/mssql/UMsSqlDBClassInit.h"
#include "db/oracle/UOracleConvertClassInit.h"
#include "db/oracle/UOracleDBClassInit.h"
#include "db/postgres/UPostgresConvertClassInit.h"
#include "db/postgres/UPostgresDBClassInit.h"
#include "db/sqlite/USqliteConvertClassInit.h"
#include "db/sqlite/USqliteDBClassInit.h"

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
