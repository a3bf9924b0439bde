/*
 * Prepares one conversion item from the session's options. The source reader is wrapped first in a
 * row window, then in a read-ahead reader, and m_dataReader always points at the outermost
 * wrapper. The writer comes from the destination options only when this item owns the writer's
 * start. Otherwise the writer kept from an earlier item is reused, which lets several items load
 * into one destination. DoAfterDataReaderOpen runs after the reader opens: it points the bad-rows
 * file at the reader and fails when the writer takes fewer columns.
 */
#include "engine/UConvertItem.h"

#include "base/UException.h"
#include "engine/UBadFileCreator.h"
#include "engine/UConvertOptions.h"
#include "engine/UDBReadSettings.h"
#include "engine/UDataReader.h"
#include "engine/UDataWriter.h"
#include "engine/UReadAheadDataReader.h"
#include "log/ULog.h"

namespace tessaline {

namespace {

//! Preparation steps go to the program's log and to the command-line run's log.
void LogStep(const QString &text) {
    TLog::Global().Debug(text);
    TLog::CmdLine().Debug(text);
}

} // namespace

TConvertItem::TConvertItem() : m_badFileCreator(std::make_unique<TBadFileCreator>()) {}

TConvertItem::~TConvertItem() = default;

bool TConvertItem::ReadAhead() const {
    // An explicit SetReadAhead wins; otherwise the config setting applies.
    return m_readAhead.value_or(TDBReadSettings::ReadAhead());
}

bool TConvertItem::OwnsWriterStart() const {
    // With three items into one destination, only the first owns the start and only the third owns
    // the end.
    return !m_destOptions->IntoOne() || m_destOptions->IsFirstItem();
}

bool TConvertItem::OwnsWriterEnd() const {
    return !m_destOptions->IntoOne() || m_destOptions->IsLastItem();
}

void TConvertItem::Prepare() {
    // The last item's wrapper refers to that item's reader.
    m_readAheadReader.reset();
    LogStep(QStringLiteral("SourceOptions.PrepareConvert"));
    m_sourceOptions->PrepareConvert();
    LogStep(QStringLiteral("SourceOptions.DataReader"));
    m_dataReader = m_sourceOptions->DataReader();
    // When this item does not own the start, m_dataWriter is still the writer from the earlier
    // item.
    if (OwnsWriterStart()) {
        LogStep(QStringLiteral("DestOptions.PrepareConvert"));
        m_destOptions->PrepareConvert();
        LogStep(QStringLiteral("DestOptions.DataWriter"));
        m_dataWriter = m_destOptions->DataWriter();
    }
    // Both checks come after both preparations, so a missing reader is reported even when the
    // writer would also be missing.
    if (!m_dataReader)
        throw Exception(QStringLiteral("TConvertItem.Prepare: the source options give no data reader"));
    if (!m_dataWriter)
        throw Exception(QStringLiteral("TConvertItem.Prepare: the destination options give no data writer"));
    LogStep(QStringLiteral("ConfigDataReaderWithConvertRowsSelectOptions"));
    // The row window wraps the reader before read-ahead, so the read-ahead thread reads rows that
    // are already windowed.
    ConfigDataReaderWithConvertRowsSelectOptions();
    const bool readAhead = ReadAhead();
    const QString readAheadText =
        QStringLiteral("ReadAhead: ") + (readAhead ? QStringLiteral("on") : QStringLiteral("off"));
    TLog::Global().Debug(readAheadText);
    // The run's log names it where it departs from the default, so that a run's figures can be read.
    if (readAhead != TDBReadSettings::DefaultReadAhead)
        TLog::CmdLine().Info(readAheadText);
    else
        TLog::CmdLine().Debug(readAheadText);
    if (readAhead) {
        // This wraps the current m_dataReader, which may already be the row window.
        m_readAheadReader =
            std::make_unique<TReadAheadDataReader>(m_dataReader, TDBReadSettings::ReadBuffer());
        m_dataReader = m_readAheadReader.get();
    }
    if (m_dataWriter->NeedInitBySourceTableStruct()) {
        LogStep(QStringLiteral("FDataWriter.InitBySourceTableStruct"));
        m_dataWriter->InitBySourceTableStruct(m_sourceOptions->TableStruct());
    }
    // Without type options the source never counts as a table.
    const bool tableSource =
        m_convertTypeOptions && m_convertTypeOptions->SourceType() == QLatin1String("Table");
    // The sample is read when the writer needs one and any of these holds: the session has several
    // items, the source is not a table, or the writer samples table sources.
    if ((m_multiItem || !tableSource || m_dataWriter->SamplesTableSources()) &&
        m_dataWriter->NeedReadSourceSample()) {
        LogStep(QStringLiteral("FDataWriter.ReadSourceSample"));
        m_dataWriter->ReadSourceSample(m_sourceOptions->ReadOrderSampleRows());
    }
    LogStep(m_sourceOptions->GetDescription());
    LogStep(m_destOptions->GetDescription());
    // By now the reader is the outermost wrapper, so its debug text is the wrapper's.
    LogStep(m_dataReader->GetDebugText());
    LogStep(m_dataWriter->GetDebugText());
}

void TConvertItem::ConfigDataReaderWithConvertRowsSelectOptions() {
    // The old window is dropped on every call; without a Part selection the reader stays as it is.
    m_partRowReader.reset();
    if (!m_rowsSelectOptions || !m_rowsSelectOptions->IsPart())
        return;
    const int skipRows = m_rowsSelectOptions->SkipRows();
    // A count of 0 or less skips the check. Example: SkipRows 10 with 10 rows throws; SkipRows 9
    // passes.
    const int total = m_dataReader->GetRecordCount();
    if (total > 0 && skipRows >= total)
        throw Exception(QStringLiteral("Error: Skip rows (") + QString::number(skipRows) +
                        QStringLiteral(") >= Total rows (") + QString::number(total) + QStringLiteral(")"));
    m_partRowReader =
        std::make_unique<TPartRowDataReader>(m_dataReader, m_rowsSelectOptions->LoadRows(), skipRows + 1);
    m_dataReader = m_partRowReader.get();
}

void TConvertItem::DoAfterDataReaderOpen() {
    m_badFileCreator->Init(m_dataReader);
    const int readColumns = m_dataReader->GetFieldCount();
    const int writeColumns = m_dataWriter->GetColumnCount();
    // A writer with more columns than the reader is accepted; only fewer fails.
    if (writeColumns < readColumns) {
        QStringList readNames;
        for (int column = 0; column < readColumns; ++column)
            readNames.append(m_dataReader->GetFieldName(column));
        const QStringList writeNames = m_dataWriter->GetFieldNames();
        const auto listed = [](const QStringList &names) {
            // An empty name list shows as "none".
            return names.isEmpty() ? QStringLiteral("none") : names.join(QStringLiteral(", "));
        };
        throw Exception(QStringLiteral("ReadColumnCount: %1 > WriteColumnCount: %2, "
                                       "SourceOptions.SelectedColumnCount: %3, "
                                       "SourceOptions.OriginColumnCount: %4. "
                                       "The source gives the columns %5; the destination takes %6.")
                            .arg(readColumns)
                            .arg(writeColumns)
                            .arg(m_sourceOptions->SelectedColumns().size())
                            .arg(m_sourceOptions->ColumnNames().size())
                            .arg(listed(readNames), listed(writeNames)));
    }
}

int TConvertItem::GetErrorsToAllow() const {
    // Without misc options the default number of allowed errors applies.
    return m_miscOptions ? m_miscOptions->ErrorsToAllow() : TConvertMiscOptions::DefaultErrorsToAllow;
}

bool TConvertItem::Validates() const {
    // Without misc options nothing is validated.
    return m_miscOptions && m_miscOptions->Validate();
}

bool TConvertItem::CanConvertData() const {
    return m_destOptions->CanConvertData();
}

} // namespace tessaline
