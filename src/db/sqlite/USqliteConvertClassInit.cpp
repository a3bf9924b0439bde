#include "db/sqlite/USqliteConvertClassInit.h"

#include "db/URttiUtil.h"
#include "db/sqlite/USqliteDateFormatParser.h"
#include "db/sqlite/USqliteWriter.h"

namespace tessaline {

void RegisterSqliteConvertClasses() {
    // One line per role: date format parser, writer.
    TRttiUtil::Register<TSqliteDateFormatParser>();
    TRttiUtil::Register<TSqliteWriter>();
}

} // namespace tessaline
