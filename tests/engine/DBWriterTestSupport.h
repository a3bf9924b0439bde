#pragma once

#include "db/UDBObjectFactory.h"
#include "db/access/UUniConnection.h"
#include "engine/UDBWriter.h"
#include "engine/UTableStruct.h"
#include "kinds/postgres/UPostgresWriter.h"
#include "kinds/sqlite/USqliteWriter.h"

#include <memory>

#include <QList>
#include <QString>
#include <QStringList>

namespace tessaline::test {

//! A destination database of a kind ("Sqlite": a new file; "Postgres": the test server) with the
//! writer's connection (through the kind's object factory) and a second connection for checks.
class TWriterDB {
public:
    //! Null when the kind's database is not available (the test server not running).
    static std::unique_ptr<TWriterDB> Open(const QString &kind);

    const QString &Kind() const { return m_kind; }
    TDBObjectFactory &Factory() { return *m_factory; }
    TUniConnection &Connection() { return *m_factory->GetConnection(); }
    //! The schema tables are in: "public" on PostgreSQL, none on SQLite.
    QString Schema() const;
    //! Runs statements separated by ";" + line feed on the writer's connection.
    void Run(const QString &sql);
    //! Every row of a select, read through the second connection: what other sessions see. NULL is
    //! the text "<null>".
    QList<QStringList> Rows(const QString &sql);

private:
    QString m_kind;
    std::unique_ptr<TDBObjectFactory> m_factory;
    std::unique_ptr<TUniConnection> m_reader;
};

//! A writer of the kind that uses the named strategy.
template <class Base> class TModeWriter : public Base {
public:
    explicit TModeWriter(const QString &mode) : m_mode(mode) {}
    void ChooseWriteMode() override { this->SetWriteMode(m_mode); }

private:
    QString m_mode;
};

//! The kind's registered writer class under a strategy: TSqliteWriter or TPostgresWriter.
std::unique_ptr<TUniDBWriter> KindWriter(const QString &kind, const QString &mode);

//! A table's structure filled from the database, with load type and update key.
std::unique_ptr<TDBTableStruct> FilledStruct(TWriterDB &db, const QString &table, const QString &loadType,
                                             const QString &updateKey = QString());

//! A row the writer refused: its 1-based number among the rows given and the message.
struct TRowError {
    int Row = 0;
    QString Message;
};

//! Runs rows through the writer as the row loop does: BeforeWork, per row BeginRecord, SetValue per
//! column and Write (a row whose SetValue fails is not written), Flush, AfterWork. Refused rows of a
//! batch are mapped back to their row numbers through their offsets among the pending rows.
QList<TRowError> LoadRows(TUniDBWriter &writer, const QList<QStringList> &rows);

//! The row numbers of the errors.
QList<int> RowNumbers(const QList<TRowError> &errors);

} // namespace tessaline::test
