#pragma once

#include "schema/UTableCreator.h"

namespace tessaline {

//! The SQL Server table creator: IDENTITY columns, names up to 128 characters.
class TMsSqlTableCreator final : public TTableCreator {
public:
    TMsSqlTableCreator();

    QString GetDefaultClause() const override;
    QString GetIdentityClause() const override;
    QString GetIdentityCounterSQL() const override;
    int GetMaxFieldNameLength() const override { return 128; }
    bool SupportsAutoIncrement() const override { return true; }

protected:
    std::unique_ptr<TDBHelper> CreateDBHelper() const override;
    void InitTypeList() override;
    void InitLobTypes() override;
};

} // namespace tessaline
