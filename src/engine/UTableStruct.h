#pragma once

#include "base/UNameValueList.h"
#include "db/access/UFieldTypes.h"
#include "engine/UDateFormatParser.h"

#include <memory>

#include <QHash>
#include <QString>
#include <QStringList>

namespace tessaline {

class TDBObjectFactory;

//! The columns of one side of a conversion item: names in load order, field and database types,
//! date layouts, NULL texts, numeric columns found by sampling, and for a destination its table,
//! load type and update key. Owned by the side's options; used on one thread.
class TTableStruct {
public:
    //! The layout that asks for detection from sample rows.
    static const QString AutoDetect;

    TTableStruct();
    TTableStruct(const TTableStruct &) = delete;
    TTableStruct &operator=(const TTableStruct &) = delete;
    virtual ~TTableStruct();

    //! Empties every list, schema, table and update key; the load type goes back to "Replace".
    void Clear();

    const QString &DBType() const { return m_dbType; }
    //! A different kind replaces the date parser by the kind's own (a plain one for no kind).
    void SetDBType(const QString &kind);
    TDateFormatParser &DateParser() const { return *m_dateParser; }

    TNameValueList &DateFormats() { return m_dateFormats; }
    const TNameValueList &DateFormats() const { return m_dateFormats; }
    TNameValueList &NullTexts() { return m_nullTexts; }
    const TNameValueList &NullTexts() const { return m_nullTexts; }
    QStringList &NumericColumns() { return m_numericColumns; }
    const QStringList &NumericColumns() const { return m_numericColumns; }
    QStringList &AllFieldNames() { return m_allFieldNames; }
    const QStringList &AllFieldNames() const { return m_allFieldNames; }
    TNameValueList &FieldDBTypes() { return m_fieldDBTypes; }
    const TNameValueList &FieldDBTypes() const { return m_fieldDBTypes; }
    const QStringList &FieldNames() const { return m_fieldNames; }
    void SetFieldNames(const QStringList &names) { m_fieldNames = names; }

    //! Field types by column name, without regard to case; ftUnknown for a name without one.
    TFieldType FieldType(const QString &name) const;
    void SetFieldType(const QString &name, TFieldType type);
    void ClearFieldTypes() { m_fieldTypes.clear(); }
    int FieldTypeCount() const { return int(m_fieldTypes.size()); }

    const QString &SchemaName() const { return m_schemaName; }
    void SetSchemaName(const QString &name) { m_schemaName = name; }
    const QString &TableName() const { return m_tableName; }
    void SetTableName(const QString &name) { m_tableName = name; }
    const QString &LoadType() const { return m_loadType; }
    void SetLoadType(const QString &loadType) { m_loadType = loadType; }
    const QString &UpdateKey() const { return m_updateKey; }
    void SetUpdateKey(const QString &key) { m_updateKey = key; }

    //! name=type name ("ftString") for every column of FieldNames.
    QStringList GetFieldTypeNames() const;
    bool IsDateField(const QString &name) const;
    //! Some column's date layout is "auto detect".
    bool NeedReadSourceSample() const;

    // Sample rows hold value texts in source column order; the mapped columns of source and
    // destination are in the same order, so a destination column's position is its source column.

    //! Every "auto detect" layout becomes the layout detected from the samples.
    void ReadSourceSample(const TSampleRows &rows);
    //! For file destinations: date layouts and numeric columns from the samples.
    void ReadSourceSampleForToFile(const TSampleRows &rows);
    //! For file sources: a field type for every column from the samples.
    void ReadSourceSampleForFieldTypes(const TSampleRows &rows);

private:
    //! Throws when the column is not present in the first sample row.
    void CheckSampleColumn(const char *operation, const QString &name, int index,
                           const TSampleRows &rows) const;
    //! The database form of the layout detected in the column, or empty when none fits a file.
    QString DetectFileDateFormat(const TSampleRows &rows, int column);

    QString m_dbType;
    std::unique_ptr<TDateFormatParser> m_dateParser;
    TNameValueList m_dateFormats{TNameCase::Insensitive};
    TNameValueList m_nullTexts;
    QStringList m_numericColumns;
    QStringList m_allFieldNames;
    TNameValueList m_fieldDBTypes;
    // Keys in lower case: names compare without regard to case.
    QHash<QString, TFieldType> m_fieldTypes;
    QStringList m_fieldNames;
    QString m_schemaName;
    QString m_tableName;
    QString m_loadType;
    QString m_updateKey;
};

//! A table structure that fills itself from a table or a query of its side's connection.
class TDBTableStruct : public TTableStruct {
public:
    TDBObjectFactory *Factory() const { return m_factory; }
    //! Stores the factory (not owned) and takes its kind.
    void SetFactory(TDBObjectFactory *factory);
    //! Database types, names and field types of SchemaName.TableName: from the dictionary where it
    //! knows the field types, else from a select of no rows.
    void FillStruct();
    //! Names and field types of the query's result columns; errors of the query propagate.
    void FillFromQuery(const QString &sql);

private:
    //! The columns in order with their field types, as the whole and the chosen column list.
    void SetColumns(const QStringList &names, const QList<TFieldType> &types);

    TDBObjectFactory *m_factory = nullptr;
};

//! Proposes a date layout for a destination column from the source's sample rows.
class TDateFormatMatcher {
public:
    virtual ~TDateFormatMatcher() = default;
    virtual TDateFormatParser *GetParser() const { return nullptr; }
    virtual QString MatchFromSamples(const TSampleRows &rows, int column) const;
    virtual bool IsEnabled() const { return false; }
    virtual bool IsDateColumn(const QString &name) const;

    //! Empty when disabled, for a column that holds no dates, or without a parser.
    QString GetSuggestedFormat(const QString &name, int column, const TSampleRows &rows) const;
    QStringList GetFormatChoices() const;
};

//! The matcher of a database destination: its structure's parser and field types.
class TTableDateFormatMatcher : public TDateFormatMatcher {
public:
    explicit TTableDateFormatMatcher(const TDBTableStruct &tableStruct) : m_tableStruct(tableStruct) {}
    TDateFormatParser *GetParser() const override { return &m_tableStruct.DateParser(); }
    bool IsEnabled() const override { return true; }
    bool IsDateColumn(const QString &name) const override { return m_tableStruct.IsDateField(name); }

private:
    const TDBTableStruct &m_tableStruct;
};

//! The matcher of a file destination: every column may hold dates, in layouts a file can write.
class TFileDateFormatMatcher : public TDateFormatMatcher {
public:
    //! The parser of the file options (not owned).
    explicit TFileDateFormatMatcher(TDateFormatParser *parser) : m_parser(parser) {}
    TDateFormatParser *GetParser() const override { return m_parser; }
    QString MatchFromSamples(const TSampleRows &rows, int column) const override;
    bool IsEnabled() const override { return true; }
    bool IsDateColumn(const QString &) const override { return true; }

private:
    TDateFormatParser *m_parser;
};

} // namespace tessaline
