#pragma once

#include "schema/UFieldTypeRules.h"

namespace tessaline {

//! PostgreSQL's column types as format_type writes them: words after the size belong to the name, a
//! bit string or character varying without a length is read as text; as a destination a character
//! type beyond its limit becomes text.
class TPostgresFieldTypeRules final : public TFieldTypeRules {
public:
    void SplitTypeName(QString &lookupName, QString &suffix) const override;
    QString NeutralName(const QString &text, const QString &lookupName, QString &suffix,
                        const QString &tableNeutral) const override;
    QString FitTypeSize(const QString &typeText, bool withSize, int length) const override;
    QString FixSameKindType(const QString &typeText, const TDBFieldTypeMap &map) const override;
};

//! Makes the PostgreSQL type tables and rules known to the schema layer. Runs once at program start through
//! the kind's class registration.
void RegisterPostgresFieldTypes();

} // namespace tessaline
