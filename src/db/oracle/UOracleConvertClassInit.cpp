#include "db/oracle/UOracleConvertClassInit.h"

#include "db/URttiUtil.h"
#include "db/oracle/UOracleDateFormatParser.h"

namespace tessaline {

void RegisterOracleConvertClasses() {
    // One line per role: date format parser, writer.
    TRttiUtil::Register<TOracleDateFormatParser>();
}

} // namespace tessaline
