#pragma once

#include "schema/UTableCreator.h"

namespace tessaline {

//! The Oracle table creator: upper-case names up to 30 characters, index names unique per schema,
//! date and timestamp defaults from the server clock. Identity columns become plain columns, so a
//! load leaves no counter behind.
class TOracleTableCreator final : public TTableCreator {
public:
    TOracleTableCreator();

    QString GetDefaultClause() const override;
    QString GetIdentityClause() const override { return QString(); }
    bool IndexNamesPerTable() const override { return false; }
    int GetMaxTableNameLength() const override { return 30; }
    int GetMaxFieldNameLength() const override { return 30; }
    QString ApplyNameCase(const QString &name) const override { return name.toUpper(); }

protected:
    std::unique_ptr<TDBHelper> CreateDBHelper() const override;
    void InitTypeList() override;
    void InitLobTypes() override;
};

} // namespace tessaline
