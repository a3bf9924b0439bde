#include "session/UMissingTableCreator.h"

#include "base/UException.h"
#include "base/UFailures.h"
#include "db/UDBObjectFactory.h"
#include "schema/UCreateDestTableCommand.h"
#include "schema/UTableCreator.h"
#include "session/UDBSubOptions.h"
#include "session/URunForeignKeys.h"

namespace tessaline {

TMissingTableCreator::TMissingTableCreator() = default;

TMissingTableCreator::~TMissingTableCreator() = default;

TCreateDestTableCommand &TMissingTableCreator::StartItem() {
    m_created = false;
    m_finishPending = false;
    TDBObjectFactory *dest = DestDBFactory();
    if (!dest || !SourceDBFactory())
        throw Exception(QStringLiteral("TMissingTableCreator: the databases are not set up"));
    if (!m_command)
        m_command = std::make_unique<TCreateDestTableCommand>(dest);
    return *m_command;
}

QString TMissingTableCreator::FromSourceTable(const QString &sourceSchema, const QString &sourceTable,
                                              const QString &destSchema, const QString &destTable,
                                              TRunForeignKeys *foreignKeys) {
    TCreateDestTableCommand &command = StartItem();
    if (command.TableExists(destSchema, destTable))
        return destTable;
    m_created = true;
    if (foreignKeys)
        command.SetForeignKeys(
            foreignKeys->KeysOf(sourceTable, destSchema, !command.Creator().CanAddForeignKeys()));
    QString created;
    try {
        created = command.CreateFromSource(SourceDBFactory()->GetDBType(), sourceSchema, destTable,
                                           destSchema, DestDBFactory()->GetDBType(), sourceTable);
    } catch (...) {
        // The keys belong to this table only, which was not made.
        command.SetForeignKeys({});
        throw;
    }
    m_finishPending = true;
    if (foreignKeys)
        foreignKeys->TableCreated(sourceTable, created, command.ForeignKeySQLs());
    return created;
}

QString TMissingTableCreator::FromFieldKinds(const QString &destSchema, const QString &destTable,
                                             const TNameValueList &fieldKinds) {
    TCreateDestTableCommand &command = StartItem();
    // The name the table gets, so that the next run finds the table made by this one.
    const QString name = command.Creator().NormalizeTableName(destTable);
    if (command.TableExists(destSchema, name))
        return name;
    m_created = true;
    return command.CreateFromFieldKinds(destSchema, name, fieldKinds);
}

void TMissingTableCreator::FinishCreatedTable() {
    // Only the table made for this item has statements waiting; a table that existed keeps its
    // indexes and counters, and a previous item's statements ran after that item.
    if (!m_created || !m_finishPending || !m_command)
        return;
    m_finishPending = false;
    // A counter that cannot move keeps no index from being built; both failures are told.
    TFailures failures;
    failures.Run([this] { m_command->MoveIdentityCounters(); });
    failures.Run([this] { m_command->CreateIndexes(); });
    failures.ThrowIfAny();
}

} // namespace tessaline
