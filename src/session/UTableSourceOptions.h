#pragma once

#include "session/UDBSubOptions.h"

#include <memory>

namespace tessaline {

class TDBHelper;
class TDBTableStruct;
class TUniDBReader;

//! One source table of the source database: its schema and name, its structure read from the
//! source dictionary and the reader that samples and reads its rows.
class TTableSourceOptions : public TSourceOptions, public TNamedItem {
public:
    TTableSourceOptions();
    ~TTableSourceOptions() override;

    TSourceSchemaOptions &SchemaOptions() { return m_schemaOptions; }
    const TSourceSchemaOptions &SchemaOptions() const { return m_schemaOptions; }
    const TSourceTableOptions &TableOptions() const { return m_tableOptions; }
    const QString &Schema() const { return m_schemaOptions.Schema(); }
    //! Also the schema the table options carry.
    void SetSchema(const QString &schema);
    void SetShowViews(bool on);
    const QString &TableName() const { return m_tableOptions.TableName(); }
    //! Also the name proposed for a new destination table.
    void SetTableName(const QString &name);
    //! The selected names came from the old "UnloadFields" key.
    bool LegacyFields() const { return m_legacyFields; }
    TDBTableStruct &DBTableStruct() const { return *m_dbTableStruct; }

    //! Points the reader at the table, so that the sample can be read.
    void PrepareReader();
    //! "select * from " + the quoted qualified table name.
    QString GetSampleSql() const;
    //! "select " + the selected columns, each quoted, joined by "," + " from " + the qualified name.
    QString GetConvertSql() const;
    //! The columns are chosen by the statement, so the reader serves them as they are.
    TDataReader *DataReader() override;
    //! The quoted trimmed table, behind the quoted trimmed schema and "." when there is a schema.
    QString GetQualifiedName() const;

    QString GetItemName() const override { return TableName().trimmed(); }
    QString GetItemDescription() const override { return GetSourceDescription(); }

    void SaveToFile(TMyIniFile &file, const QString &section) const override;
    //! The table must be named when it is the session's only source.
    void LoadFromFile(const TMyIniFile &file, const QString &section) override;
    TFileKeys FileKeys() const override;
    bool SameAs(const TDataConvertModel &other) const override;
    void AfterLoad() override;
    //! The base text, then the structure's field types and database types.
    QString GetDescription() const override;

protected:
    void PrepareSource() override;
    void BeforeOpenReader() override;
    QString GetSourceDescription() const override;

private:
    const TDBHelper &Helper() const;
    TUniDBReader &Reader();

    TSourceSchemaOptions m_schemaOptions;
    TSourceTableOptions m_tableOptions;
    mutable std::unique_ptr<TDBHelper> m_helper;
    TDBTableStruct *m_dbTableStruct = nullptr; // the base's table structure
    TUniDBReader *m_reader = nullptr;          // the base's data reader
    bool m_legacyFields = false;
};

//! Lines of a structure's columns for the descriptions in the log: a label line, then name=field
//! type per column; then a second label and name=database type per column.
QString StructDescription(const TTableStruct &tableStruct, const QString &typesLabel,
                          const QString &dbTypesLabel);

} // namespace tessaline
