#pragma once

#include "engine/USqlCreator.h"
#include "engine/USqlWriter.h"
#include "session/UDBSubOptions.h"

#include <memory>

namespace tessaline {

class TDBTableStruct;
class TUniDBWriter;

//! One destination table of the target database: its schema, name, load type and columns, its
//! structure read from the target dictionary, and the writer that takes the rows: the database
//! writer, or a SQL script file in its place when "SaveToSqlFile" names one.
class TTableDestOptions : public TDestOptions, public TNamedItem {
public:
    //! The date format that asks for detection from the source's sample rows.
    static const QString AutoDetect;

    TTableDestOptions();
    ~TTableDestOptions() override;

    const TDestSchemaOptions &SchemaOptions() const { return m_schemaOptions; }
    const TDestTableOptions &TableOptions() const { return m_tableOptions; }
    const QString &Schema() const { return m_schemaOptions.Schema(); }
    //! Also the schema the table options carry.
    void SetSchema(const QString &schema);
    const QString &TableName() const { return m_tableOptions.TableName(); }
    void SetTableName(const QString &name) { m_tableOptions.SetTableName(name); }
    const QString &LoadType() const { return m_tableOptions.LoadType(); }
    void SetLoadType(const QString &loadType) { m_tableOptions.SetLoadType(loadType); }
    const QString &UpdateKey() const { return m_tableOptions.UpdateKey(); }
    void SetUpdateKey(const QString &key) { m_tableOptions.SetUpdateKey(key); }
    const QString &SaveToSqlFile() const { return m_tableOptions.SaveToSqlFile(); }
    void SetSaveToSqlFile(const QString &fileName) { m_tableOptions.SetSaveToSqlFile(fileName); }
    const QString &SqlToSqlEncoding() const { return m_tableOptions.SqlToSqlEncoding(); }
    void SetSqlToSqlEncoding(const QString &encoding) { m_tableOptions.SetSqlToSqlEncoding(encoding); }
    TDBTableStruct &DBTableStruct() const { return *m_tableStruct; }

    //! Reads the destination's structure from the target database; the table must exist.
    void ReadStruct();
    //! Every column of the destination structure, with "auto detect" where the column takes dates.
    void FillDefaultColumns();
    //! False for "Struct Only": the table is prepared and no rows are loaded.
    bool CanConvertData() const override;

    QString GetItemName() const override { return TableName().trimmed(); }
    //! "DB: " + the target connection + ", Table: " + schema + "." + table.
    QString GetItemDescription() const override;

    void SaveToFile(TMyIniFile &file, const QString &section) const override;
    //! Throws "TTableDestOptions.LoadFromFile, Parse Fields Error." for a column entry of fewer than
    //! three parts.
    void LoadFromFile(const TMyIniFile &file, const QString &section) override;
    TFileKeys FileKeys() const override;
    bool SameAs(const TDataConvertModel &other) const override;
    //! The base text, the item description, then the structure's field types and database types.
    QString GetDescription() const override;

protected:
    void PrepareDest() override;
    TDataWriter *CreateDataWriter() override;

private:
    TDestSchemaOptions m_schemaOptions;
    TDestTableOptions m_tableOptions;
    std::unique_ptr<TDBTableStruct> m_tableStruct;
    std::unique_ptr<TUniDBWriter> m_dbWriter;
    TSqlWriter m_sqlWriter;
    TSqlTableStruct m_sqlTableStruct;
};

} // namespace tessaline
