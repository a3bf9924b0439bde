/*
 * Tracks the foreign keys of a many-table run through a fixed order of calls: Start, then for each
 * table KeysOf before its creation and TableCreated after it, TableLoaded once its rows are in,
 * and Finish at the end. Table names are compared lower-cased throughout. KeysOf keeps the keys it
 * hands out, with their referenced source tables, so that TableCreated can pair them by position
 * with the statements that add them. Those statements wait until both tables of each key are
 * loaded, and Finish reports whatever still waits.
 */
#include "session/URunForeignKeys.h"

#include "base/UException.h"
#include "base/UFailures.h"
#include "db/UDBObjectFactory.h"
#include "db/USqlExecutor.h"
#include "log/ULog.h"
#include "session/UDBSubOptions.h"

namespace tessaline {

namespace {

// A line for the user: on the program's log and on the command-line run's log.
void Warn(const QString &line) {
    TLog::Global().Warn(line);
    TLog::CmdLine().Warn(line);
}

QString KeyOfTable(const QString &name, const QString &table) {
    return QStringLiteral("Foreign key ") + name + QStringLiteral(" of table ") + table;
}

} // namespace

void TRunForeignKeys::Start(bool enabled, const QHash<QString, QString> &destNames,
                            const QHash<QString, QList<TForeignKey>> &sourceKeys) {
    Clear();
    m_enabled = enabled;
    for (auto at = destNames.cbegin(); at != destNames.cend(); ++at)
        m_destNames.insert(at.key().toLower(), at.value());
    for (auto at = sourceKeys.cbegin(); at != sourceKeys.cend(); ++at)
        m_sourceKeys.insert(at.key().toLower(), at.value());
}

void TRunForeignKeys::Clear() {
    m_enabled = false;
    m_destNames.clear();
    m_sourceKeys.clear();
    m_created.clear();
    m_loaded.clear();
    m_handedOut.clear();
    m_handedOutSources.clear();
    m_waiting.clear();
}

QList<TForeignKey> TRunForeignKeys::KeysOf(const QString &sourceTable, const QString &destSchema,
                                           bool withTableOnly) {
    // A handout left by a KeysOf call that no TableCreated followed is dropped, so statements
    // never pair with keys of another table.
    m_handedOut.clear();
    m_handedOutSources.clear();
    const QString source = sourceTable.toLower();
    if (!m_enabled || !m_destNames.contains(source))
        return {};
    // The key is taken by value, so the renaming below leaves m_sourceKeys untouched.
    for (TForeignKey key : m_sourceKeys.value(source)) {
        const QString referenced = key.ReferencedTable.toLower();
        // Both ends are tables of this run: a key into another table could not hold its rows.
        const auto destName = m_destNames.constFind(referenced);
        if (destName == m_destNames.cend())
            continue;
        // A self-referencing key never waits for another table; otherwise, under withTableOnly,
        // the referenced table must already be created or the key is dropped with a warning.
        if (withTableOnly && referenced != source && !m_created.contains(referenced)) {
            Warn(KeyOfTable(key.Name, m_destNames.value(source)) + QStringLiteral(" is not created: ") +
                 QStringLiteral("the target declares a key only with its table, and table ") +
                 destName.value() + QStringLiteral(" is created after it"));
            continue;
        }
        key.ReferencedSchema = destSchema;
        key.ReferencedTable = destName.value();
        m_handedOut << key;
        m_handedOutSources << referenced;
    }
    return m_handedOut;
}

void TRunForeignKeys::TableCreated(const QString &sourceTable, const QString &destTable,
                                   const QStringList &statements) {
    const QString source = sourceTable.toLower();
    m_created.insert(source);
    // Statements pair with handed-out keys by position and stop at the shorter list; an empty
    // list, as when keys went into CREATE TABLE, leaves nothing waiting.
    for (qsizetype i = 0; i < statements.size() && i < m_handedOut.size(); ++i) {
        const TForeignKey &key = m_handedOut.at(i);
        m_waiting.append({source, m_handedOutSources.at(i), destTable, key.Name, statements.at(i)});
    }
    m_handedOut.clear();
    m_handedOutSources.clear();
}

void TRunForeignKeys::TableLoaded(const QString &sourceTable) {
    const QString source = sourceTable.toLower();
    // Loads of tables this run did not create are ignored.
    if (!m_created.contains(source))
        return;
    m_loaded.insert(source);
    TFailures failures;
    for (qsizetype i = 0; i < m_waiting.size();) {
        const TWaitingKey &key = m_waiting.at(i);
        if (!m_loaded.contains(key.sourceTable) || !m_loaded.contains(key.referencedSource)) {
            ++i;
            continue;
        }
        failures.Run([&] { DestDBFactory()->GetSqlExecutor()->Execute(key.statement); },
                     QStringLiteral("Can not create foreign key ") + key.name + QStringLiteral(" of table ") +
                         key.destTable + QStringLiteral(": ") + key.statement);
        // The key leaves the waiting list after its attempt, and i is not advanced because
        // removeAt shifts the next key into position i.
        m_waiting.removeAt(i);
    }
    // Thrown only after the loop, once every key whose tables are both loaded has had its attempt.
    failures.ThrowIfAny();
}

QStringList TRunForeignKeys::Finish() {
    QStringList lines;
    for (const TWaitingKey &key : m_waiting) {
        // Names the source table when its rows are missing, else the referenced one; when both are
        // missing only the key's own table is named.
        const QString missing = m_loaded.contains(key.sourceTable) ? key.referencedSource : key.sourceTable;
        lines << KeyOfTable(key.name, key.destTable) + QStringLiteral(" is not created: the rows of table ") +
                     m_destNames.value(missing) + QStringLiteral(" were not loaded");
    }
    for (const QString &line : lines)
        Warn(line);
    // Clear also resets m_enabled, so a later KeysOf without a new Start hands out nothing.
    Clear();
    return lines;
}

} // namespace tessaline
