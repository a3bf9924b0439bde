// "loader" into PostgreSQL goes through COPY FROM STDIN; whatever it loads or refuses must be what
// "one_by_one" loads or refuses, row for row and message for message.

#include "kinds/postgres/UPostgresCopyExecutor.h"

#include "DBWriterTestSupport.h"
#include "TestSupport.h"
#include "engine/UDBWriteExecutor.h"
#include "engine/UDataWriter.h"

#include <gtest/gtest.h>

namespace tessaline::test {
namespace {

const QString OneByOne = QStringLiteral("one_by_one");
const QString Loader = QStringLiteral("loader");

//! How the rows of a COPY load went.
struct TCopyRoute {
    bool Copy = false;
    qint64 Copied = 0;
    qint64 ByStatement = 0;
};

//! The PostgreSQL writer under a strategy, which tells how its COPY executor sent the rows.
class TRouteWriter : public TModeWriter<TPostgresWriter> {
public:
    TRouteWriter(const QString &mode, TCopyRoute &route)
        : TModeWriter<TPostgresWriter>(mode), m_route(route) {}
    std::unique_ptr<TDBWriteExecutor> CreateExecutor(const QString &writeMode) override {
        auto executor = TModeWriter<TPostgresWriter>::CreateExecutor(writeMode);
        if (!dynamic_cast<TPostgresCopyExecutor *>(executor.get()))
            return executor;
        return std::make_unique<TRecordingExecutor>(m_route);
    }

private:
    class TRecordingExecutor : public TPostgresCopyExecutor {
    public:
        explicit TRecordingExecutor(TCopyRoute &route) : m_route(route) { m_route = {true, 0, 0}; }
        ~TRecordingExecutor() override {
            m_route.Copied = CopiedRows();
            m_route.ByStatement = RowsByStatement();
        }

    private:
        TCopyRoute &m_route;
    };
    TCopyRoute &m_route;
};

class PostgresCopyLoader : public ::testing::Test {
protected:
    void SetUp() override {
        m_db = TWriterDB::Open(QStringLiteral("Postgres"));
        if (!m_db)
            GTEST_SKIP() << "the PostgreSQL test server is not running";
    }
    TWriterDB &Db() { return *m_db; }

    void CreateTable(const QString &name, const QString &columns) {
        Db().Run(QStringLiteral("drop table if exists ") + name + QStringLiteral(";\ncreate table ") + name +
                 QStringLiteral(" (") + columns + QStringLiteral(")"));
    }

    struct TLoad {
        QList<TRowError> Errors;
        QList<QStringList> Rows;
        TCopyRoute Route;
    };

    //! A new table of the columns loaded with the rows under the mode; its rows read with select
    //! ("%1" stands for the table).
    TLoad Load(const QString &mode, const QString &columns, const QList<QStringList> &rows,
               const QString &select, const QString &loadType = QStringLiteral("Append"),
               const std::function<void(TDBTableStruct &)> &adjust = {}) {
        const QString table = QStringLiteral("copy_") + mode;
        CreateTable(table, columns);
        const auto tableStruct = FilledStruct(Db(), table, loadType);
        if (adjust)
            adjust(*tableStruct);
        TLoad load;
        auto writer = std::make_unique<TRouteWriter>(mode, load.Route);
        writer->SetConnection(&Db().Connection());
        writer->SetTableStruct(tableStruct.get());
        load.Errors = LoadRows(*writer, rows);
        load.Rows = Db().Rows(select.arg(table));
        return load;
    }

    //! The rows loaded by "loader" and by "one_by_one": the same rows arrive, the same rows are
    //! refused with the same messages.
    //! Returns the loader's load.
    TLoad ExpectLoaderAsOneByOne(const QString &columns, const QList<QStringList> &rows,
                                 const QString &select,
                                 const std::function<void(TDBTableStruct &)> &adjust = {}) {
        const TLoad oneByOne = Load(OneByOne, columns, rows, select, QStringLiteral("Append"), adjust);
        const TLoad loader = Load(Loader, columns, rows, select, QStringLiteral("Append"), adjust);
        EXPECT_EQ(loader.Rows, oneByOne.Rows);
        EXPECT_EQ(RowNumbers(loader.Errors), RowNumbers(oneByOne.Errors));
        for (qsizetype i = 0; i < std::min(loader.Errors.size(), oneByOne.Errors.size()); ++i) {
            SCOPED_TRACE(loader.Errors.at(i).Row);
            EXPECT_EQ(Comparable(loader.Errors.at(i).Message, Loader),
                      Comparable(oneByOne.Errors.at(i).Message, OneByOne));
        }
        EXPECT_TRUE(loader.Route.Copy);
        return loader;
    }

    //! The message without what differs by strategy: the table's name in the statement, the
    //! strategy's class before a value's error.
    static QString Comparable(QString message, const QString &mode) {
        message.replace(QStringLiteral("copy_") + mode, QLatin1String("T"));
        const qsizetype end = message.indexOf(QLatin1String("Executor.SetValue "));
        if (message.startsWith(u'T') && end > 0)
            message.remove(0, end);
        return message;
    }

    //! Whether the writer of the load type goes through COPY.
    bool GoesThroughCopy(const QString &loadType, const std::function<void(TDBTableStruct &)> &adjust = {}) {
        CreateTable(QStringLiteral("copy_route"), QStringLiteral("k integer, d date, ts timestamp"));
        const auto tableStruct =
            FilledStruct(Db(), QStringLiteral("copy_route"), loadType, QStringLiteral("k"));
        if (adjust)
            adjust(*tableStruct);
        auto writer = KindWriter(QStringLiteral("Postgres"), Loader);
        writer->SetConnection(&Db().Connection());
        writer->SetTableStruct(tableStruct.get());
        writer->BeforeWork();
        const bool copy = dynamic_cast<TPostgresCopyExecutor *>(writer->Executor()) != nullptr;
        writer->AfterWork();
        return copy;
    }

    std::unique_ptr<TWriterDB> m_db;
};

std::function<void(TDBTableStruct &)> DateFormats(const QStringList &columns, const QString &layout) {
    return [columns, layout](TDBTableStruct &s) {
        for (const QString &column : columns)
            s.DateFormats().SetValue(column, s.DateParser().ToDBFormat(layout));
    };
}

TEST_F(PostgresCopyLoader, InsertsGoThroughCopyAndUpdatesBindArrays) {
    EXPECT_TRUE(GoesThroughCopy(QStringLiteral("Append")));
    EXPECT_TRUE(GoesThroughCopy(QStringLiteral("REPLACE")));
    EXPECT_FALSE(GoesThroughCopy(QStringLiteral("Update")));
    EXPECT_FALSE(GoesThroughCopy(QStringLiteral("Upsert")));
    // Date layouts whose texts the server's input reads as to_date / to_timestamp read them.
    EXPECT_TRUE(
        GoesThroughCopy(QStringLiteral("Append"),
                        DateFormats({QStringLiteral("ts")}, QStringLiteral("yyyy-mm-dd hh24:mi:ss.fff"))));
    EXPECT_TRUE(GoesThroughCopy(QStringLiteral("Append"),
                                DateFormats({QStringLiteral("d")}, QStringLiteral("yyyy-mm-dd"))));
    // Day first: the server's input would read it month first.
    EXPECT_FALSE(
        GoesThroughCopy(QStringLiteral("Append"),
                        DateFormats({QStringLiteral("ts")}, QStringLiteral("dd/mm/yyyy hh24:mi:ss"))));
    // A time in a date column: to_date drops it, the input of a date might not.
    EXPECT_FALSE(
        GoesThroughCopy(QStringLiteral("Append"),
                        DateFormats({QStringLiteral("d")}, QStringLiteral("yyyy-mm-dd hh24:mi:ss"))));
}

// Every kind of value and the characters COPY's text format escapes arrive as "one_by_one" writes
// them.
TEST_F(PostgresCopyLoader, ValuesArriveAsOneByOneWritesThem) {
    const QString columns = QStringLiteral("id integer primary key, t text, vc varchar(40), n numeric(14,4), "
                                           "f double precision, r real, b boolean, "
                                           "bi bigint, d date, ts timestamp, tm time, by bytea");
    const QString select =
        QStringLiteral("select id, t, vc, n::text, f::text, r::text, b::text, bi::text, d::text, "
                       "ts::text, tm::text, encode(by, 'hex') from %1 order by id");
    const QString null;
    const QString empty = QStringLiteral("");
    struct TCase {
        QString text;
        QString number;
        QString boolean;
        QString date;
        QString timestamp;
        QString bytes;
    };
    const QString bytes = QString::fromLatin1(QByteArray("\x00\x01\\\t\n\xff", 6));
    const QList<TCase> cases = {
        {null, null, null, null, null, null},
        {empty, empty, empty, empty, empty, empty},
        {QStringLiteral("a\tb"), QStringLiteral("1.5"), QStringLiteral("true"), QStringLiteral("2024-02-29"),
         QStringLiteral("2024-02-29 23:59:59"), bytes},
        {QStringLiteral("back\\slash \\N \\\\"), QStringLiteral("-0.0001"), QStringLiteral("FALSE"),
         QStringLiteral("1999-12-31"), QStringLiteral("1999-12-31 00:00:00.5"), QStringLiteral("plain")},
        {QStringLiteral("line\nbreak\r\nand CR\r"), QStringLiteral("0.30000000000000004"),
         QStringLiteral("0"), QStringLiteral("0001-01-01"), QStringLiteral("2024-01-02 03:04:05.123456"),
         QStringLiteral("\\")},
        {QStringLiteral("Привет 世界 γειά 😀 שלום"), QStringLiteral("1e-7"), QStringLiteral("7"),
         QStringLiteral("N/A"), QStringLiteral("-"), QString(QChar(0x263A))},
        {QStringLiteral("\\N"), QStringLiteral(" (15) "), QStringLiteral("N/A"), QStringLiteral("2024-1-2"),
         QStringLiteral("2024-01-02T03:04:05"), QStringLiteral("\\x41")},
        {QStringLiteral("it's \"quoted\""), QStringLiteral("1,234.5"), QStringLiteral("yes"),
         QStringLiteral("20240102"), QStringLiteral("2024-01-02 03:04"), QStringLiteral("é")},
        {QStringLiteral("null"), QStringLiteral("null"), QStringLiteral("(null)"), QStringLiteral("null"),
         QStringLiteral("(null)"), QStringLiteral("null")},
        {QStringLiteral("NULL"), QStringLiteral("12345678901.5"), QStringLiteral("-1"),
         QStringLiteral("2024-13-01"), QStringLiteral("2024-02-30 10:00:00"), QStringLiteral("NULL")},
        {QStringLiteral("  blanks  "), QStringLiteral("1e400"), QStringLiteral("tRuE"),
         QStringLiteral(" 2024-03-04 "), QStringLiteral("2024-03-04 25:00:00"), QString()},
        // The year 0 and the hour 24: to_date and to_timestamp read them otherwise than the input.
        {QStringLiteral("x"), QStringLiteral("1"), QStringLiteral("t"), QStringLiteral("0000-01-01"),
         QStringLiteral("2024-01-02 24:00:00"), QStringLiteral("x")},
        // Texts either side of the length that is encoded on the stack, escapes and four-byte letters
        // at their ends.
        {QString(254, u'\u0416') + QStringLiteral("\t\\"), QStringLiteral("2"), QStringLiteral("t"),
         QStringLiteral("2024-05-06"), QStringLiteral("2024-05-06 07:08:09"), QStringLiteral("y")},
        {QString(255, u'a') + QStringLiteral("\n😀"), QStringLiteral("3"), QStringLiteral("f"),
         QStringLiteral("2024-05-07"), QStringLiteral("2024-05-07 07:08:09"), QStringLiteral("z")},
    };
    QList<QStringList> rows;
    for (const TCase &c : cases) {
        rows.append({QString::number(rows.size() + 1), c.text, c.text.left(40), c.number, c.number, c.number,
                     c.boolean, c.number.isEmpty() ? c.number : QStringLiteral("-9223372036854775807"),
                     c.date, c.timestamp, c.timestamp.isNull() ? c.timestamp : QStringLiteral("10:11:12"),
                     c.bytes});
    }
    const auto isoLayouts = [](TDBTableStruct &s) {
        s.DateFormats().SetValue(QStringLiteral("d"),
                                 s.DateParser().ToDBFormat(QStringLiteral("yyyy-mm-dd")));
        s.DateFormats().SetValue(QStringLiteral("ts"),
                                 s.DateParser().ToDBFormat(QStringLiteral("yyyy-mm-dd hh24:mi:ss.ffffff")));
        s.DateFormats().SetValue(QStringLiteral("tm"),
                                 s.DateParser().ToDBFormat(QStringLiteral("hh24:mi:ss")));
    };
    {
        SCOPED_TRACE("no layout: the server reads the texts");
        const TLoad loader = ExpectLoaderAsOneByOne(columns, rows, select);
        // Only rows the server refuses go by statement: the escapes are COPY's.
        EXPECT_EQ(loader.Route.Copied, 11);
        EXPECT_EQ(loader.Route.ByStatement, 2);
    }
    {
        SCOPED_TRACE("ISO layouts: to_date and to_timestamp read them");
        const TLoad loader = ExpectLoaderAsOneByOne(columns, rows, select, isoLayouts);
        // Rows 7, 8, 10 and 12 hold dates of other shapes or out of range.
        EXPECT_EQ(loader.Route.Copied, 9);
        EXPECT_EQ(loader.Route.ByStatement, 4);
    }
}

// A key violation, a text too long and dates that are none, first and last in a chunk and between:
// exactly those rows are refused, with the messages of "one_by_one", and every other row arrives.
TEST_F(PostgresCopyLoader, RefusedRowsAreExactlyThoseOfOneByOneWithItsMessages) {
    const int chunk = TPostgresCopyExecutor::ChunkRows;
    QList<QStringList> rows;
    for (int i = 1; i <= 2 * chunk + 10; ++i) {
        rows.append({QString::number(i), QStringLiteral("name %1").arg(i), QStringLiteral("2024-01-02"),
                     QStringLiteral("2024-01-02 03:04:05")});
    }
    auto row = [&rows](int number) -> QStringList & { return rows[number - 1]; };
    row(1)[0] = QStringLiteral("5");                   // first of the first chunk: the key of row 5
    row(7)[1] = QStringLiteral("a name far too long"); // longer than varchar(12)
    row(chunk)[2] = QStringLiteral("2024-02-30");      // last of the chunk: no such day
    row(chunk + 1)[0] = QStringLiteral("3");           // first of the second chunk
    row(chunk + 2)[3] = QStringLiteral("not a date");  // by statement whatever the layout
    row(chunk + 3)[3] = QStringLiteral("2024-02-30 10:00:00");
    row(2 * chunk)[1] = QStringLiteral("a name far too long");
    row(2 * chunk + 1)[0] = QStringLiteral("2");
    row(2 * chunk + 10)[2] = QStringLiteral("2024-13-01"); // the very last row
    const QString columns = QStringLiteral("k integer primary key, name varchar(12), d date, ts timestamp");
    const QString select =
        QStringLiteral("select count(*), sum(k), max(name), min(d)::text, max(ts)::text from %1");
    {
        SCOPED_TRACE("no layout");
        ExpectLoaderAsOneByOne(columns, rows, select);
    }
    {
        SCOPED_TRACE("ISO layouts");
        ExpectLoaderAsOneByOne(columns, rows, select, [](TDBTableStruct &s) {
            s.DateFormats().SetValue(QStringLiteral("d"),
                                     s.DateParser().ToDBFormat(QStringLiteral("yyyy-mm-dd")));
            s.DateFormats().SetValue(QStringLiteral("ts"),
                                     s.DateParser().ToDBFormat(QStringLiteral("yyyy-mm-dd hh24:mi:ss")));
        });
    }
    const TLoad loader = Load(Loader, columns, rows, select);
    EXPECT_EQ(RowNumbers(loader.Errors), QList<int>({5, 7, chunk, chunk + 1, chunk + 2, chunk + 3, 2 * chunk,
                                                     2 * chunk + 1, 2 * chunk + 10}));
}

// Replace empties the table on the writer's connection; COPY runs on a connection of its own and
// would wait for that session's lock if the emptying were not committed first, also when the
// session had a transaction open.
TEST_F(PostgresCopyLoader, ReplaceEmptiesTheTableAndCopyDoesNotWaitForIt) {
    const QString columns = QStringLiteral("k integer primary key, name text");
    for (const bool openTransaction : {false, true}) {
        SCOPED_TRACE(openTransaction ? "transaction open" : "auto-commit");
        CreateTable(QStringLiteral("copy_replace"), columns);
        Db().Run(QStringLiteral("insert into copy_replace values (1, 'old'), (2, 'old')"));
        const auto tableStruct =
            FilledStruct(Db(), QStringLiteral("copy_replace"), QStringLiteral("Replace"));
        auto writer = KindWriter(QStringLiteral("Postgres"), Loader);
        writer->SetConnection(&Db().Connection());
        writer->SetTableStruct(tableStruct.get());
        if (openTransaction)
            Db().Connection().StartTransaction();
        const QList<TRowError> errors = LoadRows(*writer, {{QStringLiteral("2"), QStringLiteral("new")},
                                                           {QStringLiteral("3"), QStringLiteral("new")}});
        EXPECT_EQ(RowNumbers(errors), QList<int>());
        EXPECT_EQ(Db().Rows(QStringLiteral("select k, name from copy_replace order by k")),
                  QList<QStringList>({{"2", "new"}, {"3", "new"}}));
        EXPECT_EQ(writer->CommittedRows(), 2);
    }
}

// A COPY connection that cannot open stops the load before Replace empties the table, and its
// message says why without the password.
TEST_F(PostgresCopyLoader, ACopyConnectionThatCannotOpenLeavesTheTableAsItWas) {
    CreateTable(QStringLiteral("copy_refused"), QStringLiteral("k integer"));
    Db().Run(QStringLiteral("insert into copy_refused values (1), (2)"));
    const auto tableStruct = FilledStruct(Db(), QStringLiteral("copy_refused"), QStringLiteral("Replace"));
    auto writer = KindWriter(QStringLiteral("Postgres"), Loader);
    writer->SetConnection(&Db().Connection());
    writer->SetTableStruct(tableStruct.get());
    // The writer's own connection is open already; only the COPY connection meets the password.
    const QString password = Db().Connection().Password();
    const QString wrong = QStringLiteral("Wr0ng-Pa55word-For-COPY");
    Db().Connection().SetPassword(wrong);
    const QString message = MessageOf([&] { writer->BeforeWork(); });
    Db().Connection().SetPassword(password);
    EXPECT_TRUE(message.startsWith(
        QStringLiteral("The COPY connection to the PostgreSQL server could not be opened: ")))
        << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("password authentication failed"))) << message.toStdString();
    EXPECT_FALSE(message.contains(wrong));
    EXPECT_EQ(Db().Rows(QStringLiteral("select count(*) from copy_refused")), QList<QStringList>({{"2"}}));
}

// The COPY connection's link is the writer's too: when the server ends it, the writer says its
// connection is lost, though its own connection still answers, and no row counts as committed.
TEST_F(PostgresCopyLoader, AnEndedCopyConnectionIsALostConnection) {
    CreateTable(QStringLiteral("copy_lost"), QStringLiteral("k integer"));
    const auto tableStruct = FilledStruct(Db(), QStringLiteral("copy_lost"), QStringLiteral("Append"));
    auto writer = KindWriter(QStringLiteral("Postgres"), Loader);
    writer->SetConnection(&Db().Connection());
    writer->SetTableStruct(tableStruct.get());
    writer->BeforeWork();
    for (int i = 1; i <= 10; ++i) {
        writer->BeginRecord();
        writer->SetValue(0, QString::number(i));
        writer->Write();
    }
    EXPECT_FALSE(writer->ConnectionLost());
    Db().Rows(
        QStringLiteral("select pg_terminate_backend(pid) from pg_stat_activity where application_name = "
                       "'tessaline' and query ilike 'copy %'"));
    const QString message = MessageOf([&] { writer->Flush(); });
    EXPECT_TRUE(message.startsWith(QStringLiteral("copy ")));
    EXPECT_TRUE(writer->ConnectionLost());
    EXPECT_EQ(writer->CommittedRows(), 0);
    EXPECT_EQ(Db().Rows(QStringLiteral("select count(*) from copy_lost")), QList<QStringList>({{"0"}}));
}

} // namespace
} // namespace tessaline::test
