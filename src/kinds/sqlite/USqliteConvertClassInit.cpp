#include "kinds/sqlite/USqliteConvertClassInit.h"

#include "base/URttiUtil.h"
#include "kinds/sqlite/USqliteDateFormatParser.h"
#include "kinds/sqlite/USqliteWriter.h"

namespace tessaline {

void RegisterSqliteConvertClasses() {
    // One line per role: date format parser, writer.
    TRttiUtil::Register<TSqliteDateFormatParser>();
    TRttiUtil::Register<TSqliteWriter>();
}

} // namespace tessaline
