#pragma once

#include "session/USessionObjectFactory.h"

namespace tessaline {

//! The session object factory of database-to-database conversions: table to table (".uld"), query to
//! table (".ulq"), tables to tables (".ula") and similar tables to one table (".uls").
class TDBTransferSessionObjectFactory : public TSessionObjectFactory {
public:
    QStringList SessionExtensions() const override;
};

} // namespace tessaline
