#pragma once

#include "schema/UFieldTypeRules.h"

namespace tessaline {

//! Oracle's column types: a number without scale is taken for a bigint and a timestamp drops its
//! precision; as a destination a character type beyond 2000 becomes a large object, which cannot be
//! indexed.
class TOracleFieldTypeRules final : public TFieldTypeRules {
public:
    QString NeutralName(const QString &text, const QString &lookupName, QString &suffix,
                        const QString &tableNeutral) const override;
    QString FitTypeSize(const QString &typeText, bool withSize, int length) const override;
    QString FixSameKindType(const QString &typeText, const TDBFieldTypeMap &map) const override;
    bool CanIndex(const QString &type) const override;
    //! Oracle reads an empty text as NULL: a NOT NULL text column would refuse the source's empty texts.
    bool KeepsNotNull() const override { return false; }
};

//! Makes the Oracle type tables and rules known to the schema layer. Runs once at program start through
//! the kind's class registration.
void RegisterOracleFieldTypes();

} // namespace tessaline
