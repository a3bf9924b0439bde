#pragma once

#include "schema/UFieldTypeRules.h"

namespace tessaline {

//! SQLite's column types: declared names outside the table are read by SQLite's affinity rules and a
//! long declared text is a large object, since SQLite holds no column to its length; a char(n) column
//! is a varying one of that length elsewhere, since SQLite keeps its texts unpadded.
class TSqliteFieldTypeRules final : public TFieldTypeRules {
public:
    QString NeutralName(const QString &text, const QString &lookupName, QString &suffix,
                        const QString &tableNeutral) const override;
    QString UnknownNeutralName(const QString &lookupName, bool hasSize) const override;
    //! SQLite stores a char(n) text as it was given, without padding blanks.
    bool PadsFixedLengthText() const override { return false; }
};

//! Makes the SQLite type tables and rules known to the schema layer. Runs once at program start through
//! the kind's class registration.
void RegisterSqliteFieldTypes();

} // namespace tessaline
