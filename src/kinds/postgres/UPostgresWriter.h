#pragma once

#include "engine/UDBWriter.h"

namespace tessaline {

//! The database writer of PostgreSQL destinations.
class TPostgresWriter : public TUniDBWriter {};

} // namespace tessaline
