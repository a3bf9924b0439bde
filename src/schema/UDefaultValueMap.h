#pragma once

#include "schema/UFieldTypeRules.h"

#include <optional>

#include <QString>

namespace tessaline {

//! A default as its meaning: what it stands for and, for a number or a text, the value.
struct TDefaultReading {
    TDefaultMeaning meaning = TDefaultMeaning::Null;
    QString value;
};

//! Translates a column default of one kind into the default expression of another, through the
//! kinds' default tables: the source kind's table reads the catalog text as a meaning, the
//! destination kind's table writes that meaning for the destination column. A default that either
//! table does not know has no translation: the caller leaves it out rather than guess. Main thread
//! only.
class TDefaultValueMap {
public:
    //! Selects the kinds' tables (any name the class registry's prefix rule accepts).
    void SetKinds(const QString &sourceKind, const QString &destKind);

    //! The meaning of the catalog's default text of a source column of the type; none when no row
    //! of the source kind reads it.
    std::optional<TDefaultReading> Read(const QString &catalogText, const QString &sourceType) const;
    //! The destination expression of the meaning for a column of the destination type: empty for a
    //! default that needs no clause (NULL, a counter); none when the destination kind has no form of
    //! it for such a column.
    std::optional<QString> Write(const TDefaultReading &reading, const QString &destType) const;
    //! Read, then Write.
    std::optional<QString> Translate(const QString &catalogText, const QString &sourceType,
                                     const QString &destType) const;

    //! The text without surrounding blanks and without the parentheses that enclose all of it, as
    //! often as they do: ((0)) -> 0, (getdate()) -> getdate(), (a) + (b) stays.
    static QString Unwrap(const QString &text);

private:
    const TKindTypeTables *m_sourceTables = nullptr;
    const TKindTypeTables *m_destTables = nullptr;
};

} // namespace tessaline
