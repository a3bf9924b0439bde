#include "session/UDBTransferSessionObjectFactory.h"

namespace tessaline {

QStringList TDBTransferSessionObjectFactory::SessionExtensions() const {
    return {QStringLiteral(".uld"), QStringLiteral(".ulq"), QStringLiteral(".ula"), QStringLiteral(".uls")};
}

} // namespace tessaline
