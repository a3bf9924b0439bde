/*
 * Defines the option objects for the database side of a conversion: source schema, source table,
 * source query, destination schema and destination table with its load type. Each object writes
 * itself to an ini section, reads itself back, and lists through FileKeys the keys it writes and
 * the older keys it still reads. Each also compares itself with another model through SameAs.
 * Reading prefers the current key and falls back to the legacy key only when the current one is
 * empty. Schema defaults come from the global source or destination database factories, and only
 * while those are connected.
 */
#include "session/UDBSubOptions.h"

#include "base/UAppGlobals.h"
#include "base/UMyIniFile.h"
#include "db/UDBDictionary.h"
#include "db/UDBLogon.h"
#include "db/UDBObjectFactory.h"
#include "db/access/UUniConnection.h"

namespace tessaline {

namespace {

const QString SourceSchemaKey = QStringLiteral("SourceSchema");
const QString SchemaKey = QStringLiteral("Schema");
const QString ShowViewsKey = QStringLiteral("ShowViews");
// Both the source and the destination table fall back to this older key.
const QString LegacyTableKey = QStringLiteral("Table");
const QString SqlKey = QStringLiteral("Sql");
const QString DestSchemaKey = QStringLiteral("DestSchema");
const QString DestTableKey = QStringLiteral("DestTable");
const QString UpdateKeyKey = QStringLiteral("UpdateKey");
const QString CreateDestTableKey = QStringLiteral("CreateDestTable");
const QString SaveToSqlFileKey = QStringLiteral("SaveToSqlFile");
const QString SqlToSqlEncodingKey = QStringLiteral("SqlToSqlEncoding");
const QString CrLf = QStringLiteral("\r\n");

// Each link is tested in turn, so a null factory, a null connection or a closed connection all
// give false instead of a dereference.
bool IsConnected(TDBObjectFactory *factory) {
    return factory && factory->GetConnection() && factory->GetConnection()->Connected();
}

} // namespace

TDBObjectFactory *SourceDBFactory() {
    return AppGlobals().SourceDBObjectFactory;
}

TDBObjectFactory *DestDBFactory() {
    return AppGlobals().DestDBObjectFactory;
}

QString DefaultSchemaOf(TDBObjectFactory *factory) {
    // The default schema is empty unless the factory is connected.
    return IsConnected(factory) ? factory->GetDictionary()->GetDefaultSchema() : QString();
}

QString ConnectionNameOf(TDBObjectFactory *factory) {
    return factory && factory->GetLogon() ? factory->GetLogon()->GetConnectionName() : QString();
}

QString DatabaseNameOf(TDBObjectFactory *factory) {
    return factory && factory->GetDictionary() ? factory->GetDictionary()->GetDatabase() : QString();
}

// For example, ("Main", " dbo ", "T1 ") gives "DB: Main, Table: dbo.T1". A blank schema leaves out
// both the schema and its dot.
QString DBTableDescription(const QString &connectionName, const QString &schema, const QString &table) {
    const QString trimmedSchema = schema.trimmed();
    QString text = QStringLiteral("DB: ") + connectionName + QStringLiteral(", Table: ");
    if (!trimmedSchema.isEmpty())
        text += trimmedSchema + QLatin1Char('.');
    return text + table.trimmed();
}

QString ReadStringOrLegacy(const TMyIniFile &file, const QString &section, const QString &key,
                           const QString &legacyKey) {
    const QString value = file.ReadString(section, key, QString());
    // The legacy key is read only when the current key is absent or empty, so a non-empty current
    // value always wins.
    return value.isEmpty() ? file.ReadString(section, legacyKey, QString()) : value;
}

// ---- TSourceSchemaOptions

TSourceSchemaOptions::TSourceSchemaOptions() : m_schema(DefaultSchemaOf(SourceDBFactory())) {}

void TSourceSchemaOptions::RefreshTableNames() {
    TDBObjectFactory *factory = SourceDBFactory();
    // Without a connection, the previous list of names is kept unchanged.
    if (!IsConnected(factory))
        return;
    TDBDictionary &dictionary = *factory->GetDictionary();
    m_tableNames = dictionary.GetTables(m_schema);
    if (m_showViews)
        m_tableNames += dictionary.GetViews(m_schema);
}

void TSourceSchemaOptions::SaveToFile(TMyIniFile &file, const QString &section) const {
    // Only the current key is written. The legacy "Schema" key is read but never written.
    file.WriteString(section, SourceSchemaKey, m_schema);
    file.WriteBool(section, ShowViewsKey, m_showViews);
}

void TSourceSchemaOptions::LoadFromFile(const TMyIniFile &file, const QString &section) {
    m_schema = ReadStringOrLegacy(file, section, SourceSchemaKey, SchemaKey);
    m_showViews = file.ReadCheckedBool(section, ShowViewsKey, false);
}

TFileKeys TSourceSchemaOptions::FileKeys() const {
    // The first list holds the keys this class writes, and the second holds the older keys it only
    // reads.
    return {{SourceSchemaKey, ShowViewsKey}, {SchemaKey}};
}

bool TSourceSchemaOptions::SameAs(const TDataConvertModel &other) const {
    // SameClassAs gives null when the other model is of a different class, which makes SameAs
    // false.
    const auto *o = SameClassAs<TSourceSchemaOptions>(*this, other);
    return o && m_schema == o->m_schema && m_showViews == o->m_showViews;
}

// ---- TSourceTableOptions

const QString TSourceTableOptions::TableKey = QStringLiteral("SourceTable");

void TSourceTableOptions::SaveToFile(TMyIniFile &file, const QString &section) const {
    file.WriteString(section, TableKey, m_tableName);
}

void TSourceTableOptions::LoadFromFile(const TMyIniFile &file, const QString &section) {
    m_tableName = ReadStringOrLegacy(file, section, TableKey, LegacyTableKey);
}

TFileKeys TSourceTableOptions::FileKeys() const {
    return {{TableKey}, {LegacyTableKey}};
}

bool TSourceTableOptions::SameAs(const TDataConvertModel &other) const {
    const auto *o = SameClassAs<TSourceTableOptions>(*this, other);
    return o && m_tableName == o->m_tableName;
}

// ---- TSourceQueryOptions

const QString TSourceQueryOptions::LineBreakMark = QStringLiteral("{<br>}");

void TSourceQueryOptions::SaveToFile(TMyIniFile &file, const QString &section) const {
    // A lone CR or LF would still break the line: each becomes the mark as well.
    QString text = m_sql;
    // CRLF is replaced first so that each pair becomes one mark, not two. "a\r\nb" is written as
    // "a{<br>}b".
    text.replace(CrLf, LineBreakMark);
    text.replace(QLatin1Char('\r'), LineBreakMark);
    text.replace(QLatin1Char('\n'), LineBreakMark);
    file.WriteString(section, SqlKey, text);
}

void TSourceQueryOptions::LoadFromFile(const TMyIniFile &file, const QString &section) {
    // Every mark comes back as CRLF, so a lone LF saved earlier loads as CRLF.
    m_sql = file.ReadString(section, SqlKey, QString()).replace(LineBreakMark, CrLf);
    // A query that is blank or whitespace-only is reported as a missing key.
    if (m_sql.trimmed().isEmpty())
        throw file.MissingKeyError(section, SqlKey);
}

TFileKeys TSourceQueryOptions::FileKeys() const {
    return {{SqlKey}, {}};
}

bool TSourceQueryOptions::SameAs(const TDataConvertModel &other) const {
    const auto *o = SameClassAs<TSourceQueryOptions>(*this, other);
    // Text that differs only in surrounding whitespace counts as the same.
    return o && m_sql.trimmed() == o->m_sql.trimmed();
}

// ---- TDestSchemaOptions

TDestSchemaOptions::TDestSchemaOptions() : m_schema(DefaultSchemaOf(DestDBFactory())) {}

void TDestSchemaOptions::SaveToFile(TMyIniFile &file, const QString &section) const {
    file.WriteString(section, DestSchemaKey, m_schema);
}

void TDestSchemaOptions::LoadFromFile(const TMyIniFile &file, const QString &section) {
    m_schema = ReadStringOrLegacy(file, section, DestSchemaKey, SchemaKey);
}

TFileKeys TDestSchemaOptions::FileKeys() const {
    return {{DestSchemaKey}, {SchemaKey}};
}

bool TDestSchemaOptions::SameAs(const TDataConvertModel &other) const {
    const auto *o = SameClassAs<TDestSchemaOptions>(*this, other);
    return o && m_schema == o->m_schema;
}

// ---- TDestTableOptions

const QString TDestTableOptions::Append = QStringLiteral("Append");
const QString TDestTableOptions::Replace = QStringLiteral("Replace");
const QString TDestTableOptions::Update = QStringLiteral("Update");
const QString TDestTableOptions::Upsert = QStringLiteral("Upsert");
const QString TDestTableOptions::StructOnly = QStringLiteral("Struct Only");
const QString TDestTableOptions::ToBeCreated = QStringLiteral("To Be Created");

const QString TDestTableOptions::LoadTypeKey = QStringLiteral("LoadType");

// The numbers are Append 0, Replace 1, Update 2 and Upsert 3. Struct Only gives -1, which means no
// number is stored.
int TDestTableOptions::LoadTypeNumber(const QString &loadType) {
    if (loadType == Append)
        return 0;
    if (loadType == Update)
        return 2;
    if (loadType == Upsert)
        return 3;
    if (loadType == StructOnly)
        return -1;
    // An empty load type is stored as the default, Replace.
    return 1;
}

QString TDestTableOptions::LoadTypeOfNumber(int number) {
    switch (number) {
    case 0:
        return Append;
    case 1:
        return Replace;
    case 2:
        return Update;
    case 3:
        return Upsert;
    // Any other number, Struct Only's included, gives an empty load type.
    default:
        return {};
    }
}

QString TDestTableOptions::ReadLoadType(const TMyIniFile &file, const QString &section,
                                        QString (*ofNumber)(int)) {
    // Names match without regard to case and come back in their canonical spelling, so "upsert"
    // gives "Upsert". A number goes through ofNumber, so "3" gives Upsert, while "7" or "-1"
    // throw. An absent key gives empty.
    const QString text = file.ReadString(section, LoadTypeKey, QString());
    if (text.isEmpty())
        return text;
    for (const QString *loadType : {&Append, &Replace, &Update, &Upsert, &StructOnly}) {
        if (text.compare(*loadType, Qt::CaseInsensitive) == 0)
            return *loadType;
    }
    bool ok = false;
    const int number = text.toInt(&ok);
    const QString loadType = ok ? ofNumber(number) : QString();
    if (loadType.isEmpty())
        throw file.ValueError(section, LoadTypeKey,
                              QStringLiteral("is not a load type (Append, Replace, Update, Upsert, Struct "
                                             "Only, or its number)"));
    return loadType;
}

void TDestTableOptions::SaveToFile(TMyIniFile &file, const QString &section) const {
    file.WriteString(section, DestTableKey, m_tableName);
    // Written only when set, so that the files of sessions that never create a table stay as they were.
    if (m_createDestTable)
        file.WriteBool(section, CreateDestTableKey, true);
    else
        file.DeleteKey(section, CreateDestTableKey);
    const int number = LoadTypeNumber(m_loadType);
    // Struct Only removes the key instead of writing a number.
    if (number >= 0)
        file.WriteInteger(section, LoadTypeKey, number);
    else
        file.DeleteKey(section, LoadTypeKey);
    // The update key is kept only for the two load types that use it, and removed otherwise.
    if (m_loadType == Update || m_loadType == Upsert)
        file.WriteString(section, UpdateKeyKey, m_updateKey);
    else
        file.DeleteKey(section, UpdateKeyKey);
    file.WriteString(section, SaveToSqlFileKey, m_sqlFile);
    file.WriteString(section, SqlToSqlEncodingKey, m_sqlEncoding);
}

void TDestTableOptions::LoadFromFile(const TMyIniFile &file, const QString &section) {
    m_tableName = ReadStringOrLegacy(file, section, DestTableKey, LegacyTableKey);
    // A blank destination table is reported as a missing key.
    if (m_tableName.trimmed().isEmpty())
        throw file.MissingKeyError(section, DestTableKey);
    m_createDestTable = file.ReadCheckedBool(section, CreateDestTableKey, false);
    m_loadType = ReadLoadType(file, section, LoadTypeOfNumber);
    // An absent load type loads as Append.
    if (m_loadType.isEmpty())
        m_loadType = Append;
    m_updateKey = file.ReadString(section, UpdateKeyKey, QString());
    m_sqlFile = file.ReadString(section, SaveToSqlFileKey, QString());
    m_sqlEncoding = file.ReadString(section, SqlToSqlEncodingKey, QString());
}

TFileKeys TDestTableOptions::FileKeys() const {
    return {
        {DestTableKey, CreateDestTableKey, LoadTypeKey, UpdateKeyKey, SaveToSqlFileKey, SqlToSqlEncodingKey},
        {LegacyTableKey}};
}

bool TDestTableOptions::SameAs(const TDataConvertModel &other) const {
    const auto *o = SameClassAs<TDestTableOptions>(*this, other);
    // All six stored fields must match exactly.
    return o && m_tableName == o->m_tableName && m_createDestTable == o->m_createDestTable &&
           m_loadType == o->m_loadType && m_updateKey == o->m_updateKey && m_sqlFile == o->m_sqlFile &&
           m_sqlEncoding == o->m_sqlEncoding;
}

} // namespace tessaline
