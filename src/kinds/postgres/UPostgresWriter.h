#pragma once

#include "engine/UDBWriter.h"

namespace tessaline {

//! The database writer of PostgreSQL destinations. Its "loader" inserts through COPY FROM STDIN
//! (TPostgresCopyExecutor) where the load allows it, and binds arrays as elsewhere where not.
class TPostgresWriter : public TUniDBWriter {
public:
    std::unique_ptr<TDBWriteExecutor> CreateExecutor(const QString &writeMode) override;
};

} // namespace tessaline
