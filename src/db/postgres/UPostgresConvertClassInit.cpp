#include "db/postgres/UPostgresConvertClassInit.h"

#include "db/URttiUtil.h"
#include "db/postgres/UPostgresDateFormatParser.h"
#include "db/postgres/UPostgresWriter.h"

namespace tessaline {

void RegisterPostgresConvertClasses() {
    // One line per role: date format parser, writer.
    TRttiUtil::Register<TPostgresDateFormatParser>();
    TRttiUtil::Register<TPostgresWriter>();
}

} // namespace tessaline
