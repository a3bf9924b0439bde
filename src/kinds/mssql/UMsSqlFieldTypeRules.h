#pragma once

#include "schema/UFieldTypeRules.h"

namespace tessaline {

//! SQL Server's column types: a decimal(18,0) is taken for a bigint; as a destination its character
//! types beyond 4000 become (MAX) types, which servers up to 2000 know as text, ntext and image, a
//! (MAX) column cannot be indexed and a primary-key column gets no default.
class TMsSqlFieldTypeRules final : public TFieldTypeRules {
public:
    QString NeutralName(const QString &text, const QString &lookupName, QString &suffix,
                        const QString &tableNeutral) const override;
    QString FitTypeSize(const QString &typeText, bool withSize, int length) const override;
    QString FixSameKindType(const QString &typeText, const TDBFieldTypeMap &map) const override;
    QString FinishType(const QString &typeText, const TDBFieldTypeMap &map) const override;
    bool KeepsPrimaryKeyDefault() const override { return false; }
    bool CanIndex(const QString &type) const override;
    //! The number after "Microsoft SQL Server": "12.0.2000.8" or, as select @@version writes it,
    //! the product year and then "- 15.0.4261.1".
    std::optional<int> ParseServerVersion(const QString &versionText) const override;
};

//! Makes the SQL Server type tables and rules known to the schema layer. Runs once at program start through
//! the kind's class registration.
void RegisterMsSqlFieldTypes();

} // namespace tessaline
