#include "kinds/mssql/UMsSqlConvertClassInit.h"

#include "base/URttiUtil.h"
#include "kinds/mssql/UMsSqlDateFormatParser.h"
#include "kinds/mssql/UMsSqlWriter.h"

namespace tessaline {

void RegisterMsSqlConvertClasses() {
    // One line per role: date format parser, writer.
    TRttiUtil::Register<TMsSqlDateFormatParser>();
    TRttiUtil::Register<TMsSqlWriter>();
}

} // namespace tessaline
