/*
 * Implements one table destination. It keeps schema and table sub-options, a table structure
 * filled from the target database, and the column list saved to the session file. When the session
 * creates tables, a run calls CreateTableIfMissing first. PrepareDest then reads the structure,
 * and CreateDataWriter hands back either the SQL script writer or the target's table writer, bound
 * to that structure. TargetTableName prefers the name a creation produced over the stored
 * TableName; SetTableName and LoadFromFile forget it. Columns are saved as "|"-separated entries
 * of ";"-separated parts, and loading also accepts older separators.
 */
#include "session/UTableDestOptions.h"

#include "base/UAppGlobals.h"
#include "base/UException.h"
#include "base/UMyIniFile.h"
#include "engine/UDBConvertObjectFactory.h"
#include "engine/UDBWriter.h"
#include "engine/UTableStruct.h"
#include "session/UQuerySourceOptions.h"
#include "session/UTableSourceOptions.h"

#include <algorithm>

namespace tessaline {

namespace {

const QString EntrySeparator = QStringLiteral("|");
const QString DestFieldsKey = QStringLiteral("DestFields");
// DestFields is the key written; Fields is read only when DestFields holds no text.
const QString LegacyFieldsKey = QStringLiteral("Fields");
const QString CrLf = QStringLiteral("\r\n");

//! The separator of a column entry's parts: ";" when the text has one, else the first of the older
//! separators it has, else ";".
QChar PartSeparator(const QString &text) {
    // The order decides between separators: a text holding both ";" and "," is split on ";", while
    // "A,NUMBER,,NULL" is split on ",".
    for (QChar separator : {QLatin1Char(';'), QLatin1Char(','), QLatin1Char('#'), QLatin1Char('*')}) {
        if (text.contains(separator))
            return separator;
    }
    return QLatin1Char(';');
}

} // namespace

const QString TTableDestOptions::AutoDetect = QStringLiteral("auto detect");

// The date matcher works on the same structure that m_tableStruct owns. Without a target factory
// m_dbWriter stays null until CreateDataWriter makes one. m_scriptWriter records the factory's
// offline flag, so a later change of side can be noticed.
TTableDestOptions::TTableDestOptions() : m_tableStruct(std::make_unique<TDBTableStruct>()) {
    m_tableStruct->SetFactory(DestDBFactory());
    m_tableOptions.SetSchema(m_schemaOptions.Schema());
    SetDateFormatMatcher(std::make_unique<TTableDateFormatMatcher>(*m_tableStruct));
    if (TDBConvertObjectFactory *factory = AppGlobals().DestConvertObjectFactory) {
        m_scriptWriter = factory->IsOffline();
        m_dbWriter = factory->CreateTableWriter();
    }
}

TTableDestOptions::~TTableDestOptions() = default;

// Both sub-options get the schema so that the table options always look in the schema the
// destination shows.
void TTableDestOptions::SetSchema(const QString &schema) {
    m_schemaOptions.SetSchema(schema);
    m_tableOptions.SetSchema(schema);
}

bool TTableDestOptions::CanConvertData() const {
    return LoadType() != TDestTableOptions::StructOnly;
}

QString TTableDestOptions::TargetTableName() const {
    // After a run created "ORDERS_1" while TableName holds the "To Be Created" marker, rows go to
    // "ORDERS_1"; before any creation the stored name is used.
    return m_createdTableName.isEmpty() ? TableName() : m_createdTableName;
}

void TTableDestOptions::SetTableName(const QString &name) {
    m_tableOptions.SetTableName(name);
    m_createdTableName.clear();
}

void TTableDestOptions::CreateTableIfMissing(TSourceOptions &source) {
    if (!m_tableOptions.CreatesTable())
        return;
    // A name marked To Be Created takes the source's suggested name; any other name is used
    // trimmed.
    const QString wanted =
        TDestTableOptions::IsToBeCreated(TableName()) ? source.SuggestedDestName() : TableName().trimmed();
    if (auto *table = dynamic_cast<TTableSourceOptions *>(&source)) {
        m_createdTableName =
            m_newTable.FromSourceTable(table->Schema(), table->TableName(), Schema(), wanted);
    } else if (auto *query = dynamic_cast<TQuerySourceOptions *>(&source)) {
        m_createdTableName = m_newTable.FromFieldKinds(Schema(), wanted, query->ReadResultColumnKinds());
    } else {
        throw Exception(QStringLiteral("TTableDestOptions.CreateTableIfMissing: no table can be made from ") +
                        source.ClassName());
    }
    // Existing destination columns are kept as they are; only an empty column list is filled from
    // the new table.
    if (ColumnCount() > 0)
        return;
    // The new table has the source's columns in the source's order, under the names the target kind
    // gave them; the rows carry the selected ones.
    ReadStruct();
    const QStringList columns = m_tableStruct->AllFieldNames();
    QList<int> positions = source.SelectedColumns();
    // If any selected position falls outside the new table's columns, the whole selection is
    // dropped and all columns are taken in order: a selection {0, 5} on a table of 3 columns gives
    // {0, 1, 2}.
    if (positions.isEmpty() || std::any_of(positions.cbegin(), positions.cend(), [&](int position) {
            return position < 0 || position >= columns.size();
        })) {
        positions.clear();
        for (int i = 0; i < columns.size(); ++i)
            positions.append(i);
    }
    for (int position : positions)
        AddColumn({columns.at(position), AutoDetect, QString()});
}

void TTableDestOptions::ReadStruct() {
    TDBTableStruct &tableStruct = *m_tableStruct;
    // The structure is reset on each call. When the target name is blank it stays empty, without
    // schema, name or fields.
    tableStruct.Clear();
    tableStruct.SetFactory(DestDBFactory());
    const QString tableName = TargetTableName();
    if (tableName.trimmed().isEmpty())
        return;
    tableStruct.SetSchemaName(Schema());
    tableStruct.SetTableName(tableName);
    // An empty load type leaves the structure's own load type unchanged.
    if (!LoadType().isEmpty())
        tableStruct.SetLoadType(LoadType());
    tableStruct.SetUpdateKey(UpdateKey());
    tableStruct.FillStruct();
    // Destination columns, when there are any, narrow the structure to their names and hand over
    // their date formats and NULL texts.
    if (ColumnCount() > 0) {
        tableStruct.SetFieldNames(ColumnNames());
        tableStruct.DateFormats() = DateFormats();
        tableStruct.NullTexts() = NullTexts();
    }
}

void TTableDestOptions::PrepareDest() {
    ReadStruct();
}

TDataWriter *TTableDestOptions::CreateDataWriter() {
    if (!SaveToSqlFile().isEmpty()) {
        // The rows become a SQL script; the table itself is not touched.
        FillSqlTableStruct(m_sqlTableStruct, *m_tableStruct);
        m_sqlWriter.SetFileName(SaveToSqlFile());
        if (!SqlToSqlEncoding().isEmpty())
            m_sqlWriter.SetEncoding(SqlToSqlEncoding());
        m_sqlWriter.SetTableStruct(&m_sqlTableStruct);
        return &m_sqlWriter;
    }
    TDBConvertObjectFactory *factory = AppGlobals().DestConvertObjectFactory;
    // The database writer is rebuilt when there is none, or when the factory's offline flag
    // differs from the one it was made under. With no writer and no factory the call throws; with
    // a writer but no factory the old writer is kept.
    if (!m_dbWriter || (factory && factory->IsOffline() != m_scriptWriter)) {
        if (!factory)
            throw Exception(QStringLiteral("TTableDestOptions: the target database is not set up"));
        m_scriptWriter = factory->IsOffline();
        m_dbWriter = factory->CreateTableWriter();
    }
    // Both writers are owned by the options; the returned pointer is valid until the options die
    // or a later call replaces m_dbWriter.
    m_dbWriter->SetTableStruct(m_tableStruct.get());
    return m_dbWriter.get();
}

void TTableDestOptions::FillDefaultColumns() {
    // Columns are appended: existing ones are not cleared first.
    for (const QString &name : m_tableStruct->AllFieldNames())
        AddColumn({name, AutoDetect, QString()});
}

QString TTableDestOptions::GetItemDescription() const {
    return DBTableDescription(ConnectionNameOf(DestDBFactory()), Schema(), TargetTableName());
}

QString TTableDestOptions::GetDescription() const {
    return TDestOptions::GetDescription() + CrLf + QStringLiteral("Dest:") + GetItemDescription() + CrLf +
           StructDescription(*m_tableStruct, QStringLiteral("Dest Field Types:"),
                             QStringLiteral("Dest All Field DB Type:"));
}

void TTableDestOptions::SaveToFile(TMyIniFile &file, const QString &section) const {
    m_schemaOptions.SaveToFile(file, section);
    m_tableOptions.SaveToFile(file, section);
    QStringList entries;
    entries.reserve(ColumnCount());
    const TNameValueList &dbTypes = m_tableStruct->FieldDBTypes();
    // Each entry is name;db type;date format;NULL text, and the db type is looked up by name in
    // the structure's field DB types.
    for (int i = 0; i < ColumnCount(); ++i) {
        const QString &name = ColumnNames().at(i);
        entries.append(QStringList{name, dbTypes.Values(name), ColumnDateFormat(i), ColumnNullText(i)}.join(
            QLatin1Char(';')));
    }
    file.WriteString(section, DestFieldsKey, entries.join(EntrySeparator));
}

void TTableDestOptions::LoadFromFile(const TMyIniFile &file, const QString &section) {
    m_createdTableName.clear();
    m_schemaOptions.LoadFromFile(file, section);
    m_tableOptions.LoadFromFile(file, section);
    m_tableOptions.SetSchema(m_schemaOptions.Schema());
    ClearColumns();
    const QString key =
        file.ReadString(section, DestFieldsKey, QString()).isEmpty() ? LegacyFieldsKey : DestFieldsKey;
    const QString text = file.ReadString(section, key, QString());
    if (text.isEmpty())
        return;
    const QChar separator = PartSeparator(text);
    // The separator is chosen once for the whole text, so every entry is split with the same one.
    for (const QString &entry : text.split(EntrySeparator)) {
        const QStringList parts = entry.split(separator);
        if (parts.size() < 3)
            throw Exception::Wrap(file.ValueError(section, key, QStringLiteral("cannot be read")).Message(),
                                  QStringLiteral("TTableDestOptions.LoadFromFile, Parse Fields Error."));
        // Three parts are name, type and NULL text; from four on the third is the date format.
        if (parts.size() == 3)
            AddLoadedColumn({parts.at(0), QString(), parts.at(2)});
        else
            AddLoadedColumn({parts.at(0), parts.at(2), parts.at(3)});
    }
}

TFileKeys TTableDestOptions::FileKeys() const {
    TFileKeys keys = m_schemaOptions.FileKeys();
    keys += m_tableOptions.FileKeys();
    // Both keys are listed, so either one counts as belonging to these options.
    keys += TFileKeys{{DestFieldsKey}, {LegacyFieldsKey}};
    return keys;
}

bool TTableDestOptions::SameAs(const TDataConvertModel &other) const {
    // SameClassAs gives null for another class, which makes the result false before any member is
    // compared.
    const auto *o = SameClassAs<TTableDestOptions>(*this, other);
    return o && m_schemaOptions.SameAs(o->m_schemaOptions) && m_tableOptions.SameAs(o->m_tableOptions) &&
           TDestOptions::SameAs(other);
}

} // namespace tessaline
