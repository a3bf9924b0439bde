#include "db/postgres/UPostgresConvertClassInit.h"

#include "db/URttiUtil.h"
#include "db/postgres/UPostgresDateFormatParser.h"

namespace tessaline {

void RegisterPostgresConvertClasses() {
    // One line per role: date format parser, writer.
    TRttiUtil::Register<TPostgresDateFormatParser>();
}

} // namespace tessaline
