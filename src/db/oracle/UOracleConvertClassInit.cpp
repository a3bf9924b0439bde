#include "db/oracle/UOracleConvertClassInit.h"

#include "db/URttiUtil.h"
#include "db/oracle/UOracleDateFormatParser.h"
#include "db/oracle/UOracleWriter.h"

namespace tessaline {

void RegisterOracleConvertClasses() {
    // One line per role: date format parser, writer.
    TRttiUtil::Register<TOracleDateFormatParser>();
    TRttiUtil::Register<TOracleWriter>();
}

} // namespace tessaline
