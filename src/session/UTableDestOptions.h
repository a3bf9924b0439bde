#pragma once

#include "engine/USqlCreator.h"
#include "engine/USqlWriter.h"
#include "session/UDBSubOptions.h"
#include "session/UMissingTableCreator.h"

#include <memory>

namespace tessaline {

class TDBTableStruct;
class TDBWriter;
class TSourceOptions;

//! One destination table of the target database: its schema, name, load type and columns, its
//! structure read from the target dictionary, and the writer that takes the rows: the database
//! writer (the scripts' writer of a target written as scripts), or a SQL script file in its place
//! when "SaveToSqlFile" names one.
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
    //! Also forgets the table a run created under another name.
    void SetTableName(const QString &name);
    const QString &LoadType() const { return m_tableOptions.LoadType(); }
    void SetLoadType(const QString &loadType) { m_tableOptions.SetLoadType(loadType); }
    const QString &UpdateKey() const { return m_tableOptions.UpdateKey(); }
    void SetUpdateKey(const QString &key) { m_tableOptions.SetUpdateKey(key); }
    const QString &SaveToSqlFile() const { return m_tableOptions.SaveToSqlFile(); }
    void SetSaveToSqlFile(const QString &fileName) { m_tableOptions.SetSaveToSqlFile(fileName); }
    const QString &SqlToSqlEncoding() const { return m_tableOptions.SqlToSqlEncoding(); }
    void SetSqlToSqlEncoding(const QString &encoding) { m_tableOptions.SetSqlToSqlEncoding(encoding); }
    bool CreateDestTable() const { return m_tableOptions.CreateDestTable(); }
    void SetCreateDestTable(bool on) { m_tableOptions.SetCreateDestTable(on); }
    TDBTableStruct &DBTableStruct() const { return *m_tableStruct; }

    //! The table the rows go to: the table the last CreateTableIfMissing found or made (named after
    //! the source for "To Be Created", normalised for the target kind for a query), else TableName.
    QString TargetTableName() const;
    //! When the session asks for a new table and the target schema lacks it, creates it from the
    //! source: a table source's description, a query's result columns; indexes of a table made from
    //! a source table wait for FinishCreatedTable. Without destination columns of its own the
    //! destination then takes the table's columns at the source's selected positions (all of them
    //! without a selection), dates detected. Runs before the item prepares, while no statement of the
    //! source is open.
    void CreateTableIfMissing(TSourceOptions &source);
    //! The identity counters and index statements of a table CreateTableIfMissing made, once its rows
    //! are loaded.
    void FinishCreatedTable() { m_newTable.FinishCreatedTable(); }

    //! Reads the destination's structure from the target database; the table must exist.
    void ReadStruct();
    //! Every column of the destination structure, with "auto detect" where the column takes dates.
    void FillDefaultColumns();
    //! False for "Struct Only": the table is prepared and no rows are loaded.
    bool CanConvertData() const override;

    QString GetItemName() const override { return TargetTableName().trimmed(); }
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
    std::unique_ptr<TDBWriter> m_dbWriter;
    // Whether m_dbWriter writes scripts: a logon made after the options may have changed the side.
    bool m_scriptWriter = false;
    TSqlWriter m_sqlWriter;
    TSqlTableStruct m_sqlTableStruct;
    TMissingTableCreator m_newTable;
    // Empty until CreateTableIfMissing ran; the stored TableName stays as the session gives it.
    QString m_createdTableName;
};

} // namespace tessaline
