#pragma once

#include "base/UNameValueList.h"
#include "session/UItemMapOptions.h"
#include "session/UMissingTableCreator.h"
#include "session/URunForeignKeys.h"

#include <memory>

#include <QList>
#include <QString>

namespace tessaline {

class TConvertSessionObjectFactory;
struct TLoadDependency;
class TSourceOptions;
class TTableDestOptions;

//! One source table paired with its destination table.
struct TItemMapItem {
    //! The destination name that asks for a new table named after the source table (any case).
    static const QString ToBeCreated;

    bool Selected = false;
    QString SourceName;
    QString DestName;

    bool IsToBeCreated() const;
    bool operator==(const TItemMapItem &other) const = default;
};

//! One column of a table's fields map.
struct TFieldMapEntry {
    bool Included = false;
    QString SourceName;
    QString DestName;
    QString DateFormat;
    bool Flag = false;
};

//! A table's fields map as one text: an entry per source column in source order joined by "|",
//! each of included (-1/0), source column, destination column, date format and a flag, joined by ";".
class TFieldsMapStringTranslator {
public:
    static QString Format(const QList<TFieldMapEntry> &entries);
    //! Entries of fewer than two fields are skipped.
    static QList<TFieldMapEntry> Parse(const QString &text);
};

//! Column options of a many-to-many item map; they see the map's item list (not owned).
class TItemMapColumnOptions : public TDataConvertModel {
public:
    void SetItems(QList<TItemMapItem> *items) { m_items = items; }

protected:
    QList<TItemMapItem> &Items() const { return *m_items; }

private:
    QList<TItemMapItem> *m_items = nullptr;
};

//! The source half of a many-to-many item map's column options: rebuilds the item list from the
//! chosen source tables.
class TItemMapSourceColumnOptions : public TItemMapColumnOptions {};

//! The destination half of a many-to-many item map's column options.
class TItemMapDestColumnOptions : public TItemMapColumnOptions {};

//! Source tables of a many-to-many session: stores nothing; loading makes one selected item
//! without destination per chosen table.
class TTableItemMapSourceColumnOptions : public TItemMapSourceColumnOptions {
public:
    void SaveToFile(TMyIniFile &, const QString &) const override {}
    void LoadFromFile(const TMyIniFile &file, const QString &section) override;
    TFileKeys FileKeys() const override;
    bool SameAs(const TDataConvertModel &other) const override;
};

//! Destination tables of a many-to-many session: the pairs ("TableMaps"), the fields map of every
//! source table ("FieldsMaps"), whether created tables get the foreign keys between them
//! ("ForeignKeys"), and the creation of destination tables that do not exist yet, whose index,
//! identity counter and foreign key statements wait until the table's rows are loaded.
class TTableItemMapDestColumnOptions : public TItemMapDestColumnOptions {
public:
    //! The key of the pairs.
    static const QString TableMapsKey;
    //! The selected items of the file's "TableMaps" (older files' "#" read as ";").
    static QList<TItemMapItem> ReadTableMaps(const TMyIniFile &file, const QString &section);
    //! The key of the foreign keys switch.
    static const QString ForeignKeysKey;

    TTableItemMapDestColumnOptions();
    ~TTableItemMapDestColumnOptions() override;

    //! Source table name=fields map text.
    const TNameValueList &FieldsMaps() const { return m_fieldsMaps; }
    void SetFieldsMap(const QString &sourceTable, const QString &fieldsMap);
    //! The current item's destination table was created for it.
    bool Created() const { return m_tables.Created(); }
    //! Whether tables the run creates get the foreign keys between them (config.ini [TableCreate]
    //! "ForeignKeys" when the session does not say).
    bool ForeignKeys() const { return m_foreignKeysOn; }
    void SetForeignKeys(bool on) { m_foreignKeysOn = on; }
    //! The run's foreign keys among the tables it creates.
    TRunForeignKeys &RunForeignKeys() { return m_foreignKeys; }

    //! Creates the destination table in the schema when it is not there yet, from the source table;
    //! returns the destination table's name as the target database spells it.
    QString CreateDestTableIfMissing(const QString &sourceSchema, const QString &sourceTable,
                                     const QString &destSchema, const QString &destTable);
    //! Pairs the columns of source and destination for the item of the source table.
    void ApplyColumns(const QString &sourceTable, TSourceOptions &source, TTableDestOptions &dest);
    //! Runs the statements held back for the table created for the current item (of the source
    //! table), once its rows are loaded: the identity counters move past the loaded keys, the indexes
    //! are built, then the foreign keys whose tables are both loaded. Throws Exception with every
    //! statement that failed.
    void FinishCreatedTable(const QString &sourceTable);

    void SaveToFile(TMyIniFile &file, const QString &section) const override;
    void LoadFromFile(const TMyIniFile &file, const QString &section) override;
    TFileKeys FileKeys() const override;
    bool SameAs(const TDataConvertModel &other) const override;

private:
    TNameValueList m_fieldsMaps{TNameCase::Insensitive};
    TMissingTableCreator m_tables;
    bool m_foreignKeysOn = true;
    TRunForeignKeys m_foreignKeys;
};

//! Many source tables into as many destination tables: the list of pairs, of which the selected
//! ones are the session's items, with the column options that store and apply them. A run loads
//! the tables that exist already in the order of their foreign keys, a referenced table before the
//! tables that reference it; with Replace it empties them all first, the referencing ones before
//! those they reference.
class TNToNItemMapOptions : public TItemMapOptions {
public:
    TNToNItemMapOptions(const TConvertSessionObjectFactory &factory, const QString &sourceType,
                        const QString &destType);
    ~TNToNItemMapOptions() override;

    QList<TItemMapItem> &Items() { return m_items; }
    const QList<TItemMapItem> &Items() const { return m_items; }
    TItemMapSourceColumnOptions &SourceColumnOptions() const { return *m_sourceColumns; }
    TItemMapDestColumnOptions &DestColumnOptions() const { return *m_destColumns; }

    //! The selected items.
    int ItemCount() const override;
    //! Position in Items of the index-th selected item; throws "TNToNItemMapOptions.GetOriginIndex("
    //! + index + ")" when there is none.
    int GetOriginIndex(int index) const;
    //! Item index of the run's order.
    void SelectItem(int index) override;
    //! "source -> destination" of item index of the run's order.
    TItemNames ItemNames(int index) const override;
    //! The table the item loads: its destination, or for one to be created (or none) the name the
    //! source set gives its table.
    QString DestNameOf(const TItemMapItem &item) const;
    void AfterConvertOne(int index) override;
    //! Reads the foreign keys among the destination tables that exist, chooses the run's order,
    //! and with Replace empties those tables in the reverse of that order. Notes the order ("Load
    //! order: a, b, c") and warns of each cycle of keys, whose tables run in the session's order.
    QList<TRunNote> BeforeConvertAll() override;
    //! Back to the session's order.
    void AfterConvertAll() override;
    //! Items joined by a foreign key, among the tables there or those the run creates, or loading
    //! one table, are in one group.
    QList<QList<int>> IndependentGroups() const override;
    //! "selected item:emptied" of each place, separated by ",".
    QString RunPart(const QList<int> &places) const override;
    int PrepareRunPart(const QString &part) override;

    void SaveToFile(TMyIniFile &file, const QString &section) const override;
    void LoadFromFile(const TMyIniFile &file, const QString &section) override;
    TFileKeys FileKeys() const override;
    bool SameAs(const TDataConvertModel &other) const override;

private:
    TTableItemMapDestColumnOptions &TableDestColumns() const;
    //! The selected item at place index of the run's order.
    int SelectedAt(int index) const;
    //! Starts the run's foreign keys among the tables it creates (names and exists by selected
    //! item), and adds to the dependencies of the load order those between such tables.
    void StartForeignKeys(const QStringList &names, const QList<bool> &exists,
                          QList<TLoadDependency> &dependencies);
    //! The destination tables by selected item, the foreign keys among them, and the run's foreign
    //! keys started: what BeforeConvertAll and PrepareRunPart both begin with.
    QList<TLoadDependency> StartRun(TDBDictionary &dictionary, const QString &schema, QStringList &names,
                                    QList<bool> &exists);

    QList<TItemMapItem> m_items;
    //! Selected item of each place of the run's order; empty outside a run.
    QList<int> m_runOrder;
    //! Selected items whose table the run emptied before the first item.
    QList<bool> m_emptied;
    //! The run's destination tables by selected item, and the load dependencies among them.
    QStringList m_runTables;
    QList<TLoadDependency> m_runDependencies;
    std::unique_ptr<TItemMapSourceColumnOptions> m_sourceColumns;
    std::unique_ptr<TItemMapDestColumnOptions> m_destColumns;
};

} // namespace tessaline
