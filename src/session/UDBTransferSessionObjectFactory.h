#pragma once

#include "session/UConvertSessionObjectFactory.h"

namespace tessaline {

//! The session object factory of database-to-database conversions: table to table (".uld"), query to
//! table (".ulq"), tables to tables (".ula") and similar tables to one table (".uls").
class TDBTransferSessionObjectFactory : public TConvertSessionObjectFactory {
public:
    TDBTransferSessionObjectFactory();

    //! Only "TableSet"; any other type throws "TDBTransferSessionObjectFactory.NewItemMapSourceColumnOptions
    //! Error SourceType: " + the type.
    std::unique_ptr<TItemMapSourceColumnOptions>
    NewItemMapSourceColumnOptions(const QString &sourceType) const override;
    //! Only "TableSet"; any other type throws "TDBTransferSessionObjectFactory.NewItemMapDestColumnOptions
    //! Error DestType: " + the type.
    std::unique_ptr<TItemMapDestColumnOptions>
    NewItemMapDestColumnOptions(const QString &destType) const override;

protected:
    void RegisterSessionTypes() override;
    void RegisterFileSettings() override;
    void RegisterComponents() override;
};

} // namespace tessaline
