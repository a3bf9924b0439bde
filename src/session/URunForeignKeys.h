#pragma once

#include "db/UDBDictionary.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace tessaline {

//! The foreign keys among the tables a many-table run creates. A key is made once the rows of both
//! its tables are loaded, so that the order of the load does not matter and rows that break a key
//! cost the key (reported with table and constraint), never the rows. Where a kind declares keys
//! only with their table, a key goes into the CREATE TABLE of its table when the table it references
//! is there by then. A key into a table the run does not create is not made. Main thread only.
class TRunForeignKeys {
public:
    //! A new run. destNames holds, for each source table whose destination table the run creates,
    //! the name that table gets; sourceKeys the source table's foreign keys. Nothing is made when
    //! the run is off.
    void Start(bool enabled, const QHash<QString, QString> &destNames,
               const QHash<QString, QList<TForeignKey>> &sourceKeys);
    //! Forgets the run.
    void Clear();

    //! The keys the new table of the source table gets, their referenced tables renamed to the
    //! destination's; withTableOnly where the kind declares keys only with the table. Each key left
    //! out for that reason is named in a warning line.
    QList<TForeignKey> KeysOf(const QString &sourceTable, const QString &destSchema, bool withTableOnly);
    //! The source table's table is made: the statements that add its keys (one per key KeysOf gave,
    //! none where they went into CREATE TABLE) wait for the rows of both tables of each key.
    void TableCreated(const QString &sourceTable, const QString &destTable, const QStringList &statements);
    //! The rows of the source table's table are loaded: runs each waiting statement whose tables are
    //! both loaded now. Throws Exception with each key that could not be made: its table, its
    //! constraint, the statement and the database's message.
    void TableLoaded(const QString &sourceTable);
    //! Warning lines for the keys that were never made because a table of theirs was not loaded,
    //! and forgets the run.
    QStringList Finish();

private:
    struct TWaitingKey {
        QString sourceTable;
        QString referencedSource;
        QString destTable;
        QString name;
        QString statement;
    };

    bool m_enabled = false;
    //! Lower-cased source table -> destination table, for the tables the run creates.
    QHash<QString, QString> m_destNames;
    QHash<QString, QList<TForeignKey>> m_sourceKeys;
    //! Lower-cased source tables whose tables are made, and those whose rows are loaded.
    QSet<QString> m_created;
    QSet<QString> m_loaded;
    //! Keys handed out by KeysOf for the table being made.
    QList<TForeignKey> m_handedOut;
    //! The lower-cased source tables the handed-out keys reference.
    QStringList m_handedOutSources;
    QList<TWaitingKey> m_waiting;
};

} // namespace tessaline
