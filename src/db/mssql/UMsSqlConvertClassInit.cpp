#include "db/mssql/UMsSqlConvertClassInit.h"

#include "db/URttiUtil.h"
#include "db/mssql/UMsSqlDateFormatParser.h"
#include "db/mssql/UMsSqlWriter.h"

namespace tessaline {

void RegisterMsSqlConvertClasses() {
    // One line per role: date format parser, writer.
    TRttiUtil::Register<TMsSqlDateFormatParser>();
    TRttiUtil::Register<TMsSqlWriter>();
}

} // namespace tessaline
