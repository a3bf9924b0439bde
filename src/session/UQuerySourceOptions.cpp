/*
 * Makes a query on the source database serve as a conversion source. The constructor installs a
 * table structure and, when the application has a source convert-object factory, a reader from
 * that factory. Both are handed to the base, and raw pointers to them are kept. PrepareSource and
 * ReadResultColumnKinds both go through ReadResultColumns, which points the reader at the query
 * text and refills the structure from the query's result columns. Saving, loading, file keys and
 * comparison chain the base's handling with the query options' own.
 */
#include "session/UQuerySourceOptions.h"

#include "base/UAppGlobals.h"
#include "base/UException.h"
#include "engine/UDBConvertObjectFactory.h"
#include "engine/UTableStruct.h"
#include "engine/UUniDBReader.h"
#include "session/UTableSourceOptions.h"

namespace tessaline {

TQuerySourceOptions::TQuerySourceOptions() {
    auto tableStruct = std::make_unique<TDBTableStruct>();
    tableStruct->SetFactory(SourceDBFactory());
    // The raw pointer must be taken before the move empties the unique pointer; from the next line
    // on the base holds the structure.
    m_dbTableStruct = tableStruct.get();
    SetTableStruct(std::move(tableStruct));
    SetSuggestedDestName(QStringLiteral("Data"));
    // Without this factory no reader is made and m_reader stays null, so any later
    // ReadResultColumns throws.
    if (TDBConvertObjectFactory *factory = AppGlobals().SourceConvertObjectFactory) {
        std::unique_ptr<TUniDBReader> reader = factory->CreateReader();
        m_reader = reader.get();
        SetDataReader(std::move(reader));
    }
}

TQuerySourceOptions::~TQuerySourceOptions() = default;

void TQuerySourceOptions::PrepareSource() {
    ReadResultColumns();
}

TNameValueList TQuerySourceOptions::ReadResultColumnKinds() {
    ReadResultColumns();
    TNameValueList kinds;
    for (const QString &name : m_dbTableStruct->FieldNames())
        kinds.Add(name, FieldTypeName(m_dbTableStruct->FieldType(name)));
    return kinds;
}

void TQuerySourceOptions::ReadResultColumns() {
    if (!m_reader)
        throw Exception(QStringLiteral("TQuerySourceOptions: the source database is not set up"));
    m_reader->SetSourceKind(QStringLiteral("Query"));
    m_reader->SetQuery(Sql());
    // The structure is cleared and given the source factory again on every call, so each read
    // reflects only the current query text.
    m_dbTableStruct->Clear();
    m_dbTableStruct->SetFactory(SourceDBFactory());
    // Fills from the reader's Sql rather than Sql() directly, so the columns are those of the text
    // the reader will run.
    m_dbTableStruct->FillFromQuery(m_reader->Sql());
}

QString TQuerySourceOptions::GetSourceDescription() const {
    const QString &sql = Sql();
    // The five extra characters mean a query of up to 84 characters is shown whole; a 90-character
    // query becomes its first 80 characters and " ...".
    if (sql.size() < QueryDescriptionLength + 5)
        return sql;
    return sql.left(QueryDescriptionLength) + QStringLiteral(" ...");
}

QString TQuerySourceOptions::GetDescription() const {
    return TSourceOptions::GetDescription() + QStringLiteral("\r\n") +
           StructDescription(TableStruct(), QStringLiteral("Source Field Types:"), QString());
}

void TQuerySourceOptions::SaveToFile(TMyIniFile &file, const QString &section) const {
    TSourceOptions::SaveToFile(file, section);
    m_queryOptions.SaveToFile(file, section);
}

void TQuerySourceOptions::LoadFromFile(const TMyIniFile &file, const QString &section) {
    TSourceOptions::LoadFromFile(file, section);
    m_queryOptions.LoadFromFile(file, section);
}

TFileKeys TQuerySourceOptions::FileKeys() const {
    TFileKeys keys = TSourceOptions::FileKeys();
    keys += m_queryOptions.FileKeys();
    return keys;
}

bool TQuerySourceOptions::SameAs(const TDataConvertModel &other) const {
    const auto *o = SameClassAs<TQuerySourceOptions>(*this, other);
    // SameClassAs gives null unless other is a TQuerySourceOptions, and the short circuit keeps
    // the base comparison from running on another class.
    return o && m_queryOptions.SameAs(o->m_queryOptions) && TSourceOptions::SameAs(other);
}

} // namespace tessaline
