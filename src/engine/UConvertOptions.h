#pragma once

#include "base/UNameValueList.h"
#include "base/URttiUtil.h"
#include "engine/UDataReader.h"
#include "engine/UDateFormatParser.h"

#include <memory>

#include <QList>
#include <QString>
#include <QStringList>

namespace tessaline {

class TDataWriter;
class TDateFormatMatcher;
class TMyIniFile;
class TTableStruct;

//! The keys an option object reads from its section of a session file: the keys it writes, and the
//! older keys it reads in their place.
struct TFileKeys {
    QStringList Keys;
    QStringList LegacyKeys;

    TFileKeys &operator+=(const TFileKeys &other) {
        Keys += other.Keys;
        LegacyKeys += other.LegacyKeys;
        return *this;
    }
    //! One of the keys or of the legacy keys, without regard to case.
    bool Knows(const QString &key) const {
        return Keys.contains(key, Qt::CaseInsensitive) || LegacyKeys.contains(key, Qt::CaseInsensitive);
    }
};

//! The common interface of every option object of a session: saving into and loading from one
//! section of a session file, comparing and describing. Used on the main thread.
class TDataConvertModel : public TObject {
public:
    TDataConvertModel() = default;
    TDataConvertModel(const TDataConvertModel &) = delete;
    TDataConvertModel &operator=(const TDataConvertModel &) = delete;

    virtual void SaveToFile(TMyIniFile &file, const QString &section) const = 0;
    //! Reads strictly: a value that cannot be read throws an Exception naming the file, the
    //! section, the key and the value, and so does a missing key the object cannot do without.
    virtual void LoadFromFile(const TMyIniFile &file, const QString &section) = 0;
    //! The keys LoadFromFile reads; a section's keys are those of all its objects.
    virtual TFileKeys FileKeys() const { return {}; }
    //! Every persisted value equals the other's; texts compare case-sensitively.
    virtual bool SameAs(const TDataConvertModel &other) const = 0;
    virtual void AfterLoad() {}
    //! "DataConvertModel class " + the class name; subclasses add their details.
    virtual QString GetDescription() const;
};

//! How the two sides of a conversion are shaped: one to one, many to one, many to many.
enum class TConvertCategory { OneToOne, OneToMany, ManyToOne, ManyToMany };

//! The kind of a conversion ("TableToTable") and its source and destination types ("Table",
//! "TableSet"): the part before and after the first "To".
class TConvertTypeOptions : public TDataConvertModel {
public:
    //! The sections a session file may keep its options in, in the order they are looked for.
    static const QStringList SessionSections;
    static const QString ConvertTypeKey;

    const QString &ConvertType() const { return m_convertType; }
    //! Also sets the source and destination types from it.
    void SetConvertType(const QString &convertType);
    const QString &SourceType() const { return m_sourceType; }
    void SetSourceType(const QString &type) { m_sourceType = type; }
    const QString &DestType() const { return m_destType; }
    void SetDestType(const QString &type) { m_destType = type; }
    const QString &SourceStoreType() const { return m_sourceStoreType; }
    void SetSourceStoreType(const QString &type) { m_sourceStoreType = type; }
    //! Fills an empty source or destination type from ConvertType.
    void DeriveMissingTypes();

    //! A type with "Set" in its name is a set of items.
    static bool IsSetType(const QString &type) { return type.contains(QLatin1String("Set")); }
    TConvertCategory Category() const;
    //! The item type of a set type: the text before "Set" ("TableSet" gives "Table").
    static QString ItemType(const QString &setType);
    //! The word for several items of a set type in messages: "tables" for "TableSet".
    static QString PluralWord(const QString &setType);

    //! The convert type options of a session file whose type is not known yet: read from the first
    //! section of SessionSections the file has; nullptr when there is none or when it lacks the
    //! source or destination type. Throws when the file cannot be read.
    static std::unique_ptr<TConvertTypeOptions> FromSessionFile(const QString &fileName,
                                                                QString *section = nullptr);

    void SaveToFile(TMyIniFile &file, const QString &section) const override;
    void LoadFromFile(const TMyIniFile &file, const QString &section) override;
    TFileKeys FileKeys() const override;
    bool SameAs(const TDataConvertModel &other) const override;
    //! "ConvertType: %s, SourceType: %s, DestType: %s, SourceStoreType: %s"
    QString GetDescription() const override;

private:
    QString m_convertType;
    QString m_sourceType;
    QString m_destType;
    QString m_sourceStoreType;
};

//! One source item: which of its columns are converted, its sample rows, its reader and its table
//! structure. Leaves make the reader and describe the source.
class TSourceOptions : public TDataConvertModel {
public:
    //! Rows read for sampling.
    static constexpr int SampleRowCount = 10;
    //! The set type of the single source of a session.
    static const QString SetType1To1;

    TSourceOptions();
    ~TSourceOptions() override;

    const QString &SetType() const { return m_setType; }
    void SetSetType(const QString &type) { m_setType = type; }
    bool MapColumns() const { return m_mapColumns; }
    void SetMapColumns(bool on) { m_mapColumns = on; }
    const QString &SuggestedDestName() const { return m_suggestedDestName; }
    //! 0-based positions among ColumnNames.
    const QList<int> &SelectedColumns() const { return m_selectedColumns; }
    void SetSelectedColumns(const QList<int> &positions) { m_selectedColumns = positions; }
    const QStringList &SelectedColumnNames() const { return m_selectedColumnNames; }
    void SetSelectedColumnNames(const QStringList &names) { m_selectedColumnNames = names; }
    //! Every column of the source, known after ReadSample.
    const QStringList &ColumnNames() const { return m_columnNames; }
    const TSampleRows &SampleRows() const { return m_sampleRows; }
    //! The sample rows with the columns DataReader gives, in its order, so that a destination
    //! column's position is its sample column's.
    TSampleRows ReadOrderSampleRows() const;
    TTableStruct &TableStruct() const { return *m_tableStruct; }

    //! Samples the source, settles the selected columns and opens the reader.
    void PrepareConvert();
    //! The reader of the selected columns: the source's reader when every column is selected,
    //! else a column subset over it (owned here, valid until the next call).
    virtual TDataReader *DataReader();
    //! Column names and at most SampleRowCount rows; the reader is closed again.
    void ReadSample();
    //! The leaf's preparation, then ReadSample: the columns and sample of the source as it now stands.
    void RefreshSample() {
        PrepareSource();
        ReadSample();
    }
    //! Position among ColumnNames without regard to case, -1 when absent.
    int IndexOfColumn(const QString &name) const;

    void SaveToFile(TMyIniFile &file, const QString &section) const override;
    void LoadFromFile(const TMyIniFile &file, const QString &section) override;
    TFileKeys FileKeys() const override;
    bool SameAs(const TDataConvertModel &other) const override;
    //! The base text, CR LF, "Source:" and the leaf's description of the source.
    QString GetDescription() const override;

protected:
    //! The leaf's own preparation before sampling (its reader's statement, its structure).
    virtual void PrepareSource() {}
    //! The leaf's last word before the reader opens for the rows, with the selection settled.
    virtual void BeforeOpenReader() {}
    virtual QString GetSourceDescription() const { return {}; }
    TDataReader *SourceReader() const { return m_dataReader.get(); }
    void SetDataReader(std::unique_ptr<TDataReader> reader);
    void SetTableStruct(std::unique_ptr<TTableStruct> tableStruct);
    void SetSuggestedDestName(const QString &name) { m_suggestedDestName = name; }

private:
    bool AllColumnsSelected() const;
    //! Positions among ColumnNames of the columns read, in reading order; names win over positions.
    QList<int> ReadPositions() const;

    QString m_setType = SetType1To1;
    bool m_mapColumns = false;
    QString m_suggestedDestName;
    QList<int> m_selectedColumns;
    QStringList m_selectedColumnNames;
    QStringList m_columnNames;
    TSampleRows m_sampleRows;
    std::unique_ptr<TDataReader> m_dataReader;
    std::unique_ptr<TTableStruct> m_tableStruct;
    TPartColumnDataReaderAdapter m_columnAdapter;
};

//! One destination column as the field map gives it.
struct TDestColumn {
    QString Name;
    QString DateFormat;
    //! The text that stands for NULL in this column.
    QString NullText;
};

//! One destination item: its columns with date formats and NULL texts, and its writer. Leaves read
//! the destination's structure and make the writer.
class TDestOptions : public TDataConvertModel {
public:
    TDestOptions();
    ~TDestOptions() override;

    //! The leaf's preparation, then the writer is made; it is then DataWriter.
    void PrepareConvert();
    //! Not owned by the caller; nullptr before PrepareConvert.
    TDataWriter *DataWriter() const { return m_dataWriter; }
    //! Whether rows are moved at all.
    virtual bool CanConvertData() const { return true; }

    int ColumnCount() const { return int(m_columnNames.size()); }
    const QStringList &ColumnNames() const { return m_columnNames; }
    //! The date format is kept only for a column the date format matcher takes dates for.
    void AddColumn(const TDestColumn &column);
    //! As loaded from a file: the date format is kept without asking the matcher.
    void AddLoadedColumn(const TDestColumn &column);
    QString ColumnName(int index) const { return m_columnNames.at(index); }
    QString ColumnDateFormat(int index) const;
    QString ColumnNullText(int index) const;
    void ClearColumns();
    //! Column name=date format, only for columns that have one.
    const TNameValueList &DateFormats() const { return m_dateFormats; }
    //! Column name=NULL text, for every column.
    const TNameValueList &NullTexts() const { return m_nullTexts; }

    TDateFormatMatcher &DateFormatMatcher() const { return *m_dateFormatMatcher; }

    //! Several source items load into this one destination.
    bool IntoOne() const { return m_intoOne; }
    void SetIntoOne(bool on) { m_intoOne = on; }
    bool IsFirstItem() const { return m_isFirstItem; }
    void SetIsFirstItem(bool on) { m_isFirstItem = on; }
    bool IsLastItem() const { return m_isLastItem; }
    void SetIsLastItem(bool on) { m_isLastItem = on; }

    bool SameAs(const TDataConvertModel &other) const override;

protected:
    //! Reads the destination's structure.
    virtual void PrepareDest() {}
    //! The writer of the prepared destination; it stays the leaf's.
    virtual TDataWriter *CreateDataWriter() = 0;
    void SetDateFormatMatcher(std::unique_ptr<TDateFormatMatcher> matcher);

private:
    QStringList m_columnNames;
    TNameValueList m_dateFormats{TNameCase::Insensitive};
    TNameValueList m_nullTexts{TNameCase::Insensitive};
    TDataWriter *m_dataWriter = nullptr;
    std::unique_ptr<TDateFormatMatcher> m_dateFormatMatcher;
    bool m_intoOne = false;
    bool m_isFirstItem = false;
    bool m_isLastItem = false;
};

//! Which rows of an item are loaded: "All", or "part": LoadRows rows after SkipRows rows.
class TConvertRowsSelectOptions : public TDataConvertModel {
public:
    const QString &LoadRowsType() const { return m_loadRowsType; }
    void SetLoadRowsType(const QString &type) { m_loadRowsType = type; }
    int LoadRows() const { return m_loadRows; }
    void SetLoadRows(int rows) { m_loadRows = rows; }
    int SkipRows() const { return m_skipRows; }
    void SetSkipRows(int rows) { m_skipRows = rows; }
    //! "part" in any letter case.
    bool IsPart() const { return m_loadRowsType.compare(QLatin1String("part"), Qt::CaseInsensitive) == 0; }

    void SaveToFile(TMyIniFile &file, const QString &section) const override;
    //! "LoadRowsType" must be empty, "All" or "Part" (any case); the row counts whole numbers from 0.
    void LoadFromFile(const TMyIniFile &file, const QString &section) override;
    TFileKeys FileKeys() const override;
    bool SameAs(const TDataConvertModel &other) const override;

private:
    QString m_loadRowsType;
    int m_loadRows = 0;
    int m_skipRows = 0;
};

//! The error budget of one item, whether items are checked by counting their rows, and the log file
//! chosen in the wizard.
class TConvertMiscOptions : public TDataConvertModel {
public:
    static constexpr int DefaultErrorsToAllow = 50;

    //! 0 allows any number.
    int ErrorsToAllow() const { return m_errorsToAllow; }
    void SetErrorsToAllow(int count) { m_errorsToAllow = count; }
    //! After each item the rows of its source window and the rows it added to the target are counted
    //! and compared ("Validate"; config.ini [Convert] "Validate" when the session does not say).
    bool Validate() const { return m_validate; }
    void SetValidate(bool on) { m_validate = on; }
    const QString &LogFile() const { return m_logFile; }
    void SetLogFile(const QString &fileName) { m_logFile = fileName; }

    void SaveToFile(TMyIniFile &file, const QString &section) const override;
    void LoadFromFile(const TMyIniFile &file, const QString &section) override;
    TFileKeys FileKeys() const override;
    bool SameAs(const TDataConvertModel &other) const override;

private:
    int m_errorsToAllow = DefaultErrorsToAllow;
    bool m_validate = false;
    QString m_logFile;
};

} // namespace tessaline
