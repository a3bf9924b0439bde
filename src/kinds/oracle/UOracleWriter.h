#pragma once

#include "engine/UDBWriter.h"

namespace tessaline {

//! The database writer of Oracle destinations: refuses tables with a BFILE column, which hold files
//! outside the database.
class TOracleWriter : public TUniDBWriter {
public:
    void ValidateTable() override;
};

} // namespace tessaline
