#pragma once

#include "schema/UTableCreator.h"

namespace tessaline {

//! The SQLite table creator: index names unique per database; an integer primary-key column
//! numbers its rows by itself, one past the highest key, so identity columns need no clause and no
//! counter. SQLite declares foreign keys only with their table.
class TSqliteTableCreator final : public TTableCreator {
public:
    TSqliteTableCreator();

    QString GetDefaultClause() const override;
    QString GetIdentityClause() const override { return QString(); }
    bool IndexNamesPerTable() const override { return false; }
    bool CanAddForeignKeys() const override { return false; }

protected:
    std::unique_ptr<TDBHelper> CreateDBHelper() const override;
    void InitTypeList() override;
    void InitLobTypes() override;
};

} // namespace tessaline
