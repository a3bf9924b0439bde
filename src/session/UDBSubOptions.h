#pragma once

#include "engine/UConvertOptions.h"

#include <QString>
#include <QStringList>

namespace tessaline {

class TDBObjectFactory;

//! The source side's database objects (not owned), or nullptr while the program has none.
TDBObjectFactory *SourceDBFactory();
//! The target side's database objects (not owned), or nullptr while the program has none.
TDBObjectFactory *DestDBFactory();
//! The side's dictionary's default schema; empty without a connected side.
QString DefaultSchemaOf(TDBObjectFactory *factory);
//! The side's connection name as its logon shows it; empty without a side.
QString ConnectionNameOf(TDBObjectFactory *factory);
//! The side's database name; empty without a side.
QString DatabaseNameOf(TDBObjectFactory *factory);

//! The schema of a database source and whether its views are offered beside its tables, with the
//! names of the schema's tables (and views) read from the source dictionary.
class TSourceSchemaOptions : public TDataConvertModel {
public:
    //! Starts with the source dictionary's default schema.
    TSourceSchemaOptions();

    const QString &Schema() const { return m_schema; }
    void SetSchema(const QString &schema) { m_schema = schema; }
    bool ShowViews() const { return m_showViews; }
    void SetShowViews(bool on) { m_showViews = on; }
    //! The tables of the schema, then its views when ShowViews; as last refreshed.
    const QStringList &TableNames() const { return m_tableNames; }
    //! Reads the names again; nothing is read while the source is not connected.
    void RefreshTableNames();

    void SaveToFile(TMyIniFile &file, const QString &section) const override;
    void LoadFromFile(const TMyIniFile &file, const QString &section) override;
    TFileKeys FileKeys() const override;
    bool SameAs(const TDataConvertModel &other) const override;
    void AfterLoad() override { RefreshTableNames(); }

private:
    QString m_schema;
    bool m_showViews = false;
    QStringList m_tableNames;
};

//! The source table's name, with a copy of the schema and the views choice it was picked under.
class TSourceTableOptions : public TDataConvertModel {
public:
    //! The key of the table's name.
    static const QString TableKey;

    const QString &TableName() const { return m_tableName; }
    void SetTableName(const QString &name) { m_tableName = name; }
    const QString &Schema() const { return m_schema; }
    void SetSchema(const QString &schema) { m_schema = schema; }
    bool ShowViews() const { return m_showViews; }
    void SetShowViews(bool on) { m_showViews = on; }

    void SaveToFile(TMyIniFile &file, const QString &section) const override;
    void LoadFromFile(const TMyIniFile &file, const QString &section) override;
    TFileKeys FileKeys() const override;
    bool SameAs(const TDataConvertModel &other) const override;

private:
    QString m_tableName;
    QString m_schema;
    bool m_showViews = false;
};

//! The text of a source query. A file line holds no line break, so every CR LF of the text is
//! stored as "{<br>}".
class TSourceQueryOptions : public TDataConvertModel {
public:
    static const QString LineBreakMark;

    const QString &Sql() const { return m_sql; }
    void SetSql(const QString &sql) { m_sql = sql; }

    void SaveToFile(TMyIniFile &file, const QString &section) const override;
    //! The query must be there.
    void LoadFromFile(const TMyIniFile &file, const QString &section) override;
    TFileKeys FileKeys() const override;
    //! The trimmed texts are equal.
    bool SameAs(const TDataConvertModel &other) const override;

private:
    QString m_sql;
};

//! The schema of a database destination.
class TDestSchemaOptions : public TDataConvertModel {
public:
    //! Starts with the target dictionary's default schema.
    TDestSchemaOptions();

    const QString &Schema() const { return m_schema; }
    void SetSchema(const QString &schema) { m_schema = schema; }

    void SaveToFile(TMyIniFile &file, const QString &section) const override;
    void LoadFromFile(const TMyIniFile &file, const QString &section) override;
    TFileKeys FileKeys() const override;
    bool SameAs(const TDataConvertModel &other) const override;

private:
    QString m_schema;
};

//! The destination table with its load type and update key, and the SQL file that takes the rows in
//! place of the table when one is named.
class TDestTableOptions : public TDataConvertModel {
public:
    static const QString Append;
    static const QString Replace;
    static const QString Update;
    static const QString Upsert;
    //! Creates or prepares the table only; no rows are loaded and the choice is not stored.
    static const QString StructOnly;
    //! The table name that asks for a new table named after the source (any case).
    static const QString ToBeCreated;

    static bool IsToBeCreated(const QString &tableName) {
        return tableName.compare(ToBeCreated, Qt::CaseInsensitive) == 0;
    }

    //! The number a load type is stored as; -1 for one that is not stored ("Struct Only").
    static int LoadTypeNumber(const QString &loadType);
    //! The load type of a stored number; empty for a number that names none.
    static QString LoadTypeOfNumber(int number);
    //! The load type the key gives: one of the load types in any letter case, or a number that
    //! ofNumber turns into one; empty when the key is missing or empty. Anything else throws.
    static QString ReadLoadType(const TMyIniFile &file, const QString &section, QString (*ofNumber)(int));
    //! The key that stores the load type.
    static const QString LoadTypeKey;

    const QString &TableName() const { return m_tableName; }
    void SetTableName(const QString &name) { m_tableName = name; }
    const QString &Schema() const { return m_schema; }
    void SetSchema(const QString &schema) { m_schema = schema; }
    const QString &LoadType() const { return m_loadType; }
    void SetLoadType(const QString &loadType) { m_loadType = loadType; }
    const QString &UpdateKey() const { return m_updateKey; }
    void SetUpdateKey(const QString &key) { m_updateKey = key; }
    const QString &SaveToSqlFile() const { return m_sqlFile; }
    void SetSaveToSqlFile(const QString &fileName) { m_sqlFile = fileName; }
    const QString &SqlToSqlEncoding() const { return m_sqlEncoding; }
    void SetSqlToSqlEncoding(const QString &encoding) { m_sqlEncoding = encoding; }
    //! The table is created before the rows are loaded when the target schema lacks it
    //! ("CreateDestTable", written only when set).
    bool CreateDestTable() const { return m_createDestTable; }
    void SetCreateDestTable(bool on) { m_createDestTable = on; }
    //! A new table is asked for: CreateDestTable, or the name "To Be Created".
    bool CreatesTable() const { return m_createDestTable || IsToBeCreated(m_tableName); }

    void SaveToFile(TMyIniFile &file, const QString &section) const override;
    //! The table ("DestTable", else the legacy "Table") must be named.
    void LoadFromFile(const TMyIniFile &file, const QString &section) override;
    TFileKeys FileKeys() const override;
    bool SameAs(const TDataConvertModel &other) const override;

private:
    bool m_createDestTable = false;
    QString m_tableName;
    QString m_schema;
    QString m_loadType;
    QString m_updateKey;
    QString m_sqlFile;
    QString m_sqlEncoding;
};

//! What a database item option tells the outputs about its item: its name for batch lists (empty
//! when it has none) and the short description the summary shows ("DB: ..., Table: ...").
class TNamedItem {
public:
    virtual ~TNamedItem() = default;
    virtual QString GetItemName() const = 0;
    virtual QString GetItemDescription() const = 0;
};

//! "DB: " + connection + ", Table: " + schema + "." + table, the schema and dot left out when blank.
QString DBTableDescription(const QString &connectionName, const QString &schema, const QString &table);

//! The value of the key, or of the older key when the first is empty.
QString ReadStringOrLegacy(const TMyIniFile &file, const QString &section, const QString &key,
                           const QString &legacyKey);

//! The other object as the same class as self; nullptr when it is of another class.
template <class T> const T *SameClassAs(const TDataConvertModel &self, const TDataConvertModel &other) {
    if (typeid(self) != typeid(other))
        return nullptr;
    return dynamic_cast<const T *>(&other);
}

} // namespace tessaline
