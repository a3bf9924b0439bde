#include "kinds/oracle/UOracleConvertClassInit.h"

#include "base/URttiUtil.h"
#include "kinds/oracle/UOracleDateFormatParser.h"
#include "kinds/oracle/UOracleWriter.h"

namespace tessaline {

void RegisterOracleConvertClasses() {
    // One line per role: date format parser, writer.
    TRttiUtil::Register<TOracleDateFormatParser>();
    TRttiUtil::Register<TOracleWriter>();
}

} // namespace tessaline
