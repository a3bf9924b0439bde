#include "engine/UDataWriter.h"

namespace tessaline {

QString TDataWriter::GetDebugText() const {
    return QStringLiteral("DataWriter class ") + ClassName() + QStringLiteral("\r\n Desc: ") + GetDesc();
}

} // namespace tessaline
