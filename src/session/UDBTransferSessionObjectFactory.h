#pragma once

#include "session/UConvertSessionObjectFactory.h"

namespace tessaline {

//! The session object factory of database-to-database conversions: table to table (".uld"), query to
//! table (".ulq"), tables to tables (".ula") and similar tables to one table (".uls").
class TDBTransferSessionObjectFactory : public TConvertSessionObjectFactory {
public:
    TDBTransferSessionObjectFactory();

protected:
    void RegisterSessionTypes() override;
    void RegisterFileSettings() override;
    void RegisterComponents() override;
};

} // namespace tessaline
