/*
 * Keeps the per-kind type tables and the implicit index prefixes in function-local registries, and
 * supplies the base type rules. RegisterKindTypeTables turns a kind's static rows into hashes,
 * sets and compiled patterns once per kind key. FindKindTypeTables hands out pointers into that
 * registry. CreateFieldTypeRules returns the kind's registered rules class or the base one, whose
 * hooks leave type texts unchanged.
 */
#include "schema/UFieldTypeRules.h"

#include "db/UDBKindNames.h"

#include <map>

namespace tessaline {

namespace {

// Values live apart from the index, so a lookup handed out stays valid while kinds register.
std::map<QString, std::unique_ptr<TKindTypeTables>> &KindTypeTables() {
    // A function-local static is built on first use, so the map exists whenever the first
    // registration or lookup happens, whatever the order in which units initialise.
    static std::map<QString, std::unique_ptr<TKindTypeTables>> tables;
    return tables;
}

QRegularExpression Pattern(const char *pattern, bool whole) {
    // A null or empty pattern gives a default-constructed expression, whose empty pattern matches
    // every text; this is how an empty column in a row means "any".
    if (pattern == nullptr || *pattern == 0)
        return QRegularExpression();
    const QString text = QString::fromUtf8(pattern);
    // anchoredPattern makes the whole text have to match, so an expression pattern "0" does not
    // accept "10". Type patterns stay unanchored and may match anywhere in the type text.
    QRegularExpression expression(whole ? QRegularExpression::anchoredPattern(text) : text,
                                  QRegularExpression::CaseInsensitiveOption);
    expression.optimize();
    return expression;
}

QString KindKey(const QString &kind) {
    // Different names of one kind that share a class prefix reach the same tables.
    return GetClassPrefix(kind).toLower();
}

QStringList &ImplicitIndexPrefixes() {
    static QStringList prefixes;
    return prefixes;
}

} // namespace

void RegisterKindTypeTables(const QString &kind, const TKindTypeRows &rows) {
    // operator[] inserts an empty slot for a new key. A slot that is already filled keeps its
    // tables, so pointers handed out before stay valid.
    std::unique_ptr<TKindTypeTables> &slot = KindTypeTables()[KindKey(kind)];
    if (slot)
        return;
    auto tables = std::make_unique<TKindTypeTables>();
    for (const TSourceTypeRow &row : rows.source)
        tables->neutralNames.insert(QString::fromLatin1(row.typeName).toLower(), QLatin1String(row.neutral));
    for (const TDestTypeRow &row : rows.dest) {
        const QString typeName = QLatin1String(row.typeName);
        tables->destTypes.insert(QLatin1String(row.neutral), {typeName, row.takesSize});
        if (row.takesSize)
            tables->sizedTypeNames.insert(typeName.toLower());
    }
    for (const char *name : rows.sizedNames)
        tables->sizedTypeNames.insert(QLatin1String(name));
    for (const TFieldKindRow &row : rows.fieldKinds)
        tables->fieldKindTypes.insert(QLatin1String(row.fieldKind), QLatin1String(row.typeName));
    for (const TDefaultSourceRow &row : rows.defaultSources)
        tables->defaultSources.append({row.meaning, Pattern(row.typePattern, false),
                                       Pattern(row.expressionPattern, true), QLatin1Char(row.quote)});
    for (const TDefaultDestRow &row : rows.defaultDests)
        tables->defaultDests.append({row.meaning, Pattern(row.typePattern, false),
                                     Pattern(row.valuePattern, true),
                                     row.expression ? QString::fromUtf8(row.expression) : QString()});
    // The tables are stored only once they are fully built; until then the slot holds null, and
    // FindKindTypeTables returns none for the kind.
    slot = std::move(tables);
}

const TKindTypeTables *FindKindTypeTables(const QString &kind) {
    const auto &tables = KindTypeTables();
    const auto found = tables.find(KindKey(kind));
    return found == tables.end() ? nullptr : found->second.get();
}

void RegisterImplicitIndexPrefix(const QString &prefix) {
    // A prefix that differs only in letter case from one already registered is ignored.
    if (!ImplicitIndexPrefixes().contains(prefix, Qt::CaseInsensitive))
        ImplicitIndexPrefixes() << prefix;
}

QString ImplicitIndexPrefix(const QString &indexName) {
    // Prefixes are tried in registration order, and the first one the name starts with is
    // returned.
    for (const QString &prefix : ImplicitIndexPrefixes())
        if (indexName.startsWith(prefix, Qt::CaseInsensitive))
            return prefix;
    return QString();
}

void TFieldTypeRules::SplitTypeName(QString & /*lookupName*/, QString & /*suffix*/) const {}

QString TFieldTypeRules::NeutralName(const QString & /*text*/, const QString & /*lookupName*/,
                                     QString & /*suffix*/, const QString &tableNeutral) const {
    return tableNeutral;
}

QString TFieldTypeRules::UnknownNeutralName(const QString & /*lookupName*/, bool /*hasSize*/) const {
    // A type that the source table does not know gets the neutral name "other".
    return QStringLiteral("other");
}

QString TFieldTypeRules::FitTypeSize(const QString &typeText, bool /*withSize*/, int /*length*/) const {
    return typeText;
}

QString TFieldTypeRules::FixSameKindType(const QString &typeText, const TDBFieldTypeMap & /*map*/) const {
    return typeText;
}

QString TFieldTypeRules::FinishType(const QString &typeText, const TDBFieldTypeMap & /*map*/) const {
    return typeText;
}

bool TFieldTypeRules::CanIndex(const QString & /*type*/) const {
    return true;
}

std::unique_ptr<TFieldTypeRules> CreateFieldTypeRules(const QString &kind) {
    const QString role = QStringLiteral("FieldTypeRules");
    // An empty kind, or one with no class registered under its key and this role, gets the base
    // rules.
    if (!kind.isEmpty() && TRttiUtil::IsRegistered(KindRegistryKey(kind, role)))
        return CreateKindObject<TFieldTypeRules>(kind, role);
    return std::make_unique<TFieldTypeRules>();
}

} // namespace tessaline
