#include "db/mssql/UMsSqlConvertClassInit.h"

#include "db/URttiUtil.h"
#include "db/mssql/UMsSqlDateFormatParser.h"

namespace tessaline {

void RegisterMsSqlConvertClasses() {
    // One line per role: date format parser, writer.
    TRttiUtil::Register<TMsSqlDateFormatParser>();
}

} // namespace tessaline
