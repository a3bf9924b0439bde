/*
 * Holds the program's single TAppGlobals, created on the first call.
 */
#include "base/UAppGlobals.h"

namespace tessaline {

TAppGlobals &AppGlobals() {
    static TAppGlobals globals;
    return globals;
}

} // namespace tessaline
