#pragma once

#include "session/UDBSubOptions.h"
#include "session/USetOptions.h"

#include <memory>

namespace tessaline {

class TTableDestOptions;
class TTableSourceOptions;

//! A name for the map texts of a session file ("TableMaps", "FieldsMaps"): in double quotes, inner
//! quotes doubled, when it holds one of their separators ("|", ";", "#", ",", "="), a double quote or
//! a blank at either end; otherwise as it is, as older files hold every name.
QString QuoteMapField(const QString &name);
//! The parts of a map text between the separators that stand outside double quotes, as written.
QStringList SplitOutsideQuotes(const QString &text, QChar separator, bool skipEmpty = false);
//! A part of a map text as QuoteMapField gave it: a quoted one without its quotes.
QString UnquoteMapField(const QString &part);

//! The chosen source table names, in order.
class TSourceItemsOptions : public TDataConvertModel {
public:
    const QStringList &Items() const { return m_items; }
    void SetItems(const QStringList &items) { m_items = items; }

    void SaveToFile(TMyIniFile &file, const QString &section) const override;
    //! The key of the chosen names.
    static const QString ItemsKey;
    //! The older key of the chosen names.
    static const QString LegacyTablesKey;

    //! "SelectedItems", else the older "Tables", "Collections", or the selected tables of "TableMaps";
    //! a set without any table cannot run, so one of them must name some.
    void LoadFromFile(const TMyIniFile &file, const QString &section) override;
    TFileKeys FileKeys() const override;
    bool SameAs(const TDataConvertModel &other) const override;

private:
    QStringList m_items;
};

//! Several tables chosen from one schema of the source database.
class TSchemaChoiceOptions : public TSourceSetChoiceOptions {
public:
    TSourceSchemaOptions &SchemaOptions() { return m_schemaOptions; }
    const TSourceSchemaOptions &SchemaOptions() const { return m_schemaOptions; }
    TSourceItemsOptions &ItemsOptions() { return m_itemsOptions; }
    QStringList ItemNames() const override { return m_itemsOptions.Items(); }

    void SaveToFile(TMyIniFile &file, const QString &section) const override;
    void LoadFromFile(const TMyIniFile &file, const QString &section) override;
    TFileKeys FileKeys() const override;
    bool SameAs(const TDataConvertModel &other) const override;
    void AfterLoad() override { m_schemaOptions.AfterLoad(); }

private:
    TSourceSchemaOptions m_schemaOptions;
    TSourceItemsOptions m_itemsOptions;
};

//! A source side of several tables: the choice of tables and one current table source that
//! SelectItem points at each chosen table in turn.
class TNItemSourceSetOptions : public TSourceSetOptions {
public:
    static const QString SetTypeNTo1;
    static const QString SetTypeNToN;

    TNItemSourceSetOptions(const TConvertSessionObjectFactory &factory, const QString &itemType,
                           const QString &setType);
    ~TNItemSourceSetOptions() override;

    const QString &SetType() const { return m_setType; }
    TSourceSetChoiceOptions &ChoiceOptions() const { return *m_choiceOptions; }
    TTableSourceOptions &TableSource() const;
    //! The schema of the chosen tables; empty when the choice has none.
    QString ChosenSchema() const;

    //! The current table becomes the index-th chosen one, and its sample is read.
    void SelectItem(int index) override;
    int ItemCount() const override;
    //! Position among the chosen names without regard to case, -1 when absent.
    int IndexOfItem(const QString &name) const;
    //! The chosen schema, or the source database's name without one.
    QString Describe() const override;
    void AfterConvertAll(const QStringList &succeededItems) override;

    void SaveToFile(TMyIniFile &file, const QString &section) const override;
    void LoadFromFile(const TMyIniFile &file, const QString &section) override;
    TFileKeys FileKeys() const override;
    bool SameAs(const TDataConvertModel &other) const override;
    void AfterLoad() override;

private:
    QString m_setType;
    std::unique_ptr<TSourceSetChoiceOptions> m_choiceOptions;
};

//! One load type for every table of a many-table destination, stored as its text.
class TDestBatchDBOptions : public TDataConvertModel {
public:
    const QString &LoadType() const { return m_loadType; }
    void SetLoadType(const QString &loadType) { m_loadType = loadType; }
    //! The load type empties every table before loading it: Replace, in any case, and no load type
    //! at all, since a table structure loads with Replace unless told otherwise.
    bool EmptiesTables() const;

    void SaveToFile(TMyIniFile &file, const QString &section) const override;
    //! The load type of an older file's number: "0" is Replace, "1" Append; none for another.
    static QString LoadTypeOfNumber(int number);
    //! A load type in any letter case; older files hold "0" for Replace and "1" for Append.
    void LoadFromFile(const TMyIniFile &file, const QString &section) override;
    TFileKeys FileKeys() const override;
    bool SameAs(const TDataConvertModel &other) const override;

private:
    QString m_loadType;
};

//! The destination schema of a many-table destination with its load type and the tables that
//! exist there.
class TSchemaContainOptions : public TDestSetContainOptions {
public:
    TSchemaContainOptions();

    TDestSchemaOptions &SchemaOptions() { return m_schemaOptions; }
    const TDestSchemaOptions &SchemaOptions() const { return m_schemaOptions; }
    TDestBatchDBOptions &BatchOptions() { return m_batchOptions; }
    const TDestBatchDBOptions &BatchOptions() const { return m_batchOptions; }
    //! The tables of the schema as last read from the target dictionary.
    const QStringList &TableNames() const { return m_tableNames; }
    //! Reads the names again; nothing is read while the target is not connected.
    void RefreshTableNames();

    void SaveToFile(TMyIniFile &file, const QString &section) const override;
    void LoadFromFile(const TMyIniFile &file, const QString &section) override;
    TFileKeys FileKeys() const override;
    bool SameAs(const TDataConvertModel &other) const override;
    void AfterLoad() override { RefreshTableNames(); }

private:
    TDestSchemaOptions m_schemaOptions;
    TDestBatchDBOptions m_batchOptions;
    QStringList m_tableNames;
};

//! A destination side of several tables in one schema: only the schema and the load type are
//! stored; the current table destination is pointed at each table in turn.
class TNItemDestSetOptions : public TDestSetOptions {
public:
    TNItemDestSetOptions(const TConvertSessionObjectFactory &factory, const QString &itemType);
    ~TNItemDestSetOptions() override;

    TSchemaContainOptions &ContainOptions() const;
    TTableDestOptions &TableDest() const;
    QString Schema() const;

    //! "\" and "/" in the name become "_"; the current destination takes the schema, the name and
    //! the load type, loses its columns and reads its structure.
    void SelectItem(const QString &name) override;
    //! The table name SelectItem uses for a destination name.
    static QString TableNameOf(const QString &name);
    //! The destination schema, or the target database's name without one.
    QString Describe() const override;

    void SaveToFile(TMyIniFile &file, const QString &section) const override;
    void LoadFromFile(const TMyIniFile &file, const QString &section) override;
    TFileKeys FileKeys() const override;
    bool SameAs(const TDataConvertModel &other) const override;
    void AfterLoad() override;

private:
    std::unique_ptr<TDestSetContainOptions> m_containOptions;
};

} // namespace tessaline
