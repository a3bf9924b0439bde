/*
 * Builds the reader, writer and date layout parser objects by kind. The kind comes from the
 * connection's provider name, and each reader and writer is handed the factory's connection. A
 * side written as scripts gets the writer of its offline target instead of a database writer.
 */
#include "engine/UDBConvertObjectFactory.h"

#include "db/UDBKindNames.h"
#include "db/UDBLogon.h"
#include "db/UOfflineTarget.h"
#include "db/access/UUniConnection.h"
#include "engine/UDBReadSettings.h"
#include "engine/UDBWriter.h"
#include "engine/UDateFormatParser.h"
#include "engine/UUniDBReader.h"

namespace tessaline {

std::unique_ptr<TUniDBReader> TDBConvertObjectFactory::CreateReader() const {
    // Without a connection the prefix comes from an empty provider name, and the reader gets a
    // null connection.
    const QString prefix = GetClassPrefix(m_connection ? m_connection->ProviderName() : QString());
    std::unique_ptr<TUniDBReader> reader =
        prefix == QStringLiteral("DB2") ? CreateKindObject<TUniDBReader>(prefix, QStringLiteral("Reader"))
                                        : std::make_unique<TUniDBReader>();
    reader->SetConnection(m_connection);
    // Rows per fetch come from config.ini, read once (1..65535, else 50).
    reader->SetFetchRows(TDBReadSettings::ReadBuffer());
    return reader;
}

std::unique_ptr<TUniDBWriter> TDBConvertObjectFactory::CreateWriter() const {
    const QString provider = m_connection ? m_connection->ProviderName() : QString();
    std::unique_ptr<TUniDBWriter> writer = CreateKindObject<TUniDBWriter>(provider, QStringLiteral("Writer"));
    writer->SetConnection(m_connection);
    return writer;
}

bool TDBConvertObjectFactory::IsOffline() const {
    return m_logon && m_logon->Offline();
}

std::unique_ptr<TDBWriter> TDBConvertObjectFactory::CreateTableWriter() const {
    if (!IsOffline())
        return CreateWriter();
    // IsOffline has just checked that the logon and its offline target exist; the target's writer
    // is cast to the table writer type.
    return ObjectAs<TDBWriter>(m_logon->Offline()->CreateWriter());
}

std::unique_ptr<TDateFormatParser> TDBConvertObjectFactory::CreateDateFormatParser(const QString &kind) {
    return CreateKindObject<TDateFormatParser>(kind, QStringLiteral("DateFormatParser"));
}

} // namespace tessaline
