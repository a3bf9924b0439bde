#pragma once

#include "base/URttiUtil.h"

#include <memory>
#include <optional>
#include <span>

#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

namespace tessaline {

class TDBFieldTypeMap;

//! A row of a kind's source table: a type name as the kind's dictionary gives it and its neutral name.
struct TSourceTypeRow {
    const char *typeName;
    const char *neutral;
};

//! A row of a kind's destination table: a neutral name, the kind's type for it and whether that type
//! takes the size of the source column (a blob or a date takes none).
struct TDestTypeRow {
    static constexpr bool Sized = true;
    static constexpr bool Bare = false;

    const char *neutral;
    const char *typeName;
    bool takesSize;
};

//! A row of a kind's table by field kind: the access layer's field kind ("integer", "memo", ...) and the
//! kind's column type for it.
struct TFieldKindRow {
    const char *fieldKind;
    const char *typeName;
};

//! What a column default means, whatever kind's text said it.
enum class TDefaultMeaning {
    Null,      // no value: the same as no default
    Counter,   // the next value of the counter that the column's identity clause brings along
    Number,    // the number written in the text
    Text,      // the text between the quotes
    True,      // a Boolean column's true
    False,     // a Boolean column's false
    Now,       // the local date and time when the row is inserted
    UtcNow,    // the date and time in UTC when the row is inserted
    Today,     // the local date when the row is inserted
    UtcToday,  // the date in UTC when the row is inserted
    TimeOfDay, // the local time of day when the row is inserted
    UtcTime,   // the time of day in UTC when the row is inserted
    Guid,      // a new unique identifier
};

// Patterns the kinds' default tables share, written as literals so that rows can join them to others.
// A number as SQL writes it (-1, 2.50, .5, 1e3), captured.
#define TESSALINE_DEFAULT_NUMBER "([-+]?(?:\\d+(?:\\.\\d*)?|\\.\\d+)(?:e[-+]?\\d+)?)"
// A text between single quotes, in which a doubled quote stands for one; the text captured.
#define TESSALINE_DEFAULT_TEXT "'((?:[^']|'')*)'"
// A date with or without a time of day: 2020-01-31, 2020-01-31 23:59:59.123.
#define TESSALINE_DEFAULT_DATE "\\d{4}-\\d\\d-\\d\\d(?:[ T]\\d\\d:\\d\\d(?::\\d\\d(?:\\.\\d+)?)?)?"
// A time of day: 23:59, 23:59:59.123.
#define TESSALINE_DEFAULT_TIME "\\d\\d:\\d\\d(?::\\d\\d(?:\\.\\d+)?)?"
// A GUID in its usual text form.
#define TESSALINE_DEFAULT_GUID "[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}"
// Texts a Boolean column reads as true and as false.
#define TESSALINE_DEFAULT_TRUE_TEXT "1|t|true|y|yes|on"
#define TESSALINE_DEFAULT_FALSE_TEXT "0|f|false|n|no|off"

//! A row of a kind's source default table: for a column whose type text matches typePattern (any
//! column when empty), a default whose catalog text matches expressionPattern as a whole (outer
//! parentheses and blanks taken off, letter case ignored) means meaning. The first capture holds the
//! value of a Number or a Text, in which a doubled quote stands for one.
struct TDefaultSourceRow {
    TDefaultMeaning meaning;
    const char *typePattern;
    const char *expressionPattern;
    char quote = '\'';
};

//! A row of a kind's destination default table: for a column whose type text matches typePattern
//! (any when empty) and a value matching valuePattern (any when empty), the default of that meaning
//! is the expression, in which %1 stands for the value (a Text's value with its single quotes
//! doubled). A row without expression says that the kind has no form of such a default there.
struct TDefaultDestRow {
    TDefaultMeaning meaning;
    const char *typePattern;
    const char *valuePattern;
    const char *expression;
};

//! The type tables of one kind, as the kind's own unit holds them. Sized names are destination types
//! without a row of their own that still take a size when config.ini [TypeMap] names them.
struct TKindTypeRows {
    std::span<const TSourceTypeRow> source;
    std::span<const TDestTypeRow> dest;
    std::span<const char *const> sizedNames;
    std::span<const TFieldKindRow> fieldKinds;
    std::span<const TDefaultSourceRow> defaultSources;
    std::span<const TDefaultDestRow> defaultDests;
};

//! A kind's type tables made ready for lookups: built once, when the kind registers them.
struct TKindTypeTables {
    struct TDestType {
        QString typeName;
        bool takesSize = false;
    };

    //! Lower-cased source type name -> neutral name.
    QHash<QString, QString> neutralNames;
    //! Neutral name -> destination type.
    QHash<QString, TDestType> destTypes;
    //! Lower-cased destination type names that take a size.
    QSet<QString> sizedTypeNames;
    //! Field kind -> column type.
    QHash<QString, QString> fieldKindTypes;

    struct TDefaultSource {
        TDefaultMeaning meaning;
        QRegularExpression type;
        QRegularExpression expression;
        QChar quote;
    };
    struct TDefaultDest {
        TDefaultMeaning meaning;
        QRegularExpression type;
        QRegularExpression value;
        //! Null where the kind has no form of the default.
        QString expression;
    };
    //! The default rows in table order, the first that matches wins.
    QList<TDefaultSource> defaultSources;
    QList<TDefaultDest> defaultDests;
};

//! Makes the kind's type tables known under its key (the lower-cased class prefix of any name of the
//! kind). Registering a kind again keeps the tables it has, so that lookups handed out stay valid.
void RegisterKindTypeTables(const QString &kind, const TKindTypeRows &rows);
//! The tables of the kind (any name the class registry's prefix rule accepts); none when it has none.
const TKindTypeTables *FindKindTypeTables(const QString &kind);

//! Makes a prefix known under which a kind's catalog names the indexes it makes for itself (the
//! unique constraints SQLite reports as indexes); such names cannot be given to a new index.
void RegisterImplicitIndexPrefix(const QString &prefix);
//! The registered prefix the index name starts with (whatever the letter case); empty for none.
QString ImplicitIndexPrefix(const QString &indexName);

//! How one kind reads and writes column types beyond what its tables say: the fixes of its own type
//! texts as a source and the limits of its types as a destination. The base class is the rule of a
//! kind without fixes. Created by kind through the class registry (role "FieldTypeRules"). Main thread
//! only.
class TFieldTypeRules : public TObject {
public:
    TFieldTypeRules() = default;

    // The kind as a source.

    //! Gives back to the name what the kind writes after the size ("timestamp(3) with time zone").
    virtual void SplitTypeName(QString &lookupName, QString &suffix) const;
    //! The neutral name of a type the kind's source table names as tableNeutral; may drop the size.
    //! text is the trimmed lower-cased type text, lookupName the name the table was searched by.
    virtual QString NeutralName(const QString &text, const QString &lookupName, QString &suffix,
                                const QString &tableNeutral) const;
    //! The neutral name of a type the kind's source table has no row for.
    virtual QString UnknownNeutralName(const QString &lookupName, bool hasSize) const;
    //! False for a kind that stores fixed-length text without the blanks that pad it to its length,
    //! so that its values are read back as they were written.
    virtual bool PadsFixedLengthText() const { return true; }

    // The kind as a destination.

    //! The type fitted to the kind's limits; withSize tells a character type with a size, length its
    //! size (0 for MAX or none).
    virtual QString FitTypeSize(const QString &typeText, bool withSize, int length) const;
    //! A type of the kind's own catalog made fit to create a column of the kind.
    virtual QString FixSameKindType(const QString &typeText, const TDBFieldTypeMap &map) const;
    //! The last step of converting another kind's type, with the map that knows the destination.
    virtual QString FinishType(const QString &typeText, const TDBFieldTypeMap &map) const;
    //! False where a primary-key column of a converted table gets no default.
    virtual bool KeepsPrimaryKeyDefault() const { return true; }
    //! False where a created table keeps NOT NULL only on its key columns (Oracle reads an empty text
    //! as NULL, so a NOT NULL text column would refuse the source's empty texts).
    virtual bool KeepsNotNull() const { return true; }
    //! False for a column type the kind cannot index.
    virtual bool CanIndex(const QString &type) const;
    //! The major version number in the server's full version text; none where the kind's rules do
    //! not depend on the version.
    virtual std::optional<int> ParseServerVersion(const QString &) const { return std::nullopt; }
};

//! The kind's rules, or the base rules when the kind registers none.
std::unique_ptr<TFieldTypeRules> CreateFieldTypeRules(const QString &kind);

} // namespace tessaline
