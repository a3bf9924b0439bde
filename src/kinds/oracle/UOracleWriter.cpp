/*
 * Refuses an Oracle destination table that has any column of database type BFILE.
 */
#include "kinds/oracle/UOracleWriter.h"

namespace tessaline {

void TOracleWriter::ValidateTable() {
    if (SqlCreator().HasColumnOfDBType(QStringLiteral("BFILE")))
        RefuseTable(QStringLiteral("BFILE is not supported now."));
}

} // namespace tessaline
