/*
 * Opens a destination database of a kind for writer tests and drives a writer through rows the way
 * the row loop does. TWriterDB::Open points two connections at the same database: the factory's
 * connection, which the writer and Run use, and a separate reader, so Rows sees what other
 * sessions see. KindWriter and FilledStruct build the writer and the table structure it writes to.
 * LoadRows returns refused rows as 1-based row numbers and maps batch failures back through a list
 * of the row numbers the writer still holds. Open comes first, since every other helper works on
 * its result.
 */
#include "DBWriterTestSupport.h"

#include "TestSupport.h"
#include "app/UDBClassInit.h"
#include "db/access/UUniField.h"
#include "db/access/UUniQuery.h"
#include "engine/UDBConvertObjectFactory.h"
#include "fixtures/UPostgresTestServer.h"

#include <algorithm>

namespace tessaline::test {

namespace {

// For SQLite only the file path is set; any other kind gets the PostgreSQL test server's host,
// port, database and credentials.
void Configure(TUniConnection &connection, const QString &kind, const QString &file) {
    if (kind == QLatin1String("Sqlite")) {
        connection.SetDatabase(file);
        return;
    }
    const TPostgresTestServer server;
    connection.SetServer(server.Host());
    connection.SetPort(server.Port());
    connection.SetDatabase(server.Database());
    connection.SetUsername(server.User());
    connection.SetPassword(server.Password());
}

} // namespace

std::unique_ptr<TWriterDB> TWriterDB::Open(const QString &kind) {
    InitDBClasses();
    // Returns null instead of failing when the Postgres server cannot be reached.
    if (kind == QLatin1String("Postgres") && !TPostgresTestServer().Available())
        return nullptr;
    auto db = std::make_unique<TWriterDB>();
    db->m_kind = kind;
    db->m_factory = std::make_unique<TDBObjectFactory>(kind);
    // Both connections get this path, so on SQLite the reader opens the file the writer writes;
    // the Postgres branch of Configure ignores it.
    const QString file = NewTempFolder(QStringLiteral("dbwriter")) + QStringLiteral("/w.db");
    Configure(db->Connection(), kind, file);
    db->Connection().Connect();
    db->m_reader = TDBObjectFactory::CreateConnection(kind);
    Configure(*db->m_reader, kind, file);
    db->m_reader->Connect();
    return db;
}

QString TWriterDB::Schema() const {
    return m_kind == QLatin1String("Postgres") ? QStringLiteral("public") : QString();
}

void TWriterDB::Run(const QString &sql) {
    // Splits only on ";" followed by a line feed, so a semicolon inside a line stays in its
    // statement; for example "a;\nb;\n" runs "a" and then "b", and blank pieces are skipped.
    for (const QString &statement : sql.split(QStringLiteral(";\n"), Qt::SkipEmptyParts)) {
        if (!statement.trimmed().isEmpty())
            Connection().ExecSQL(statement);
    }
}

QList<QStringList> TWriterDB::Rows(const QString &sql) {
    TUniQuery query(m_reader.get());
    query.SetParamCheck(false);
    query.SetSQL(sql);
    query.Open();
    QList<QStringList> rows;
    while (!query.Eof()) {
        QStringList row;
        for (int i = 0; i < query.FieldCount(); ++i) {
            const TUniField &field = query.Fields(i);
            // NULL becomes "<null>" so that it differs from an empty text.
            row.append(field.IsNull() ? QStringLiteral("<null>") : field.AsString());
        }
        rows.append(row);
        query.Next();
    }
    return rows;
}

std::unique_ptr<TUniDBWriter> KindWriter(const QString &kind, const QString &mode) {
    // Any kind other than "Postgres" gets the SQLite writer.
    if (kind == QLatin1String("Postgres"))
        return std::make_unique<TModeWriter<TPostgresWriter>>(mode);
    return std::make_unique<TModeWriter<TSqliteWriter>>(mode);
}

std::unique_ptr<TDBTableStruct> FilledStruct(TWriterDB &db, const QString &table, const QString &loadType,
                                             const QString &updateKey) {
    auto tableStruct = std::make_unique<TDBTableStruct>();
    tableStruct->SetFactory(&db.Factory());
    tableStruct->SetSchemaName(db.Schema());
    tableStruct->SetTableName(table);
    // FillStruct reads the columns from the database, so the table must already exist.
    tableStruct->FillStruct();
    tableStruct->SetLoadType(loadType);
    tableStruct->SetUpdateKey(updateKey);
    return tableStruct;
}

QList<TRowError> LoadRows(TUniDBWriter &writer, const QList<QStringList> &rows) {
    QList<TRowError> errors;
    QList<int> pending;
    // Each failed row's offset indexes pending, and -1 stands in when the offset is out of range;
    // pending then keeps only its last PendingRowCount entries. For example, with pending [3,4,5]
    // and a failure at offset 1, row 4 is recorded, and if the writer still holds one row, pending
    // becomes [5].
    auto refused = [&](const TBatchWriteError &e) {
        for (const TFailedRow &row : e.FailedRows())
            errors.append({pending.value(row.Offset, -1), row.Message});
        pending = pending.mid(pending.size() - writer.PendingRowCount());
    };
    writer.BeforeWork();
    for (int i = 0; i < rows.size(); ++i) {
        const int number = i + 1;
        writer.BeginRecord();
        try {
            for (int c = 0; c < rows.at(i).size(); ++c)
                writer.SetValue(c, rows.at(i).at(c));
        } catch (const Exception &e) {
            errors.append({number, e.Message()});
            continue;
        }
        if (writer.IsBatchMode())
            pending.append(number);
        try {
            writer.Write();
        } catch (const TBatchWriteError &e) {
            refused(e);
        } catch (const Exception &e) {
            // Outside a batch failure, the error belongs to the row just written.
            errors.append({number, e.Message()});
        }
        // Drops the rows the writer has already sent; with pending [1,2,3] and nothing left in the
        // writer, pending becomes empty.
        if (writer.IsBatchMode())
            pending = pending.mid(pending.size() - writer.PendingRowCount());
    }
    try {
        // Flush sends the rows still held, and its batch failure is mapped in the same way.
        writer.Flush();
    } catch (const TBatchWriteError &e) {
        refused(e);
    }
    writer.AfterWork();
    // Batch failures are reported after later rows, so the errors are sorted back into row order.
    std::sort(errors.begin(), errors.end(),
              [](const TRowError &a, const TRowError &b) { return a.Row < b.Row; });
    return errors;
}

QList<int> RowNumbers(const QList<TRowError> &errors) {
    QList<int> numbers;
    for (const TRowError &e : errors)
        numbers.append(e.Row);
    return numbers;
}

} // namespace tessaline::test
