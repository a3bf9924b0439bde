/*
 * Implements the field quoting used by item maps and the options of many-item conversions, each
 * saved to and loaded from a section of a session file. On the source side, TNItemSourceSetOptions
 * joins a factory-made choice of item names (usually a schema plus its chosen items) with a single
 * table source, and SelectItem points that source at one chosen item at a time. On the destination
 * side, TNItemDestSetOptions points its table destination at a schema taken from the contain
 * options, with the load type kept in TDestBatchDBOptions. Saving, loading, FileKeys and SameAs
 * are built from the same member options in the same order. LoadFromFile is followed by AfterLoad,
 * which resolves the first item once the choice is known.
 */
#include "session/UNItemSetOptions.h"

#include "base/UException.h"
#include "base/UMyIniFile.h"
#include "base/UStrUtils.h"
#include "db/UDBDictionary.h"
#include "db/UDBObjectFactory.h"
#include "db/access/UUniConnection.h"
#include "session/UConvertSessionObjectFactory.h"
#include "session/UNToNItemMapOptions.h"
#include "session/UTableDestOptions.h"
#include "session/UTableSourceOptions.h"

#include <algorithm>

namespace tessaline {

namespace {

const QChar Quote = QLatin1Char('"');
// An older name for the selected items, still read by TSourceItemsOptions::LoadFromFile.
const QString LegacyCollectionsKey = QStringLiteral("Collections");

// True only when a source factory exists and its connection is present and open; AfterLoad reads a
// sample only then.
bool SourceConnected() {
    TDBObjectFactory *factory = SourceDBFactory();
    return factory && factory->GetConnection() && factory->GetConnection()->Connected();
}

} // namespace

// Quotes a name that holds any separator character or begins or ends with whitespace, doubling
// inner quotes: a"b becomes "a""b". An empty name is never quoted.
QString QuoteMapField(const QString &name) {
    static const QString Separators = QStringLiteral("|;#,=\"");
    const bool quoted = !name.isEmpty() && (std::any_of(name.begin(), name.end(),
                                                        [](QChar c) { return Separators.contains(c); }) ||
                                            name.front().isSpace() || name.back().isSpace());
    return quoted ? Quote + QString(name).replace(Quote, QStringLiteral("\"\"")) + Quote : name;
}

// Each quote toggles the quoted state and stays in the part, so a separator inside quotes is kept:
// "a,b",c split on ',' gives "a,b" and c. A doubled quote toggles twice and changes nothing.
// Without skipEmpty, an empty text still yields one empty part.
QStringList SplitOutsideQuotes(const QString &text, QChar separator, bool skipEmpty) {
    QStringList parts;
    QString part;
    bool inQuotes = false;
    for (QChar c : text) {
        if (c == Quote)
            inQuotes = !inQuotes;
        if (c == separator && !inQuotes) {
            if (!skipEmpty || !part.isEmpty())
                parts.append(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!skipEmpty || !part.isEmpty())
        parts.append(part);
    return parts;
}

// Undoes QuoteMapField only when the part both starts and ends with a quote: "a""b" gives a"b,
// while a lone quote or an unquoted text comes back as it is.
QString UnquoteMapField(const QString &part) {
    if (part.size() < 2 || part.front() != Quote || part.back() != Quote)
        return part;
    return part.mid(1, part.size() - 2).replace(QStringLiteral("\"\""), QString(Quote));
}

// ---- TSourceItemsOptions

const QString TSourceItemsOptions::ItemsKey = QStringLiteral("SelectedItems");
const QString TSourceItemsOptions::LegacyTablesKey = QStringLiteral("Tables");

void TSourceItemsOptions::SaveToFile(TMyIniFile &file, const QString &section) const {
    file.WriteString(section, ItemsKey, JoinCommaText(m_items));
}

void TSourceItemsOptions::LoadFromFile(const TMyIniFile &file, const QString &section) {
    // The keys are tried in this order, and the first one with a non-empty value wins.
    for (const QString *key : {&ItemsKey, &LegacyTablesKey, &LegacyCollectionsKey}) {
        const QString text = file.ReadString(section, *key, QString());
        if (!text.isEmpty()) {
            m_items = SplitCommaText(text);
            return;
        }
    }
    // Files without any item key take their items from the source names of their table maps. When
    // there are none, the missing-key error names ItemsKey.
    m_items.clear();
    for (const TItemMapItem &item : TTableItemMapDestColumnOptions::ReadTableMaps(file, section))
        m_items.append(item.SourceName);
    if (m_items.isEmpty())
        throw file.MissingKeyError(section, ItemsKey);
}

// The first list holds the key this class writes; the second holds the older keys its loader also
// reads.
TFileKeys TSourceItemsOptions::FileKeys() const {
    return {{ItemsKey},
            {LegacyTablesKey, LegacyCollectionsKey, TTableItemMapDestColumnOptions::TableMapsKey}};
}

bool TSourceItemsOptions::SameAs(const TDataConvertModel &other) const {
    const auto *o = SameClassAs<TSourceItemsOptions>(*this, other);
    return o && m_items == o->m_items;
}

// ---- TSchemaChoiceOptions

void TSchemaChoiceOptions::SaveToFile(TMyIniFile &file, const QString &section) const {
    m_schemaOptions.SaveToFile(file, section);
    m_itemsOptions.SaveToFile(file, section);
}

// The schema keys load before the items, matching the order in which SaveToFile writes them.
void TSchemaChoiceOptions::LoadFromFile(const TMyIniFile &file, const QString &section) {
    m_schemaOptions.LoadFromFile(file, section);
    m_itemsOptions.LoadFromFile(file, section);
}

TFileKeys TSchemaChoiceOptions::FileKeys() const {
    TFileKeys keys = m_schemaOptions.FileKeys();
    keys += m_itemsOptions.FileKeys();
    return keys;
}

bool TSchemaChoiceOptions::SameAs(const TDataConvertModel &other) const {
    const auto *o = SameClassAs<TSchemaChoiceOptions>(*this, other);
    return o && m_schemaOptions.SameAs(o->m_schemaOptions) && m_itemsOptions.SameAs(o->m_itemsOptions);
}

// ---- TNItemSourceSetOptions

const QString TNItemSourceSetOptions::SetTypeNTo1 = QStringLiteral("SetTypeNTo1");
const QString TNItemSourceSetOptions::SetTypeNToN = QStringLiteral("SetTypeNToN");

TNItemSourceSetOptions::TNItemSourceSetOptions(const TConvertSessionObjectFactory &factory,
                                               const QString &itemType, const QString &setType)
    : TSourceSetOptions(factory, itemType), m_setType(setType),
      m_choiceOptions(factory.NewSourceSetChoiceOptions(itemType)) {
    SourceOptions().SetSetType(setType);
}

TNItemSourceSetOptions::~TNItemSourceSetOptions() = default;

// Throws CastError when the set's source options are not a table source.
TTableSourceOptions &TNItemSourceSetOptions::TableSource() const {
    auto *table = dynamic_cast<TTableSourceOptions *>(&SourceOptions());
    if (!table)
        throw CastError(QStringLiteral("TSourceOptions"), QStringLiteral("TTableSourceOptions"),
                        SourceOptions().ClassName());
    return *table;
}

QString TNItemSourceSetOptions::ChosenSchema() const {
    // Empty when the choice options are not a schema choice.
    const auto *schemaChoice = dynamic_cast<const TSchemaChoiceOptions *>(m_choiceOptions.get());
    return schemaChoice ? schemaChoice->SchemaOptions().Schema() : QString();
}

void TNItemSourceSetOptions::SelectItem(int index) {
    TTableSourceOptions &source = TableSource();
    source.SetSchema(ChosenSchema());
    // QStringList::value gives an empty name for an index out of range.
    source.SetTableName(m_choiceOptions->ItemNames().value(index));
    // Without a hand-made column map every table converts all its own columns.
    if (m_setType == SetTypeNToN && !source.MapColumns()) {
        source.SetSelectedColumns({});
        source.SetSelectedColumnNames({});
    }
    // The reader is prepared only after the schema, table name and columns are set, and the sample
    // is read from it.
    source.PrepareReader();
    source.ReadSample();
}

int TNItemSourceSetOptions::ItemCount() const {
    return int(m_choiceOptions->ItemNames().size());
}

// Matches names case-insensitively and returns the first match, or -1 when none matches.
int TNItemSourceSetOptions::IndexOfItem(const QString &name) const {
    const QStringList names = m_choiceOptions->ItemNames();
    for (int i = 0; i < names.size(); ++i) {
        if (names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString TNItemSourceSetOptions::Describe() const {
    const QString schema = ChosenSchema();
    // Without a chosen schema, the item set is described by the source database's name.
    return schema.isEmpty() ? DatabaseNameOf(SourceDBFactory()) : schema;
}

void TNItemSourceSetOptions::AfterConvertAll(const QStringList &succeededItems) {
    m_choiceOptions->AfterConvertAll(succeededItems);
}

void TNItemSourceSetOptions::SaveToFile(TMyIniFile &file, const QString &section) const {
    m_choiceOptions->SaveToFile(file, section);
    SourceOptions().SaveToFile(file, section);
    // The table source repeats the schema keys with its own copy, which may lag behind the choice.
    m_choiceOptions->SaveToFile(file, section);
}

void TNItemSourceSetOptions::LoadFromFile(const TMyIniFile &file, const QString &section) {
    m_choiceOptions->LoadFromFile(file, section);
    // Older many-to-one files have no keys of the table source; it shows what the choice shows, as
    // it does once the file is saved again.
    if (m_setType != SetTypeNTo1 || file.ValueExists(section, QStringLiteral("MapColumns")))
        SourceOptions().LoadFromFile(file, section);
    else if (const auto *schemaChoice = dynamic_cast<const TSchemaChoiceOptions *>(m_choiceOptions.get()))
        TableSource().SetShowViews(schemaChoice->SchemaOptions().ShowViews());
}

void TNItemSourceSetOptions::AfterLoad() {
    // The choice loads first so that its schema and item names are known. The source then takes
    // the first item, and keeps its loaded table name when there are no items. The sample is read
    // only when the source is connected.
    m_choiceOptions->AfterLoad();
    TTableSourceOptions &source = TableSource();
    source.AfterLoad();
    source.SetSchema(ChosenSchema());
    const QStringList names = m_choiceOptions->ItemNames();
    if (names.isEmpty())
        return;
    source.SetTableName(names.first());
    if (SourceConnected()) {
        source.PrepareReader();
        source.ReadSample();
    }
}

TFileKeys TNItemSourceSetOptions::FileKeys() const {
    TFileKeys keys = m_choiceOptions->FileKeys();
    keys += SourceOptions().FileKeys();
    return keys;
}

bool TNItemSourceSetOptions::SameAs(const TDataConvertModel &other) const {
    const auto *o = SameClassAs<TNItemSourceSetOptions>(*this, other);
    return o && m_setType == o->m_setType && m_choiceOptions->SameAs(*o->m_choiceOptions) &&
           SourceOptions().SameAs(o->SourceOptions());
}

// ---- TDestBatchDBOptions

void TDestBatchDBOptions::SaveToFile(TMyIniFile &file, const QString &section) const {
    file.WriteString(section, TDestTableOptions::LoadTypeKey, m_loadType);
}

// Passed to ReadLoadType for numeric load types: 0 is Replace, 1 is Append, and any other number
// gives an empty type.
QString TDestBatchDBOptions::LoadTypeOfNumber(int number) {
    switch (number) {
    case 0:
        return TDestTableOptions::Replace;
    case 1:
        return TDestTableOptions::Append;
    default:
        return {};
    }
}

void TDestBatchDBOptions::LoadFromFile(const TMyIniFile &file, const QString &section) {
    m_loadType = TDestTableOptions::ReadLoadType(file, section, LoadTypeOfNumber);
}

TFileKeys TDestBatchDBOptions::FileKeys() const {
    return {{TDestTableOptions::LoadTypeKey}, {}};
}

// An empty load type counts as Replace, and the comparison ignores case: "replace" empties the
// tables, while Append does not.
bool TDestBatchDBOptions::EmptiesTables() const {
    return m_loadType.isEmpty() || m_loadType.compare(TDestTableOptions::Replace, Qt::CaseInsensitive) == 0;
}

bool TDestBatchDBOptions::SameAs(const TDataConvertModel &other) const {
    const auto *o = SameClassAs<TDestBatchDBOptions>(*this, other);
    return o && m_loadType == o->m_loadType;
}

// ---- TSchemaContainOptions

TSchemaContainOptions::TSchemaContainOptions() {
    // The table names are read at construction only when the target is already connected.
    RefreshTableNames();
}

// Leaves the previous names in place when the target has no open connection. The names are those
// of the schema currently in m_schemaOptions.
void TSchemaContainOptions::RefreshTableNames() {
    TDBObjectFactory *factory = DestDBFactory();
    if (!factory || !factory->GetConnection() || !factory->GetConnection()->Connected())
        return;
    m_tableNames = factory->GetDictionary()->GetTables(m_schemaOptions.Schema());
}

void TSchemaContainOptions::SaveToFile(TMyIniFile &file, const QString &section) const {
    m_schemaOptions.SaveToFile(file, section);
    m_batchOptions.SaveToFile(file, section);
}

void TSchemaContainOptions::LoadFromFile(const TMyIniFile &file, const QString &section) {
    m_schemaOptions.LoadFromFile(file, section);
    m_batchOptions.LoadFromFile(file, section);
}

TFileKeys TSchemaContainOptions::FileKeys() const {
    TFileKeys keys = m_schemaOptions.FileKeys();
    keys += m_batchOptions.FileKeys();
    return keys;
}

bool TSchemaContainOptions::SameAs(const TDataConvertModel &other) const {
    const auto *o = SameClassAs<TSchemaContainOptions>(*this, other);
    return o && m_schemaOptions.SameAs(o->m_schemaOptions) && m_batchOptions.SameAs(o->m_batchOptions);
}

// ---- TNItemDestSetOptions

TNItemDestSetOptions::TNItemDestSetOptions(const TConvertSessionObjectFactory &factory,
                                           const QString &itemType)
    : TDestSetOptions(factory, itemType), m_containOptions(factory.NewDestSetContainOptions(itemType)) {}

TNItemDestSetOptions::~TNItemDestSetOptions() = default;

// Throws CastError when the factory made contain options of another class.
TSchemaContainOptions &TNItemDestSetOptions::ContainOptions() const {
    auto *contain = dynamic_cast<TSchemaContainOptions *>(m_containOptions.get());
    if (!contain)
        throw CastError(QStringLiteral("TDestSetContainOptions"), QStringLiteral("TSchemaContainOptions"),
                        m_containOptions->ClassName());
    return *contain;
}

TTableDestOptions &TNItemDestSetOptions::TableDest() const {
    auto *table = dynamic_cast<TTableDestOptions *>(&DestOptions());
    if (!table)
        throw CastError(QStringLiteral("TDestOptions"), QStringLiteral("TTableDestOptions"),
                        DestOptions().ClassName());
    return *table;
}

QString TNItemDestSetOptions::Schema() const {
    return ContainOptions().SchemaOptions().Schema();
}

// Slashes and backslashes become underscores, so dir/a\b becomes dir_a_b.
QString TNItemDestSetOptions::TableNameOf(const QString &name) {
    QString tableName = name;
    return tableName.replace(QLatin1Char('\\'), QLatin1Char('_')).replace(QLatin1Char('/'), QLatin1Char('_'));
}

// Each item takes the schema and the load type from the contain options. The previous item's
// columns are cleared before the table's structure is read.
void TNItemDestSetOptions::SelectItem(const QString &name) {
    TTableDestOptions &dest = TableDest();
    dest.SetSchema(Schema());
    dest.SetTableName(TableNameOf(name));
    dest.SetLoadType(ContainOptions().BatchOptions().LoadType());
    dest.ClearColumns();
    dest.ReadStruct();
}

QString TNItemDestSetOptions::Describe() const {
    const QString schema = Schema();
    return schema.isEmpty() ? DatabaseNameOf(DestDBFactory()) : schema;
}

void TNItemDestSetOptions::SaveToFile(TMyIniFile &file, const QString &section) const {
    m_containOptions->SaveToFile(file, section);
}

void TNItemDestSetOptions::LoadFromFile(const TMyIniFile &file, const QString &section) {
    m_containOptions->LoadFromFile(file, section);
}

TFileKeys TNItemDestSetOptions::FileKeys() const {
    return m_containOptions->FileKeys();
}

bool TNItemDestSetOptions::SameAs(const TDataConvertModel &other) const {
    const auto *o = SameClassAs<TNItemDestSetOptions>(*this, other);
    return o && m_containOptions->SameAs(*o->m_containOptions);
}

// Only the contain options have work after loading; the table destination is set up per item by
// SelectItem.
void TNItemDestSetOptions::AfterLoad() {
    m_containOptions->AfterLoad();
}

} // namespace tessaline
