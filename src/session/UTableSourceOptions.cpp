/*
 * Implements one source table. The base class owns the table structure through SetTableStruct, and
 * a raw pointer to it is kept here for database-specific calls. The reader comes from the source
 * factory when one is set up. PrepareSource points the reader at a select of every column for the
 * sample and refills the structure from the source database. BeforeOpenReader then swaps in a
 * select of just the chosen columns. The helper for the source database kind is made on first use.
 * Settings come from the base and both sub-options, and an "unload" section may also give a
 * comma-separated field list.
 */
#include "session/UTableSourceOptions.h"

#include "base/UAppGlobals.h"
#include "base/UException.h"
#include "base/UMyIniFile.h"
#include "db/UDBHelper.h"
#include "db/UDBObjectFactory.h"
#include "engine/UDBConvertObjectFactory.h"
#include "engine/UTableStruct.h"
#include "engine/UUniDBReader.h"

namespace tessaline {

namespace {

const QString CrLf = QStringLiteral("\r\n");
const QString SelectedFieldsKey = QStringLiteral("SelectedFields");
const QString UnloadFieldsKey = QStringLiteral("UnloadFields");

} // namespace

// Gives the types label, then one field-type line per field, joined by CRLF; the database-type
// block is added only when its label is not empty.
QString StructDescription(const TTableStruct &tableStruct, const QString &typesLabel,
                          const QString &dbTypesLabel) {
    QString text = typesLabel + CrLf + tableStruct.GetFieldTypeNames().join(CrLf);
    if (!dbTypesLabel.isEmpty())
        text += CrLf + dbTypesLabel + CrLf + tableStruct.FieldDBTypes().Text();
    return text;
}

TTableSourceOptions::TTableSourceOptions() {
    auto tableStruct = std::make_unique<TDBTableStruct>();
    tableStruct->SetFactory(SourceDBFactory());
    // The pointer is taken before ownership moves to the base, so it stays valid while the base
    // holds the structure.
    m_dbTableStruct = tableStruct.get();
    SetTableStruct(std::move(tableStruct));
    m_tableOptions.SetSchema(m_schemaOptions.Schema());
    // Without a source factory no reader is made, and every later call to Reader throws.
    if (TDBConvertObjectFactory *factory = AppGlobals().SourceConvertObjectFactory) {
        std::unique_ptr<TUniDBReader> reader = factory->CreateReader();
        m_reader = reader.get();
        SetDataReader(std::move(reader));
    }
}

TTableSourceOptions::~TTableSourceOptions() = default;

void TTableSourceOptions::SetSchema(const QString &schema) {
    m_schemaOptions.SetSchema(schema);
    m_tableOptions.SetSchema(schema);
}

void TTableSourceOptions::SetShowViews(bool on) {
    m_schemaOptions.SetShowViews(on);
    m_tableOptions.SetShowViews(on);
}

void TTableSourceOptions::SetTableName(const QString &name) {
    m_tableOptions.SetTableName(name);
    SetSuggestedDestName(name);
}

const TDBHelper &TTableSourceOptions::Helper() const {
    // The helper is made once and keeps the database type the factory had at that moment.
    if (!m_helper) {
        TDBObjectFactory *factory = SourceDBFactory();
        if (!factory)
            throw Exception(QStringLiteral("TTableSourceOptions: the source database is not set up"));
        m_helper = TDBObjectFactory::CreateDBHelper(factory->GetDBType());
    }
    return *m_helper;
}

TUniDBReader &TTableSourceOptions::Reader() {
    if (!m_reader)
        throw Exception(QStringLiteral("TTableSourceOptions: the source database is not set up"));
    return *m_reader;
}

QString TTableSourceOptions::GetQualifiedName() const {
    return Helper().QualifiedName(Schema(), TableName());
}

QString TTableSourceOptions::GetSampleSql() const {
    return QStringLiteral("select * from ") + GetQualifiedName();
}

void TTableSourceOptions::PrepareReader() {
    TUniDBReader &reader = Reader();
    reader.SetSourceKind(QStringLiteral("Table"));
    reader.SetSchemaName(Schema());
    reader.SetTableName(TableName());
    // The sample is read with every column; the rows then with the selected ones (BeforeOpenReader).
    reader.SetSql(GetSampleSql());
}

QString TTableSourceOptions::GetConvertSql() const {
    // Names come from the explicit selection. Without one, the selected positions are mapped onto
    // ColumnNames, and a position outside the list gives an empty name through value().
    QStringList names = SelectedColumnNames();
    if (names.isEmpty()) {
        for (int position : SelectedColumns())
            names.append(ColumnNames().value(position));
    }
    QStringList quoted;
    quoted.reserve(names.size());
    // A catalogue's column may begin or end with blanks: trimmed, the name would be another column,
    // or on SQLite a text of its own in every row.
    const QString table = GetQualifiedName();
    // Each name goes through the helper's select expression together with its field type from the
    // structure, so the database kind decides the quoting.
    for (const QString &name : names)
        quoted.append(Helper().GetColumnSelectExpr(table, name, m_dbTableStruct->FieldType(name)));
    return QStringLiteral("select ") + quoted.join(QLatin1Char(',')) + QStringLiteral(" from ") + table;
}

void TTableSourceOptions::BeforeOpenReader() {
    Reader().SetSql(GetConvertSql());
}

TDataReader *TTableSourceOptions::DataReader() {
    return SourceReader();
}

void TTableSourceOptions::PrepareSource() {
    PrepareReader();

    // PrepareReader runs first, so a missing reader throws before the structure is cleared.
    TDBTableStruct &tableStruct = *m_dbTableStruct;
    tableStruct.Clear();
    tableStruct.SetFactory(SourceDBFactory());
    tableStruct.SetSchemaName(Schema());
    tableStruct.SetTableName(TableName());
    tableStruct.FillStruct();
    // With selected names the structure is narrowed to them; otherwise it keeps every column the
    // source database gave.
    if (!SelectedColumnNames().isEmpty())
        tableStruct.SetFieldNames(SelectedColumnNames());
}

QString TTableSourceOptions::GetSourceDescription() const {
    return DBTableDescription(ConnectionNameOf(SourceDBFactory()), Schema(), TableName());
}

QString TTableSourceOptions::GetDescription() const {
    return TSourceOptions::GetDescription() + CrLf +
           StructDescription(TableStruct(), QStringLiteral("Source Field Types:"),
                             QStringLiteral("Source Field DB Type:"));
}

void TTableSourceOptions::SaveToFile(TMyIniFile &file, const QString &section) const {
    TSourceOptions::SaveToFile(file, section);
    m_schemaOptions.SaveToFile(file, section);
    m_tableOptions.SaveToFile(file, section);
}

void TTableSourceOptions::LoadFromFile(const TMyIniFile &file, const QString &section) {
    TSourceOptions::LoadFromFile(file, section);
    m_schemaOptions.LoadFromFile(file, section);
    m_tableOptions.LoadFromFile(file, section);
    // A source of many tables names them in its choice; the current one is set from there.
    if (SetType() == SetType1To1 && m_tableOptions.TableName().trimmed().isEmpty())
        throw file.MissingKeyError(section, TSourceTableOptions::TableKey);
    // Only a section named "unload", in any case, that has no selected names yet reads the old
    // field lists. SelectedFields wins over UnloadFields, and m_legacyFields is set only when
    // UnloadFields alone had text.
    m_legacyFields = false;
    if (section.compare(QLatin1String("unload"), Qt::CaseInsensitive) == 0 &&
        SelectedColumnNames().isEmpty()) {
        QString text = file.ReadString(section, SelectedFieldsKey, QString());
        if (text.isEmpty()) {
            text = file.ReadString(section, UnloadFieldsKey, QString());
            m_legacyFields = !text.isEmpty();
        }
        QStringList names;
        if (!text.isEmpty()) {
            // Names are split on commas and lose every double quote, so "A","B" becomes A and B;
            // an empty text sets an empty selection.
            for (QString name : text.split(QLatin1Char(',')))
                names.append(name.remove(QLatin1Char('"')));
        }
        SetSelectedColumnNames(names);
    }
}

TFileKeys TTableSourceOptions::FileKeys() const {
    TFileKeys keys = TSourceOptions::FileKeys();
    keys += m_schemaOptions.FileKeys();
    keys += m_tableOptions.FileKeys();
    keys.LegacyKeys += QStringList{SelectedFieldsKey, UnloadFieldsKey};
    return keys;
}

void TTableSourceOptions::AfterLoad() {
    // Copies the schema and the views setting into the table options and resets the suggested
    // destination name to the table name, before the schema options run their own AfterLoad.
    m_tableOptions.SetSchema(m_schemaOptions.Schema());
    m_tableOptions.SetShowViews(m_schemaOptions.ShowViews());
    SetSuggestedDestName(m_tableOptions.TableName());
    m_schemaOptions.AfterLoad();
}

bool TTableSourceOptions::SameAs(const TDataConvertModel &other) const {
    const auto *o = SameClassAs<TTableSourceOptions>(*this, other);
    return o && m_schemaOptions.SameAs(o->m_schemaOptions) && m_tableOptions.SameAs(o->m_tableOptions) &&
           TSourceOptions::SameAs(other);
}

} // namespace tessaline
