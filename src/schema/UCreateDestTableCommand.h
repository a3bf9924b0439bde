#pragma once

#include "base/UNameValueList.h"

#include <memory>

#include <QList>
#include <QString>
#include <QStringList>

namespace tessaline {

class TDBDictionary;
class TDBObjectFactory;
struct TForeignKey;
class TTableCreator;
class TTableInfo;

//! Creates missing destination tables without the create-table dialog: from a source table's
//! description or from a list of column types. The indexes of a table made from a source wait for
//! CreateIndexes, so that they are built once over the loaded rows, and its identity counters for
//! MoveIdentityCounters, so that they start past the loaded keys. Main thread only.
class TCreateDestTableCommand {
public:
    //! The destination side (not owned): its kind's table creator runs on its SQL executor.
    explicit TCreateDestTableCommand(TDBObjectFactory *destFactory);
    ~TCreateDestTableCommand();

    //! Maps the source table (through the process-wide source side) and creates the table without its
    //! indexes; returns the created table's name.
    QString CreateFromSource(const QString &sourceKind, const QString &sourceSchema, const QString &destTable,
                             const QString &destSchema, const QString &destKind, const QString &sourceTable);
    //! The same with the source description read through the given dictionary.
    QString CreateFromSource(TDBDictionary &sourceDictionary, const QString &sourceKind,
                             const QString &sourceSchema, const QString &destTable, const QString &destSchema,
                             const QString &destKind, const QString &sourceTable);
    //! The foreign keys (into destination tables) the next table made from a source gets: written
    //! into its CREATE TABLE or held in ForeignKeySQLs, as the kind declares them.
    void SetForeignKeys(const QList<TForeignKey> &keys) { m_foreignKeys = keys; }
    //! The statements that add the foreign keys of the last table built, one per key of
    //! SetForeignKeys; empty where they went into its CREATE TABLE.
    const QStringList &ForeignKeySQLs() const;
    //! Runs the index statements of the last table built.
    void CreateIndexes();
    //! Moves the identity counters of the last table built past the keys it holds.
    void MoveIdentityCounters();
    //! Creates a table of the columns "name=type" (a bare name takes the default type) with its
    //! names normalised for the kind; returns the table's name.
    QString CreateFromFieldTypes(const QString &schema, const QString &table, const QStringList &list);
    //! Creates a table for a source known only by its columns' field kinds (column name -> "ftInteger",
    //! "string", ...), each column taking the destination kind's type for its kind; returns the
    //! table's name as normalised for the kind.
    QString CreateFromFieldKinds(const QString &schema, const QString &table,
                                 const TNameValueList &fieldKinds);
    //! Whether the destination schema has a table of that name, without regard to case.
    bool TableExists(const QString &schema, const QString &table) const;

    TTableCreator &Creator() const { return *m_creator; }

private:
    QString Create(std::unique_ptr<TTableInfo> tableInfo, bool withIndexes);
    QString CreateFromColumnTypes(const QString &schema, const QString &table, const TNameValueList &types);

    TDBObjectFactory *m_destFactory;
    std::unique_ptr<TTableCreator> m_creator;
    std::unique_ptr<TTableInfo> m_tableInfo;
    QList<TForeignKey> m_foreignKeys;
};

} // namespace tessaline
