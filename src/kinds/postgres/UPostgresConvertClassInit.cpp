#include "kinds/postgres/UPostgresConvertClassInit.h"

#include "base/URttiUtil.h"
#include "kinds/postgres/UPostgresDateFormatParser.h"
#include "kinds/postgres/UPostgresWriter.h"

namespace tessaline {

void RegisterPostgresConvertClasses() {
    // One line per role: date format parser, writer.
    TRttiUtil::Register<TPostgresDateFormatParser>();
    TRttiUtil::Register<TPostgresWriter>();
}

} // namespace tessaline
