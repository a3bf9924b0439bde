/*
 * Option models that a session saves to and loads from INI sections; each also compares itself
 * with SameAs and lists its keys. TConvertTypeOptions derives source and destination types from
 * the convert type. TSourceOptions samples the source, decides which columns are selected, and
 * wraps its reader in a column adapter when only some are. TDestOptions keeps per-column date
 * formats and NULL texts. The row-window and misc options carry validated numbers. Lists in the
 * file are joined with "|".
 */
#include "engine/UConvertOptions.h"

#include "base/UConfigIni.h"
#include "base/UException.h"
#include "base/UMyIniFile.h"
#include "base/UStrUtils.h"
#include "engine/UDataWriter.h"
#include "engine/UTableStruct.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>

namespace tessaline {

namespace {

const QString ListSeparator = QStringLiteral("|");

const QString SourceTypeKey = QStringLiteral("SourceType");
const QString DestTypeKey = QStringLiteral("DestType");
const QString SourceStoreTypeKey = QStringLiteral("SourceStoreType");
const QString ColumnsKey = QStringLiteral("Columns");
const QString SelectedColumnNamesKey = QStringLiteral("SelectedColumnNames");
const QString MapColumnsKey = QStringLiteral("MapColumns");
const QString LoadRowsTypeKey = QStringLiteral("LoadRowsType");
const QString LoadRowsKey = QStringLiteral("LoadRows");
const QString SkipRowsKey = QStringLiteral("SkipRows");
const QString ErrorsToAllowKey = QStringLiteral("ErrorsToAllow");
const QString ValidateKey = QStringLiteral("Validate");
const QString LogFileKey = QStringLiteral("LogFile");

// The other object is returned only when both dynamic types match exactly, so a subclass never
// equals its base even when the base fields agree.
template <class T> const T *SameClass(const TDataConvertModel &self, const TDataConvertModel &other) {
    if (typeid(self) != typeid(other))
        return nullptr;
    return dynamic_cast<const T *>(&other);
}

QStringList SplitList(const QString &text) {
    // An empty text gives an empty list, not one empty entry.
    return text.isEmpty() ? QStringList() : text.split(ListSeparator);
}

} // namespace

QString TDataConvertModel::GetDescription() const {
    return QStringLiteral("DataConvertModel class ") + ClassName();
}

// ---- TConvertTypeOptions

const QString TConvertTypeOptions::ConvertTypeKey = QStringLiteral("ConvertType");

const QStringList TConvertTypeOptions::SessionSections = {QStringLiteral("Load"), QStringLiteral("Unload"),
                                                          QStringLiteral("Import"), QStringLiteral("Export"),
                                                          QStringLiteral("Convert")};

void TConvertTypeOptions::SetConvertType(const QString &convertType) {
    // Both types are cleared so that they are derived again from the new convert type.
    m_convertType = convertType;
    m_sourceType.clear();
    m_destType.clear();
    DeriveMissingTypes();
}

void TConvertTypeOptions::DeriveMissingTypes() {
    // Example: "FileToTable" finds "To" at 4, giving source "File" and destination "Table". A
    // convert type without "To" leaves both types as they are.
    const qsizetype at = m_convertType.indexOf(QLatin1String("To"));
    if (at < 0)
        return;
    // Each side is derived only when empty, so a type set earlier is kept.
    if (m_sourceType.isEmpty())
        m_sourceType = m_convertType.left(at);
    if (m_destType.isEmpty())
        m_destType = m_convertType.mid(at + 2);
}

TConvertCategory TConvertTypeOptions::Category() const {
    const bool manySources = IsSetType(m_sourceType);
    const bool manyDests = IsSetType(m_destType);
    if (manySources)
        return manyDests ? TConvertCategory::ManyToMany : TConvertCategory::ManyToOne;
    return manyDests ? TConvertCategory::OneToMany : TConvertCategory::OneToOne;
}

QString TConvertTypeOptions::ItemType(const QString &setType) {
    // "TableSet" gives "Table", and PluralWord turns that into "tables". A type without "Set"
    // comes back unchanged.
    const qsizetype at = setType.indexOf(QLatin1String("Set"));
    return at < 0 ? setType : setType.left(at);
}

QString TConvertTypeOptions::PluralWord(const QString &setType) {
    return ItemType(setType).toLower() + QStringLiteral("s");
}

std::unique_ptr<TConvertTypeOptions> TConvertTypeOptions::FromSessionFile(const QString &fileName,
                                                                          QString *section) {
    const TMyIniFile file(QFileInfo(fileName).absoluteFilePath());
    // Sections are tried in SessionSections order. The first existing one decides, so an
    // incomplete first section returns null even if a later section is complete.
    for (const QString &name : SessionSections) {
        if (!file.SectionExists(name))
            continue;
        auto options = std::make_unique<TConvertTypeOptions>();
        options->LoadFromFile(file, name);
        if (options->SourceType().isEmpty() || options->DestType().isEmpty())
            return nullptr;
        if (section)
            *section = name;
        return options;
    }
    return nullptr;
}

void TConvertTypeOptions::SaveToFile(TMyIniFile &file, const QString &section) const {
    file.WriteString(section, ConvertTypeKey, m_convertType);
    file.WriteString(section, SourceTypeKey, m_sourceType);
    file.WriteString(section, DestTypeKey, m_destType);
    file.WriteString(section, SourceStoreTypeKey, m_sourceStoreType);
}

void TConvertTypeOptions::LoadFromFile(const TMyIniFile &file, const QString &section) {
    m_convertType = file.ReadString(section, ConvertTypeKey, QString());
    m_sourceType = file.ReadString(section, SourceTypeKey, QString());
    m_destType = file.ReadString(section, DestTypeKey, QString());
    m_sourceStoreType = file.ReadString(section, SourceStoreTypeKey, QString());
}

TFileKeys TConvertTypeOptions::FileKeys() const {
    return {{ConvertTypeKey, SourceTypeKey, DestTypeKey, SourceStoreTypeKey}, {}};
}

bool TConvertTypeOptions::SameAs(const TDataConvertModel &other) const {
    const auto *o = SameClass<TConvertTypeOptions>(*this, other);
    return o && m_convertType == o->m_convertType && m_sourceType == o->m_sourceType &&
           m_destType == o->m_destType && m_sourceStoreType == o->m_sourceStoreType;
}

QString TConvertTypeOptions::GetDescription() const {
    return QStringLiteral("ConvertType: %1, SourceType: %2, DestType: %3, SourceStoreType: %4")
        .arg(m_convertType, m_sourceType, m_destType, m_sourceStoreType);
}

// ---- TSourceOptions

const QString TSourceOptions::SetType1To1 = QStringLiteral("SetType1To1");

TSourceOptions::TSourceOptions() : m_tableStruct(std::make_unique<TTableStruct>()) {}

TSourceOptions::~TSourceOptions() = default;

void TSourceOptions::SetDataReader(std::unique_ptr<TDataReader> reader) {
    m_dataReader = std::move(reader);
}

void TSourceOptions::SetTableStruct(std::unique_ptr<TTableStruct> tableStruct) {
    m_tableStruct = std::move(tableStruct);
}

void TSourceOptions::PrepareConvert() {
    // ReadSample opens the reader and closes it again; the final Open happens after the columns
    // are resolved.
    PrepareSource();
    ReadSample();
    const int count = int(m_columnNames.size());
    // A selected position past the sampled columns drops both selections. For example, 3 columns
    // with selection {0,4} end up as {0,1,2}.
    const bool beyond = std::any_of(m_selectedColumns.cbegin(), m_selectedColumns.cend(),
                                    [count](int position) { return position >= count; });
    if (beyond) {
        m_selectedColumns.clear();
        m_selectedColumnNames.clear();
    }
    if (m_selectedColumns.isEmpty() && !m_selectedColumnNames.isEmpty()) {
        // The names alone choose the columns: a file may leave the positions out.
        for (const QString &name : std::as_const(m_selectedColumnNames))
            m_selectedColumns.append(IndexOfColumn(name));
    } else if (m_selectedColumns.isEmpty()) {
        for (int i = 0; i < count; ++i)
            m_selectedColumns.append(i);
        m_selectedColumnNames = m_columnNames;
    }
    m_tableStruct->SetFieldNames(m_selectedColumnNames);
    BeforeOpenReader();
    m_dataReader->Open();
}

bool TSourceOptions::AllColumnsSelected() const {
    if (m_selectedColumnNames.isEmpty())
        return m_selectedColumns.size() == m_columnNames.size();
    // The joined texts are compared, so column order and case both count.
    return m_selectedColumnNames.join(ListSeparator).trimmed() == m_columnNames.join(ListSeparator).trimmed();
}

TDataReader *TSourceOptions::DataReader() {
    // With no reader this returns null; with every column selected it returns the reader itself.
    if (!m_dataReader || AllColumnsSelected())
        return m_dataReader.get();
    // Names, when present, override the stored positions.
    m_selectedColumns = ReadPositions();
    QStringList columnMap;
    columnMap.reserve(m_selectedColumns.size());
    // The adapter gets the 0-based positions as decimal strings.
    for (int position : m_selectedColumns)
        columnMap.append(QString::number(position));
    return m_columnAdapter.Wrap(m_dataReader.get(), columnMap);
}

QList<int> TSourceOptions::ReadPositions() const {
    if (m_selectedColumnNames.isEmpty())
        return m_selectedColumns;
    QList<int> positions;
    positions.reserve(m_selectedColumnNames.size());
    for (const QString &name : m_selectedColumnNames)
        positions.append(IndexOfColumn(name));
    return positions;
}

TSampleRows TSourceOptions::ReadOrderSampleRows() const {
    if (AllColumnsSelected())
        return m_sampleRows;
    const QList<int> positions = ReadPositions();
    TSampleRows rows;
    rows.reserve(m_sampleRows.size());
    for (const QStringList &sample : m_sampleRows) {
        QStringList row;
        row.reserve(positions.size());
        for (int position : positions)
            row.append(sample.value(position));
        rows.append(row);
    }
    return rows;
}

void TSourceOptions::ReadSample() {
    m_columnNames.clear();
    m_sampleRows.clear();
    if (!m_dataReader)
        throw Exception(QStringLiteral("TSourceOptions.ReadSample: the source has no data reader"));
    m_dataReader->OpenFirst(SampleRowCount);
    const int fieldCount = m_dataReader->GetFieldCount();
    for (int i = 0; i < fieldCount; ++i)
        m_columnNames.append(m_dataReader->GetFieldName(i));
    // Each row is read, then Next moves on; reading stops at SampleRowCount rows or when HasNext
    // is false.
    while (m_sampleRows.size() < SampleRowCount && m_dataReader->HasNext()) {
        QStringList row;
        row.reserve(fieldCount);
        for (int i = 0; i < fieldCount; ++i)
            row.append(m_dataReader->GetValue(i));
        m_sampleRows.append(row);
        m_dataReader->Next();
    }
    // The reader is closed so that the later Open in PrepareConvert starts from the first row.
    m_dataReader->Close();
}

int TSourceOptions::IndexOfColumn(const QString &name) const {
    // Matching ignores case; the first match wins, and -1 means no match.
    for (int i = 0; i < m_columnNames.size(); ++i) {
        if (m_columnNames.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void TSourceOptions::SaveToFile(TMyIniFile &file, const QString &section) const {
    QStringList positions;
    positions.reserve(m_selectedColumns.size());
    // Positions are saved 1-based: {0,2} is written as "1|3", and LoadFromFile subtracts 1.
    for (int position : m_selectedColumns)
        positions.append(QString::number(position + 1));
    file.WriteString(section, ColumnsKey, positions.join(ListSeparator));
    file.WriteString(section, SelectedColumnNamesKey, m_selectedColumnNames.join(ListSeparator));
    file.WriteBool(section, MapColumnsKey, m_mapColumns);
}

void TSourceOptions::LoadFromFile(const TMyIniFile &file, const QString &section) {
    m_selectedColumns.clear();
    for (const QString &entry : SplitList(file.ReadString(section, ColumnsKey, QString()))) {
        bool ok = false;
        const int number = entry.trimmed().toInt(&ok);
        // Surrounding spaces are allowed; "0", a negative number or a non-number throws.
        if (!ok || number < 1)
            throw file.ValueError(section, ColumnsKey,
                                  QStringLiteral("is not a list of column numbers from 1 joined by \"|\""));
        m_selectedColumns.append(number - 1);
    }
    m_selectedColumnNames = SplitList(file.ReadString(section, SelectedColumnNamesKey, QString()));
    m_mapColumns = file.ReadCheckedBool(section, MapColumnsKey, false);
}

TFileKeys TSourceOptions::FileKeys() const {
    return {{ColumnsKey, SelectedColumnNamesKey, MapColumnsKey}, {}};
}

bool TSourceOptions::SameAs(const TDataConvertModel &other) const {
    const auto *o = SameClass<TSourceOptions>(*this, other);
    return o && m_selectedColumns == o->m_selectedColumns &&
           m_selectedColumnNames == o->m_selectedColumnNames && m_mapColumns == o->m_mapColumns;
}

QString TSourceOptions::GetDescription() const {
    return TDataConvertModel::GetDescription() + QStringLiteral("\r\nSource:") + GetSourceDescription();
}

// ---- TDestOptions

TDestOptions::TDestOptions() : m_dateFormatMatcher(std::make_unique<TDateFormatMatcher>()) {}

TDestOptions::~TDestOptions() = default;

void TDestOptions::SetDateFormatMatcher(std::unique_ptr<TDateFormatMatcher> matcher) {
    m_dateFormatMatcher = std::move(matcher);
}

void TDestOptions::PrepareConvert() {
    PrepareDest();
    // The writer is created after PrepareDest has run.
    m_dataWriter = CreateDataWriter();
}

void TDestOptions::AddColumn(const TDestColumn &column) {
    // A date format is kept only when the matcher is enabled and treats the column as a date.
    const bool takesDates =
        m_dateFormatMatcher->IsEnabled() && m_dateFormatMatcher->IsDateColumn(column.Name);
    AddLoadedColumn({column.Name, takesDates ? column.DateFormat : QString(), column.NullText});
}

void TDestOptions::AddLoadedColumn(const TDestColumn &column) {
    m_columnNames.append(column.Name);
    // An empty format is not stored, so ColumnDateFormat returns whatever Values returns for an
    // unknown name.
    if (!column.DateFormat.isEmpty())
        m_dateFormats.Add(column.Name, column.DateFormat);
    // An empty NULLIF is none: as a NULL text it would turn every empty text of the column into NULL.
    if (!column.NullText.isEmpty())
        m_nullTexts.Add(column.Name, column.NullText);
}

QString TDestOptions::ColumnDateFormat(int index) const {
    // Formats are looked up by the column's name, not by its index.
    return m_dateFormats.Values(m_columnNames.at(index));
}

QString TDestOptions::ColumnNullText(int index) const {
    return m_nullTexts.Values(m_columnNames.at(index));
}

void TDestOptions::ClearColumns() {
    m_columnNames.clear();
    m_dateFormats.Clear();
    m_nullTexts.Clear();
}

bool TDestOptions::SameAs(const TDataConvertModel &other) const {
    const auto *o = SameClass<TDestOptions>(*this, other);
    // The format and NULL lists compare by their text form.
    return o && m_columnNames == o->m_columnNames && m_dateFormats.Text() == o->m_dateFormats.Text() &&
           m_nullTexts.Text() == o->m_nullTexts.Text();
}

// ---- TConvertRowsSelectOptions

void TConvertRowsSelectOptions::SaveToFile(TMyIniFile &file, const QString &section) const {
    file.WriteString(section, LoadRowsTypeKey, m_loadRowsType);
    file.WriteInteger(section, LoadRowsKey, m_loadRows);
    file.WriteInteger(section, SkipRowsKey, m_skipRows);
}

void TConvertRowsSelectOptions::LoadFromFile(const TMyIniFile &file, const QString &section) {
    m_loadRowsType = file.ReadString(section, LoadRowsTypeKey, QString());
    // Any other word would quietly load every row.
    if (!m_loadRowsType.isEmpty() && !IsPart() &&
        m_loadRowsType.compare(QLatin1String("All"), Qt::CaseInsensitive) != 0)
        throw file.ValueError(section, LoadRowsTypeKey, QStringLiteral("is not All or Part"));
    m_loadRows = file.ReadCheckedInteger(section, LoadRowsKey, 0, 0);
    m_skipRows = file.ReadCheckedInteger(section, SkipRowsKey, 0, 0);
}

TFileKeys TConvertRowsSelectOptions::FileKeys() const {
    return {{LoadRowsTypeKey, LoadRowsKey, SkipRowsKey}, {}};
}

bool TConvertRowsSelectOptions::SameAs(const TDataConvertModel &other) const {
    const auto *o = SameClass<TConvertRowsSelectOptions>(*this, other);
    return o && m_loadRowsType == o->m_loadRowsType && m_loadRows == o->m_loadRows &&
           m_skipRows == o->m_skipRows;
}

// ---- TConvertMiscOptions

void TConvertMiscOptions::SaveToFile(TMyIniFile &file, const QString &section) const {
    file.WriteInteger(section, ErrorsToAllowKey, m_errorsToAllow);
    file.WriteBool(section, ValidateKey, m_validate);
    file.WriteString(section, LogFileKey, m_logFile);
}

void TConvertMiscOptions::LoadFromFile(const TMyIniFile &file, const QString &section) {
    // A missing key gives DefaultErrorsToAllow.
    m_errorsToAllow = file.ReadCheckedInteger(section, ErrorsToAllowKey, DefaultErrorsToAllow, 0);
    // The setting is read only for a file without the key, so that an ordinary run reads no config.ini.
    m_validate = file.ReadString(section, ValidateKey, QString()).trimmed().isEmpty()
                     ? GetValidateSetting()
                     : file.ReadCheckedBool(section, ValidateKey, false);
    m_logFile = file.ReadString(section, LogFileKey, QString());
}

TFileKeys TConvertMiscOptions::FileKeys() const {
    return {{ErrorsToAllowKey, ValidateKey, LogFileKey}, {}};
}

bool TConvertMiscOptions::SameAs(const TDataConvertModel &other) const {
    const auto *o = SameClass<TConvertMiscOptions>(*this, other);
    return o && m_errorsToAllow == o->m_errorsToAllow && m_validate == o->m_validate &&
           m_logFile == o->m_logFile;
}

} // namespace tessaline
