/*
 * Defines the interface's virtual destructor in this source file.
 */
#include "db/UOfflineTarget.h"

namespace tessaline {

TOfflineTarget::~TOfflineTarget() = default;

} // namespace tessaline
