/*
 * Maps each chosen source table to a destination table and its columns, keeps those maps in a
 * session file's "TableMaps" and "FieldsMaps" texts, and drives a many-table run over them.
 * TNToNItemMapOptions owns one list of map items, and its source-column and destination-column
 * options both read and edit it through the pointer each gets at construction. To start a run,
 * BeforeConvertAll or PrepareRunPart sets a load order from the foreign keys among the destination
 * tables, records which tables are already emptied and starts the run's foreign keys. SelectItem
 * then points both sets at each item in that order, makes a missing destination table and applies
 * the column map, and AfterConvertOne finishes the item's table. AfterConvertAll clears the run
 * state and is also the first step of each start, so no run sees what an earlier one left.
 */
#include "session/UNToNItemMapOptions.h"

#include "base/UConfigIni.h"
#include "base/UException.h"
#include "base/UFailures.h"
#include "base/UMyIniFile.h"
#include "base/UStrUtils.h"
#include "db/UDBDictionary.h"
#include "db/UDBObjectFactory.h"
#include "db/access/UUniQuery.h"
#include "engine/UDBWriter.h"
#include "engine/UTableStruct.h"
#include "log/ULog.h"
#include "session/UConvertSessionObjectFactory.h"
#include "session/UDBSubOptions.h"
#include "session/ULoadOrder.h"
#include "session/UNItemSetOptions.h"
#include "session/UTableDestOptions.h"

#include <algorithm>
#include <numeric>

namespace tessaline {

namespace {

// Stands between the entries of a map text; FieldSeparator stands between the fields of one entry.
const QChar EntrySeparator = QLatin1Char('|');
const QChar FieldSeparator = QLatin1Char(';');
const QString FieldsMapsKey = QStringLiteral("FieldsMaps");
// Read second by the source columns' LoadFromFile, after ItemsKey and before LegacyTablesKey.
const QString LegacySelectedTablesKey = QStringLiteral("SelectedTables");

//! Older files separate fields by "#": a text without any ";" reads with "#" as ";". Such files
//! quote no name, so a text with a double quote is of the newer form, whose "#" stands in a name.
QString WithFieldSeparators(QString text) {
    // Example: "1#T1#T2" has neither ";" nor a double quote and reads as "1;T1;T2"; "1;\"a#b\";c"
    // already has ";" and is left as it is.
    if (!text.contains(FieldSeparator) && !text.contains(QLatin1Char('"')))
        text.replace(QLatin1Char('#'), FieldSeparator);
    return text;
}

// Which table references which among the tables of the run that exist, by their foreign keys.
QList<TLoadDependency> KeyDependencies(TDBDictionary &dictionary, const QString &schema,
                                       const QStringList &names, const QList<bool> &exists) {
    // Each pair {j, i} puts the referenced item j with the referencing item i, both by their place
    // in names; a table whose key points at itself gives a pair of the same item.
    QList<TLoadDependency> dependencies;
    for (int i = 0; i < names.size(); ++i) {
        if (!exists.at(i))
            continue;
        for (const TForeignKey &key : dictionary.GetForeignKeys(schema, names.at(i))) {
            // A key into another schema binds no table of this run.
            if (!schema.isEmpty() && !key.ReferencedSchema.isEmpty() &&
                key.ReferencedSchema.compare(schema, Qt::CaseInsensitive) != 0)
                continue;
            // Every existing item of the referenced name counts, without regard to case, so two
            // items bound for the same table each get a pair.
            for (int j = 0; j < names.size(); ++j) {
                if (exists.at(j) && names.at(j).compare(key.ReferencedTable, Qt::CaseInsensitive) == 0)
                    dependencies.append({j, i});
            }
        }
    }
    return dependencies;
}

} // namespace

const QString TItemMapItem::ToBeCreated = QStringLiteral("To Be Created");

// The destination name decides, by the same test TDestTableOptions applies to a table destination.
bool TItemMapItem::IsToBeCreated() const {
    return TDestTableOptions::IsToBeCreated(DestName);
}

// ---- TFieldsMapStringTranslator

QString TFieldsMapStringTranslator::Format(const QList<TFieldMapEntry> &entries) {
    // Each entry is written as included, source, destination and date format, then a fifth field
    // that is always "0"; names are quoted only where QuoteMapField needs it, so Parse reads them
    // back unchanged.
    QStringList texts;
    texts.reserve(entries.size());
    for (const TFieldMapEntry &entry : entries) {
        texts.append(QStringList{BoolToCompositeText(entry.Included), QuoteMapField(entry.SourceName),
                                 QuoteMapField(entry.DestName), QuoteMapField(entry.DateFormat),
                                 QStringLiteral("0")}
                         .join(FieldSeparator));
    }
    return texts.join(EntrySeparator);
}

// Empty text gives no entries; an entry with fewer than two fields is skipped, and missing third
// to fifth fields read as empty through value().
QList<TFieldMapEntry> TFieldsMapStringTranslator::Parse(const QString &text) {
    QList<TFieldMapEntry> entries;
    if (text.isEmpty())
        return entries;
    for (const QString &entryText : SplitOutsideQuotes(text, EntrySeparator)) {
        const QStringList fields = SplitOutsideQuotes(entryText, FieldSeparator);
        if (fields.size() < 2)
            continue;
        entries.append({TextToBool(fields.at(0)), UnquoteMapField(fields.at(1)),
                        UnquoteMapField(fields.value(2)), UnquoteMapField(fields.value(3)),
                        TextToBool(fields.value(4))});
    }
    return entries;
}

// ---- TTableItemMapSourceColumnOptions

void TTableItemMapSourceColumnOptions::LoadFromFile(const TMyIniFile &file, const QString &section) {
    // Only the first of the three keys that holds any text is read: each comma-separated name
    // becomes a selected item without a destination. With none of them, the items stay empty.
    Items().clear();
    for (const QString *key :
         {&TSourceItemsOptions::ItemsKey, &LegacySelectedTablesKey, &TSourceItemsOptions::LegacyTablesKey}) {
        const QString text = file.ReadString(section, *key, QString());
        if (text.isEmpty())
            continue;
        for (const QString &name : SplitCommaText(text))
            Items().append({true, name, QString()});
        return;
    }
}

TFileKeys TTableItemMapSourceColumnOptions::FileKeys() const {
    // ItemsKey is the key in use; the other two are the older keys LoadFromFile still reads.
    return {{TSourceItemsOptions::ItemsKey}, {LegacySelectedTablesKey, TSourceItemsOptions::LegacyTablesKey}};
}

bool TTableItemMapSourceColumnOptions::SameAs(const TDataConvertModel &other) const {
    // The items live in TNToNItemMapOptions, which compares them itself, so only the class is
    // compared here.
    return typeid(*this) == typeid(other);
}

// ---- TTableItemMapDestColumnOptions

const QString TTableItemMapDestColumnOptions::TableMapsKey = QStringLiteral("TableMaps");
const QString TTableItemMapDestColumnOptions::ForeignKeysKey = QStringLiteral("ForeignKeys");

TTableItemMapDestColumnOptions::TTableItemMapDestColumnOptions() = default;

TTableItemMapDestColumnOptions::~TTableItemMapDestColumnOptions() = default;

void TTableItemMapDestColumnOptions::SetFieldsMap(const QString &sourceTable, const QString &fieldsMap) {
    m_fieldsMaps.SetValue(sourceTable, fieldsMap);
}

QString TTableItemMapDestColumnOptions::CreateDestTableIfMissing(const QString &sourceSchema,
                                                                 const QString &sourceTable,
                                                                 const QString &destSchema,
                                                                 const QString &destTable) {
    // Returns the name the table goes by, which SelectItem then hands to the destination set; the
    // foreign keys are passed along for a table that is made.
    return m_tables.FromSourceTable(sourceSchema, sourceTable, destSchema, destTable, &m_foreignKeys);
}

// Source and destination columns are chosen in step: positions and names grow together with the
// destination's columns, so the k-th selected source column feeds the k-th destination column.
void TTableItemMapDestColumnOptions::ApplyColumns(const QString &sourceTable, TSourceOptions &source,
                                                  TTableDestOptions &dest) {
    const QStringList sourceColumns = source.ColumnNames();
    QList<int> positions;
    QStringList names;
    dest.ClearColumns();
    // For a table made for this item every source column is selected, the destination takes its
    // default columns, and the pairing is stored as the table's fields map; source columns beyond
    // the destination's column count are stored as not included, with no destination name.
    if (Created()) {
        for (int i = 0; i < sourceColumns.size(); ++i)
            positions.append(i);
        names = sourceColumns;
        dest.FillDefaultColumns();
        QList<TFieldMapEntry> entries;
        for (int i = 0; i < sourceColumns.size(); ++i) {
            const bool paired = i < dest.ColumnCount();
            entries.append({paired, sourceColumns.at(i), paired ? dest.ColumnName(i) : QString(),
                            paired ? dest.ColumnDateFormat(i) : QString(), false});
        }
        SetFieldsMap(sourceTable, TFieldsMapStringTranslator::Format(entries));
    } else if (m_fieldsMaps.Contains(sourceTable)) {
        // Only included entries load, and an entry's place in the map is taken as its source
        // column's position. Example: entries ID on, Note off, Name on give positions 0 and 2,
        // names ID and Name, and two destination columns.
        const QList<TFieldMapEntry> entries =
            TFieldsMapStringTranslator::Parse(m_fieldsMaps.Values(sourceTable));
        for (int i = 0; i < entries.size(); ++i) {
            const TFieldMapEntry &entry = entries.at(i);
            if (!entry.Included)
                continue;
            positions.append(i);
            names.append(entry.SourceName);
            dest.AddLoadedColumn({entry.DestName, entry.DateFormat, QString()});
        }
    } else {
        // A table that existed before and was never mapped by hand takes the columns of the same
        // name, so that its rows load instead of none.
        const QStringList destColumns = dest.DBTableStruct().AllFieldNames();
        // Example: source "id" meets destination "ID" and loads into it under the destination's
        // spelling; a source column with no namesake is not selected.
        for (int i = 0; i < sourceColumns.size(); ++i) {
            const auto at = std::find_if(destColumns.cbegin(), destColumns.cend(), [&](const QString &name) {
                return name.compare(sourceColumns.at(i), Qt::CaseInsensitive) == 0;
            });
            if (at == destColumns.cend())
                continue;
            positions.append(i);
            names.append(sourceColumns.at(i));
            dest.AddColumn({*at, TTableDestOptions::AutoDetect, QString()});
        }
    }
    // Set after every branch; a table with no matching or included column leaves both lists empty.
    source.SetSelectedColumns(positions);
    source.SetSelectedColumnNames(names);
}

void TTableItemMapDestColumnOptions::FinishCreatedTable(const QString &sourceTable) {
    const bool created = m_tables.Created();
    // Failures collects what each step throws, so a created table's foreign keys are still handled
    // after its finishing step fails; ThrowIfAny then reports what failed.
    TFailures failures;
    failures.Run([this] { m_tables.FinishCreatedTable(); });
    // A failed index or counter leaves the rows as they are: the keys over them are still made.
    if (created)
        failures.Run([&] { m_foreignKeys.TableLoaded(sourceTable); });
    failures.ThrowIfAny();
}

// TableMaps holds "selected;source;destination" entries joined by "|"; each FieldsMaps line is a
// quoted table name, "=" and its map, while a line stored without a name is written back exactly
// as it was read.
void TTableItemMapDestColumnOptions::SaveToFile(TMyIniFile &file, const QString &section) const {
    QStringList maps;
    maps.reserve(Items().size());
    for (const TItemMapItem &item : Items())
        maps.append(QStringList{BoolToCompositeText(item.Selected), QuoteMapField(item.SourceName),
                                QuoteMapField(item.DestName)}
                        .join(FieldSeparator));
    file.WriteString(section, TableMapsKey, maps.join(EntrySeparator));
    QStringList fields;
    fields.reserve(m_fieldsMaps.Count());
    for (int i = 0; i < m_fieldsMaps.Count(); ++i)
        fields.append(m_fieldsMaps.Name(i).isEmpty()
                          ? m_fieldsMaps.Line(i)
                          : QuoteMapField(m_fieldsMaps.Name(i)) + QLatin1Char('=') + m_fieldsMaps.Value(i));
    file.WriteString(section, FieldsMapsKey, JoinCommaText(fields));
    file.WriteBool(section, ForeignKeysKey, m_foreignKeysOn);
}

void TTableItemMapDestColumnOptions::LoadFromFile(const TMyIniFile &file, const QString &section) {
    // An absent or empty TableMaps leaves the items the source columns have just read, since the
    // owner loads those first.
    if (!file.ReadString(section, TableMapsKey, QString()).isEmpty())
        Items() = ReadTableMaps(file, section);
    // A missing or blank key takes the program-wide foreign keys setting; otherwise the stored
    // value, with true as its default.
    m_foreignKeysOn = file.ReadString(section, ForeignKeysKey, QString()).trimmed().isEmpty()
                          ? GetForeignKeysSetting()
                          : file.ReadCheckedBool(section, ForeignKeysKey, true);
    m_fieldsMaps.Clear();
    // Only the maps of older files have "#" between their fields, and no ";": each map is read so by
    // itself, and a table name keeps its own "#", so that a file saved again reads back the same.
    for (QString line : SplitCommaText(file.ReadString(section, FieldsMapsKey, QString()))) {
        if (line.isEmpty())
            continue;
        // The split is only to find the name: a quoted name holding "=" stays whole, and a line
        // without an "=" outside quotes is kept whole as a nameless line.
        const QStringList parts = SplitOutsideQuotes(line, QLatin1Char('='));
        if (parts.size() < 2) {
            m_fieldsMaps.AddLine(line);
            continue;
        }
        const QString name = parts.front();
        // The map is taken from the raw line after the name, so an "=" later in it survives.
        // Example: "\"a=b\"=1;x;y;;0" gives the name a=b and the map "1;x;y;;0".
        m_fieldsMaps.Add(UnquoteMapField(name), WithFieldSeparators(line.mid(name.size() + 1)));
    }
}

// Only entries marked selected with at least two fields become items, each selected; unselected
// ones are dropped, so a file saved again holds only the selected entries.
QList<TItemMapItem> TTableItemMapDestColumnOptions::ReadTableMaps(const TMyIniFile &file,
                                                                  const QString &section) {
    QList<TItemMapItem> items;
    const QString maps = WithFieldSeparators(file.ReadString(section, TableMapsKey, QString()));
    for (const QString &entry : SplitOutsideQuotes(maps, EntrySeparator, true)) {
        const QStringList fields = SplitOutsideQuotes(entry, FieldSeparator);
        if (fields.size() >= 2 && TextToBool(fields.at(0)))
            items.append({true, UnquoteMapField(fields.at(1)), UnquoteMapField(fields.value(2))});
    }
    return items;
}

TFileKeys TTableItemMapDestColumnOptions::FileKeys() const {
    // All three keys are in use; none is an older one.
    return {{TableMapsKey, FieldsMapsKey, ForeignKeysKey}, {}};
}

bool TTableItemMapDestColumnOptions::SameAs(const TDataConvertModel &other) const {
    // Field maps and the foreign keys flag are compared; the items are compared by the owner.
    const auto *o = SameClassAs<TTableItemMapDestColumnOptions>(*this, other);
    return o && m_fieldsMaps.Text() == o->m_fieldsMaps.Text() && m_foreignKeysOn == o->m_foreignKeysOn;
}

// ---- TNToNItemMapOptions

TNToNItemMapOptions::TNToNItemMapOptions(const TConvertSessionObjectFactory &factory,
                                         const QString &sourceType, const QString &destType)
    : m_sourceColumns(factory.NewItemMapSourceColumnOptions(sourceType)),
      m_destColumns(factory.NewItemMapDestColumnOptions(destType)) {
    // Both column options work on m_items through these pointers, so what one reads or edits the
    // other sees.
    m_sourceColumns->SetItems(&m_items);
    m_destColumns->SetItems(&m_items);
}

TNToNItemMapOptions::~TNToNItemMapOptions() = default;

// Every run step of this class goes through here; destination column options of another class
// throw CastError.
TTableItemMapDestColumnOptions &TNToNItemMapOptions::TableDestColumns() const {
    auto *columns = dynamic_cast<TTableItemMapDestColumnOptions *>(m_destColumns.get());
    if (!columns)
        throw CastError(QStringLiteral("TItemMapDestColumnOptions"),
                        QStringLiteral("TTableItemMapDestColumnOptions"), m_destColumns->ClassName());
    return *columns;
}

int TNToNItemMapOptions::ItemCount() const {
    // Unselected items stay in m_items but take no part in a run.
    return int(std::count_if(m_items.cbegin(), m_items.cend(),
                             [](const TItemMapItem &item) { return item.Selected; }));
}

// Finds the place in m_items of the index-th selected item. Example: selected flags true, false,
// true and index 1 give 2; an index past the selected count throws.
int TNToNItemMapOptions::GetOriginIndex(int index) const {
    int selected = -1;
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i).Selected && ++selected == index)
            return i;
    }
    throw Exception(QStringLiteral("TNToNItemMapOptions.GetOriginIndex(") + QString::number(index) +
                    QLatin1Char(')'));
}

QString TNToNItemMapOptions::DestNameOf(const TItemMapItem &item) const {
    // An item without a destination (a session that chose its tables but mapped none) goes to the
    // table named after its source, as one to be created does; a table named "" exists nowhere.
    if (!item.IsToBeCreated() && !item.DestName.trimmed().isEmpty())
        return item.DestName;
    // A source set of another kind leaves the source name itself.
    const auto *sourceSet = dynamic_cast<const TNItemSourceSetOptions *>(SourceSet());
    return sourceSet ? sourceSet->ChoiceOptions().DefaultDestName(item.SourceName) : item.SourceName;
}

int TNToNItemMapOptions::SelectedAt(int index) const {
    // The run order counts only while it has one entry per selected item; otherwise, and for an
    // index beyond it, the index stands for itself. Example: run order 2, 0, 1 makes index 0 the
    // third selected item.
    return m_runOrder.size() == ItemCount() ? m_runOrder.value(index, index) : index;
}

TItemNames TNToNItemMapOptions::ItemNames(int index) const {
    const int selected = SelectedAt(index);
    // An index outside the selected items gives empty names rather than throwing, unlike
    // SelectItem.
    const int origin = selected >= 0 && selected < ItemCount() ? GetOriginIndex(selected) : -1;
    if (origin < 0)
        return {};
    const TItemMapItem &item = m_items.at(origin);
    return {item.SourceName, DestNameOf(item)};
}

// The steps go in order: source table, destination name, table made if missing, destination
// selected, load type, and last the columns, which read both the source's columns and the
// destination's structure just read.
void TNToNItemMapOptions::SelectItem(int index) {
    const int selected = SelectedAt(index);
    const TItemMapItem &item = m_items.at(GetOriginIndex(selected));
    const QString sourceName = item.SourceName;
    auto *sourceSet = dynamic_cast<TNItemSourceSetOptions *>(SourceSet());
    auto *destSet = dynamic_cast<TNItemDestSetOptions *>(DestSet());
    if (!sourceSet || !destSet)
        throw Exception(QStringLiteral("TNToNItemMapOptions.SelectItem: the sets hold no tables"));
    sourceSet->SelectItem(sourceSet->IndexOfItem(sourceName));
    // The name the destination set selects ("/" made "_"): the table is looked for, and made, by it.
    QString destName = TNItemDestSetOptions::TableNameOf(DestNameOf(item));
    TTableItemMapDestColumnOptions &columns = TableDestColumns();
    // A table that cannot be made fails its item here, with the statement and the database's message,
    // before anything tries to write to it.
    destName =
        columns.CreateDestTableIfMissing(sourceSet->ChosenSchema(), sourceName, destSet->Schema(), destName);
    destSet->SelectItem(destName);
    // Replace is emptying, then appending: the emptying was done before the first item.
    if (m_emptied.value(selected))
        destSet->TableDest().SetLoadType(TDestTableOptions::Append);
    columns.ApplyColumns(sourceName, sourceSet->SourceOptions(), destSet->TableDest());
}

void TNToNItemMapOptions::AfterConvertOne(int index) {
    // The same index mapping as SelectItem, so the item finished is the item just converted.
    TableDestColumns().FinishCreatedTable(m_items.at(GetOriginIndex(SelectedAt(index))).SourceName);
}

QList<TRunNote> TNToNItemMapOptions::BeforeConvertAll() {
    // The previous run's order, emptied flags and foreign keys are dropped before anything is
    // read.
    AfterConvertAll();
    auto *destSet = dynamic_cast<TNItemDestSetOptions *>(DestSet());
    TDBObjectFactory *factory = DestDBFactory();
    // Without a table destination set or a target factory no order is set, and items run in
    // selection order.
    if (!destSet || !factory)
        return {};
    TDBDictionary &dictionary = *factory->GetDictionary();
    const QString schema = destSet->Schema();
    QStringList names;
    QList<bool> exists;
    const int count = ItemCount();
    // StartRun fills names and exists, indexed by selected item, and gives the key dependencies
    // LoadOrder turns into an order and its cycles.
    const TLoadOrder order = LoadOrder(count, StartRun(dictionary, schema, names, exists));
    const auto namesOf = [&names](const QList<int> &items) {
        QStringList list;
        for (const int item : items)
            list.append(names.at(item));
        return list.join(QStringLiteral(", "));
    };
    // The first note lists the load order; each cycle adds a note flagged true.
    QList<TRunNote> notes{{QStringLiteral("Load order: ") + namesOf(order.Order)}};
    for (const QList<int> &cycle : order.Cycles) {
        notes.append({QStringLiteral("Foreign keys form a cycle: ") + namesOf(cycle) +
                          QStringLiteral("; these tables load in the session's order"),
                      true});
    }
    m_runOrder = order.Order;
    // Indexed by selected item; only a table emptied below is marked, and SelectItem switches it
    // to Append.
    m_emptied = QList<bool>(count, false);
    if (!destSet->ContainOptions().BatchOptions().EmptiesTables())
        return notes;

    // Emptied in reverse load order, a table goes only after the tables that reference it. A table
    // that cannot be emptied here is left to its own item, which then fails with the reason.
    TUniQuery query(factory->GetConnection());
    for (auto at = order.Order.crbegin(); at != order.Order.crend(); ++at) {
        // A table the run has yet to make has nothing to empty.
        if (!exists.at(*at))
            continue;
        try {
            EmptyTable(query, dictionary.GetQualifiedName(schema, names.at(*at)));
            m_emptied[*at] = true;
        } catch (const std::exception &e) {
            // Only logged: the item keeps its own load type and meets the failure itself.
            TLog::Global().Debug(QStringLiteral("TNToNItemMapOptions.BeforeConvertAll: ") +
                                 ExceptionMessage(e));
        }
    }
    return notes;
}

// Item i keeps place i in names and exists; an existing table takes the dictionary's spelling. The
// names and dependencies are kept for IndependentGroups.
QList<TLoadDependency> TNToNItemMapOptions::StartRun(TDBDictionary &dictionary, const QString &schema,
                                                     QStringList &names, QList<bool> &exists) {
    const QStringList existing = dictionary.GetTables(schema);
    // Tables the run is yet to make have no keys: only the tables there now take part.
    const int count = ItemCount();
    for (int i = 0; i < count; ++i) {
        const QString name = TNItemDestSetOptions::TableNameOf(DestNameOf(m_items.at(GetOriginIndex(i))));
        const auto found = std::find_if(existing.cbegin(), existing.cend(), [&](const QString &table) {
            return table.compare(name, Qt::CaseInsensitive) == 0;
        });
        exists.append(found != existing.cend());
        names.append(exists.last() ? *found : name);
    }
    QList<TLoadDependency> dependencies = KeyDependencies(dictionary, schema, names, exists);
    StartForeignKeys(names, exists, dependencies);
    m_runTables = names;
    m_runDependencies = dependencies;
    return dependencies;
}

// Groups places of the run order that must run together: an item joins the items it references or
// is referenced by, and items bound for the same table, compared without case. Example: order 2,
// 0, 1 and item 1 referencing item 0 put places 1 and 2 together, giving groups {0} and {1, 2}.
QList<QList<int>> TNToNItemMapOptions::IndependentGroups() const {
    const int count = int(m_runOrder.size());
    if (count == 0)
        return TItemMapOptions::IndependentGroups();
    // Joined, an item's group is the group of the earliest place it is joined with.
    QList<int> placeOf(count, 0);
    for (int place = 0; place < count; ++place)
        placeOf[m_runOrder.at(place)] = place;
    QList<int> root(count);
    std::iota(root.begin(), root.end(), 0);
    const auto find = [&root](int place) {
        while (root.at(place) != place)
            place = root[place] = root.at(root.at(place));
        return place;
    };
    const auto join = [&](int a, int b) {
        const int ra = find(a), rb = find(b);
        // The smaller root wins, so each group's root is its earliest place and groups come in
        // order of their first place.
        root[std::max(ra, rb)] = std::min(ra, rb);
    };
    for (const TLoadDependency &dependency : m_runDependencies)
        join(placeOf.at(dependency.Referenced), placeOf.at(dependency.Referencing));
    for (int a = 0; a < count; ++a)
        for (int b = a + 1; b < count; ++b)
            if (m_runTables.at(m_runOrder.at(a))
                    .compare(m_runTables.at(m_runOrder.at(b)), Qt::CaseInsensitive) == 0)
                join(a, b);
    QList<QList<int>> groups;
    QHash<int, int> groupOfRoot;
    for (int place = 0; place < count; ++place) {
        const int r = find(place);
        if (!groupOfRoot.contains(r)) {
            groupOfRoot.insert(r, int(groups.size()));
            groups.append(QList<int>());
        }
        groups[groupOfRoot.value(r)].append(place);
    }
    return groups;
}

// Writes "selected:emptied" for each place, joined by ","; example: places 0 and 1 of order 2, 0
// with item 2 emptied give "2:1,0:0". PrepareRunPart reads this text.
QString TNToNItemMapOptions::RunPart(const QList<int> &places) const {
    QStringList part;
    for (const int place : places) {
        const int selected = SelectedAt(place);
        part.append(QString::number(selected) + QLatin1Char(':') +
                    QLatin1Char(m_emptied.value(selected) ? '1' : '0'));
    }
    return part.join(QLatin1Char(','));
}

// Empties nothing: the flags record emptying already done, so those items load with Append. A bad
// number, an item out of range or repeated, a flag other than 0 or 1, or an empty part throws; the
// return is the part's item count.
int TNToNItemMapOptions::PrepareRunPart(const QString &part) {
    AfterConvertAll();
    const int count = ItemCount();
    QList<int> order;
    QList<bool> emptied(count, false);
    for (const QString &entry : part.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int selected = entry.section(QLatin1Char(':'), 0, 0).toInt(&ok);
        const QString flag = entry.section(QLatin1Char(':'), 1);
        if (!ok || selected < 0 || selected >= count || order.contains(selected) ||
            (flag != u"0" && flag != u"1"))
            throw Exception(QStringLiteral("No items of this session: ") + part);
        order.append(selected);
        emptied[selected] = flag == u"1";
    }
    if (order.isEmpty())
        throw Exception(QStringLiteral("No items of this session: ") + part);
    auto *destSet = dynamic_cast<TNItemDestSetOptions *>(DestSet());
    TDBObjectFactory *factory = DestDBFactory();
    if (destSet && factory) {
        QStringList names;
        QList<bool> exists;
        // The dependencies are not used for order here; the call sets the run's tables and starts
        // its foreign keys.
        StartRun(*factory->GetDictionary(), destSet->Schema(), names, exists);
    }
    const int partCount = int(order.size());
    // The other items keep places after the part's, so that the order stays one of every item.
    for (int selected = 0; selected < count; ++selected)
        if (!order.contains(selected))
            order.append(selected);
    m_runOrder = order;
    m_emptied = emptied;
    return partCount;
}

// With foreign keys off, or without a table source set or source factory, the keys start switched
// off with empty maps. Otherwise only tables yet to be made take keys, read from their source
// tables, with keys into another source schema dropped.
void TNToNItemMapOptions::StartForeignKeys(const QStringList &names, const QList<bool> &exists,
                                           QList<TLoadDependency> &dependencies) {
    TTableItemMapDestColumnOptions &columns = TableDestColumns();
    QHash<QString, QString> destNames;
    QHash<QString, QList<TForeignKey>> sourceKeys;
    const auto *sourceSet = dynamic_cast<const TNItemSourceSetOptions *>(SourceSet());
    TDBObjectFactory *source = SourceDBFactory();
    if (!columns.ForeignKeys() || !sourceSet || !source) {
        columns.RunForeignKeys().Start(false, destNames, sourceKeys);
        return;
    }
    // The keys of the tables the run creates come from their source tables.
    const QString sourceSchema = sourceSet->ChosenSchema();
    QList<int> created;
    for (int i = 0; i < names.size(); ++i) {
        if (exists.at(i))
            continue;
        const QString sourceName = m_items.at(GetOriginIndex(i)).SourceName;
        created.append(i);
        destNames.insert(sourceName, names.at(i));
        QList<TForeignKey> keys = source->GetDictionary()->GetForeignKeys(sourceSchema, sourceName);
        keys.removeIf([&](const TForeignKey &key) {
            return !sourceSchema.isEmpty() && !key.ReferencedSchema.isEmpty() &&
                   key.ReferencedSchema.compare(sourceSchema, Qt::CaseInsensitive) != 0;
        });
        sourceKeys.insert(sourceName, keys);
    }
    // A referenced table loads first: where a key goes into CREATE TABLE, the rows that reference
    // another table's rows can only arrive after them.
    for (const int i : created) {
        for (const TForeignKey &key : sourceKeys.value(m_items.at(GetOriginIndex(i)).SourceName)) {
            for (const int j : created) {
                // Matched by source name among created items only, and an item never depends on
                // itself here.
                if (j != i && m_items.at(GetOriginIndex(j))
                                      .SourceName.compare(key.ReferencedTable, Qt::CaseInsensitive) == 0)
                    dependencies.append({j, i});
            }
        }
    }
    columns.RunForeignKeys().Start(true, destNames, sourceKeys);
}

// Also the first step of BeforeConvertAll and PrepareRunPart, so each run starts from an empty
// state.
void TNToNItemMapOptions::AfterConvertAll() {
    m_runOrder.clear();
    m_emptied.clear();
    m_runTables.clear();
    m_runDependencies.clear();
    TableDestColumns().RunForeignKeys().Finish();
}

void TNToNItemMapOptions::SaveToFile(TMyIniFile &file, const QString &section) const {
    m_sourceColumns->SaveToFile(file, section);
    m_destColumns->SaveToFile(file, section);
}

void TNToNItemMapOptions::LoadFromFile(const TMyIniFile &file, const QString &section) {
    // Source columns first: a non-empty TableMaps then replaces the items they read.
    m_sourceColumns->LoadFromFile(file, section);
    m_destColumns->LoadFromFile(file, section);
}

TFileKeys TNToNItemMapOptions::FileKeys() const {
    TFileKeys keys = m_sourceColumns->FileKeys();
    keys += m_destColumns->FileKeys();
    return keys;
}

bool TNToNItemMapOptions::SameAs(const TDataConvertModel &other) const {
    const auto *o = SameClassAs<TNToNItemMapOptions>(*this, other);
    // The items are compared once here; the source columns hold nothing but their class, so they
    // are not compared.
    return o && m_items == o->m_items && m_destColumns->SameAs(*o->m_destColumns);
}

} // namespace tessaline
