#pragma once

#include "engine/UDBWriter.h"

namespace tessaline {

//! The database writer of SQLite destinations; the upsert runs as its dialect's two statements.
class TSqliteWriter : public TUniDBWriter {};

} // namespace tessaline
