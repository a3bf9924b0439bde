#pragma once

#include "session/USessionObjectFactory.h"

namespace tessaline {

//! The session object factory of database-to-database conversions.
class TDBTransferSessionObjectFactory : public TSessionObjectFactory {};

} // namespace tessaline
