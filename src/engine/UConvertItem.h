#pragma once

#include <memory>
#include <optional>

namespace tessaline {

class TBadFileCreator;
class TConvertMiscOptions;
class TConvertRowsSelectOptions;
class TConvertTypeOptions;
class TDataReader;
class TDataWriter;
class TDestOptions;
class TPartRowDataReader;
class TReadAheadDataReader;
class TSourceOptions;

//! What one conversion item needs from the session's options, prepared in a fixed order: the
//! source and its reader, the destination and its writer, the row window, the writer's structure
//! and sample steps. One item object serves every item of a session in turn; the writer stays from
//! one item to the next, so that many sources can load into one destination. Main thread only.
class TConvertItem {
public:
    TConvertItem();
    TConvertItem(const TConvertItem &) = delete;
    TConvertItem &operator=(const TConvertItem &) = delete;
    ~TConvertItem();

    // The option objects are the session's, not owned.
    TConvertTypeOptions *ConvertTypeOptions() const { return m_convertTypeOptions; }
    void SetConvertTypeOptions(TConvertTypeOptions *options) { m_convertTypeOptions = options; }
    TSourceOptions *SourceOptions() const { return m_sourceOptions; }
    void SetSourceOptions(TSourceOptions *options) { m_sourceOptions = options; }
    TDestOptions *DestOptions() const { return m_destOptions; }
    void SetDestOptions(TDestOptions *options) { m_destOptions = options; }
    TConvertRowsSelectOptions *RowsSelectOptions() const { return m_rowsSelectOptions; }
    void SetRowsSelectOptions(TConvertRowsSelectOptions *options) { m_rowsSelectOptions = options; }
    TConvertMiscOptions *MiscOptions() const { return m_miscOptions; }
    void SetMiscOptions(TConvertMiscOptions *options) { m_miscOptions = options; }
    //! The session has more than one item.
    bool MultiItem() const { return m_multiItem; }
    void SetMultiItem(bool on) { m_multiItem = on; }

    //! Whether the reader is read on a thread of its own while the row loop converts and writes;
    //! config.ini [DBRead] "ReadAhead" unless set.
    bool ReadAhead() const;
    void SetReadAhead(bool on) { m_readAhead = on; }

    //! Valid after Prepare.
    TDataReader *DataReader() const { return m_dataReader; }
    //! The reader that reads ahead, when the item reads ahead; it is DataReader. Valid after Prepare.
    TReadAheadDataReader *ReadAheadReader() const { return m_readAheadReader.get(); }
    TDataWriter *DataWriter() const { return m_dataWriter; }
    TBadFileCreator &BadFileCreator() const { return *m_badFileCreator; }

    //! Prepares source, reader, destination, writer and row window for the item; nothing is written.
    void Prepare();
    //! The bad-rows file takes the opened reader's columns; a reader with more columns than the
    //! writer fails.
    void DoAfterDataReaderOpen();
    //! Limits the reader to the rows the rows select options ask for.
    void ConfigDataReaderWithConvertRowsSelectOptions();
    int GetErrorsToAllow() const;
    //! The item's rows are counted at both ends and compared.
    bool Validates() const;
    bool CanConvertData() const;

    //! The writer's BeforeWork belongs to this item: it has its own destination or is the first of
    //! several that share one.
    bool OwnsWriterStart() const;
    //! The writer's AfterWork belongs to this item: its own destination or the last of several.
    bool OwnsWriterEnd() const;

private:
    TConvertTypeOptions *m_convertTypeOptions = nullptr;
    TSourceOptions *m_sourceOptions = nullptr;
    TDestOptions *m_destOptions = nullptr;
    TConvertRowsSelectOptions *m_rowsSelectOptions = nullptr;
    TConvertMiscOptions *m_miscOptions = nullptr;
    bool m_multiItem = false;
    //! Unset: the setting of config.ini, read when first needed.
    std::optional<bool> m_readAhead;
    TDataReader *m_dataReader = nullptr;
    TDataWriter *m_dataWriter = nullptr;
    std::unique_ptr<TPartRowDataReader> m_partRowReader;
    // Over the reader and its row window: it goes first.
    std::unique_ptr<TReadAheadDataReader> m_readAheadReader;
    std::unique_ptr<TBadFileCreator> m_badFileCreator;
};

} // namespace tessaline
