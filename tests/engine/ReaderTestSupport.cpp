/*
 * Builds a SQLite test fixture that pairs a connection with a TUniDBReader bound to it, plus
 * helpers that run SQL scripts on that connection and drain the reader. SqliteSide comes first: it
 * sets up the database classes, connects to a new file and points the reader at the connection.
 * Run and CreateTenRows then put data in through the connection, and ReadAll takes it back out
 * through the reader.
 */
#include "ReaderTestSupport.h"

#include "TestSupport.h"
#include "app/UDBClassInit.h"
#include "db/UDBObjectFactory.h"
#include "db/access/UUniScript.h"

namespace tessaline::test {

void TReaderSide::Run(const QString &sql) const {
    TUniScript script(connection.get());
    script.SetSQL(sql);
    script.Execute();
}

// Opens the reader and copies each row column by column until HasNext turns false. GetFieldCount
// is asked again for every row. The reader is left open afterwards, so a second call opens it
// again.
QList<QStringList> TReaderSide::ReadAll() {
    QList<QStringList> rows;
    reader->Open();
    while (reader->HasNext()) {
        QStringList row;
        for (int i = 0; i < reader->GetFieldCount(); ++i)
            row.append(reader->GetValue(i));
        rows.append(row);
        reader->Next();
    }
    return rows;
}

TReaderSide SqliteSide() {
    // Runs before the factory is asked for "Sqlite", so the class set-up is in place when the
    // connection kind is looked up.
    InitDBClasses();
    TReaderSide side;
    side.connection = TDBObjectFactory::CreateConnection(QStringLiteral("Sqlite"));
    // Each call makes a new temp folder, so every side starts from its own empty database file.
    side.connection->SetDatabase(NewTempFolder(QStringLiteral("reader")) + QStringLiteral("/r.db"));
    side.connection->Connect();
    side.reader = std::make_unique<TUniDBReader>();
    side.reader->SetConnection(side.connection.get());
    return side;
}

void CreateTenRows(const TReaderSide &side) {
    // All eleven statements go out in one script through a single Run, each ending in ";\n". The
    // loop gives N the values 1 through 10.
    QString sql = QStringLiteral("create table Ten (N integer);\n");
    for (int i = 1; i <= 10; ++i)
        sql += QStringLiteral("insert into Ten values (%1);\n").arg(i);
    side.Run(sql);
}

} // namespace tessaline::test
