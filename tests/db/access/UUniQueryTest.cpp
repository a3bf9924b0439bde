/*
 * Runs TUniQuery against a live test database, SQLite or PostgreSQL as TestingPostgres() says,
 * through a fixture that opens a new connection for each test. Helpers recreate tables, count rows
 * and read whole results as lines of '|'-joined values, so results compare as string lists. Tests
 * cover value round trips per field type, SQLite's loose column types, named-parameter parsing,
 * prepared and array execution with per-row errors, and block fetching. They also cover
 * transactions, row counts, buffered results, time zones, texts with several statements, non-Latin
 * statement text and error messages. Each test drops and creates its own tables.
 */
#include "db/access/UUniQuery.h"

#include "AccessTestSupport.h"
#include "base/UException.h"
#include "db/access/UUniConnection.h"

#include <functional>
#include <gtest/gtest.h>

using namespace tessaline;
using namespace tessaline::test;

namespace {

// Every use of the name UniQuery below, the fixture class included, goes through
// ACCESS_TEST_SUITE.
#define UniQuery ACCESS_TEST_SUITE(UniQuery)

// SetUp gives each test its own connection in m_connection. The fixture owns it, and the queries
// below use it through a raw pointer.
class UniQuery : public ::testing::Test {
protected:
    void SetUp() override { m_connection = NewTestConnection(); }

    // Drops and creates a table.
    void CreateTable(const QString &name, const QString &columns) {
        // "if exists" lets the drop succeed when no table is left from an earlier run. Both
        // statements go through the connection, not a query.
        m_connection->ExecSQL(QStringLiteral("drop table if exists ") + name);
        m_connection->ExecSQL(QStringLiteral("create table ") + name + QStringLiteral(" (") + columns + u')');
    }

    // Appends the where text after a space, or nothing when it is empty, then reads the single
    // count(*) value as a 64-bit integer.
    qint64 Count(const QString &table, const QString &where = QString()) {
        TUniQuery query(m_connection.get());
        query.SetSQL(QStringLiteral("select count(*) from ") + table +
                     (where.isEmpty() ? QString() : u' ' + where));
        query.Open();
        return query.Fields(0).AsLargeInt();
    }

    // Every value of every row as text, NULL as "<null>".
    QStringList ReadAll(const QString &sql, int fetchRows) {
        TUniQuery query(m_connection.get());
        // fetchRows sets how many rows each fetch asks for; the block-fetch test compares results
        // across several values.
        query.SetFetchRows(fetchRows);
        query.SetSQL(sql);
        return ReadAllOf(query);
    }

    // Opens the query only if it is not open yet, so a caller may pass one already opened or moved
    // on. Reading starts from the current row, not from the first.
    static QStringList ReadAllOf(TUniQuery &query) {
        if (!query.Active())
            query.Open();
        QStringList rows;
        for (; !query.Eof(); query.Next()) {
            QStringList values;
            for (int i = 0; i < query.FieldCount(); ++i)
                values.append(query.Fields(i).IsNull() ? QStringLiteral("<null>")
                                                       : query.Fields(i).AsString());
            // A row's text is its values joined with '|'. For example, 7, ":a and :b stay text"
            // and "bee" give "7|:a and :b stay text|bee".
            rows.append(values.join(u'|'));
        }
        return rows;
    }

    std::unique_ptr<TUniConnection> m_connection;
};

// Repeats a pattern of accented, Greek, CJK, emoji, quote, backslash, colon and CR/LF characters,
// then cuts to exactly length UTF-16 units.
QString LongText(qsizetype length) {
    const QString pattern = QStringLiteral("Größe ΩΨ 漢字 😀 abc;'\"\\:x\r\n");
    QString text;
    // Extra room of one pattern, since the last append can pass length before the truncate.
    text.reserve(length + pattern.size());
    while (text.size() < length)
        text += pattern;
    text.truncate(length);
    return text;
}

// Builds length bytes covering every byte value, with a pattern that shifts by one every 251
// bytes. Byte 0 is 0, byte 1 is 7, and byte 251 is (1757 + 1) & 0xFF = 222.
QByteArray LongBytes(qsizetype length) {
    QByteArray bytes(length, '\0');
    for (qsizetype i = 0; i < length; ++i)
        bytes[i] = char((i * 7 + i / 251) & 0xFF);
    return bytes;
}

// Fraction is in nanoseconds here: 123456000 reads back as .123456 on PostgreSQL.
TUniTimeStamp Stamp(int year, int month, int day, int hour, int minute, int second, int fraction) {
    TUniTimeStamp stamp;
    stamp.Year = year;
    stamp.Month = month;
    stamp.Day = day;
    stamp.Hour = hour;
    stamp.Minute = minute;
    stamp.Second = second;
    stamp.Fraction = fraction;
    return stamp;
}

// One value case. bind sets the parameter, and each database has its own column type, expected
// text and field type. When bytes is not null, AsBytes is compared against it as well.
struct TRoundTrip {
    const char *name;
    // Column types; empty where the database cannot keep the value unchanged.
    QString sqliteType;
    QString postgresType;
    std::function<void(TUniParamValue &)> bind;
    // The text read back (SQLite, PostgreSQL), and for binary values the bytes.
    QString sqliteText;
    QString postgresText;
    TFieldType sqliteField;
    TFieldType postgresField;
    // The defaults let most cases leave out the last two fields; only the binary cases set bytes.
    bool isNull = false;
    QByteArray bytes = QByteArray();
};

// The large values are built once here and captured by copy in the [=] lambdas.
std::vector<TRoundTrip> RoundTrips() {
    const QString greek = QStringLiteral("Ωμέγα — 漢字 😀 ä");
    // 5 * 1024 * 1024 = 5,242,880 UTF-16 units of text, and the same count of bytes below.
    const QString big = LongText(5 * 1024 * 1024);
    const QByteArray blob = LongBytes(5 * 1024 * 1024);
    // Four bytes including a zero and 0xFF. The explicit length keeps the leading zero from ending
    // the literal.
    const QByteArray small("\x00\xFF\x0A\x7F", 4);
    // 38 significant digits, 28 before the point and 10 after, to fit numeric(38,10). SQLite's
    // column type is empty, so the case runs only on PostgreSQL.
    const QString decimal38 = QStringLiteral("-1234567890123456789012345678.1234567890");
    // The expected texts show each database's rules. SQLite reads integers back as ftLargeint and
    // numeric as ftFMTBcd. PostgreSQL writes 0.5 as 0.50 in numeric(12,2). SQLite keeps
    // milliseconds of a timestamp where PostgreSQL keeps microseconds. Binary values compare as
    // the Latin-1 text of their bytes.
    return {
        {"null text", "varchar(20)", "varchar(20)", [](TUniParamValue &p) { p.SetNull(ftWideString); }, "",
         "", ftWideString, ftWideString, true},
        {"empty text", "varchar(20)", "varchar(20)", [](TUniParamValue &p) { p.SetAsWideString(QString()); },
         "", "", ftWideString, ftWideString},
        {"non-Latin text", "varchar(40)", "varchar(40)", [=](TUniParamValue &p) { p.SetAsWideString(greek); },
         greek, greek, ftWideString, ftWideString},
        {"narrow text", "varchar(40)", "varchar(40)",
         [](TUniParamValue &p) { p.SetAsString(QStringLiteral("abc ")); }, "abc ", "abc ", ftWideString,
         ftWideString},
        {"5 MB text", "text", "text", [=](TUniParamValue &p) { p.SetAsMemo(big); }, big, big, ftWideMemo,
         ftWideMemo},
        {"5 MB text as plain text", "text", "text", [=](TUniParamValue &p) { p.SetAsWideString(big); }, big,
         big, ftWideMemo, ftWideMemo},
        {"5 MB binary", "blob", "bytea", [=](TUniParamValue &p) { p.SetAsBlob(blob); },
         QString::fromLatin1(blob), QString::fromLatin1(blob), ftBlob, ftBlob, false, blob},
        {"small binary", "blob", "bytea", [=](TUniParamValue &p) { p.SetAsBytes(small); },
         QString::fromLatin1(small), QString::fromLatin1(small), ftBlob, ftBlob, false, small},
        // SQLite keeps every integer in 64 bits, whatever the column's declared name.
        {"integer max", "integer", "integer", [](TUniParamValue &p) { p.SetAsInteger(2147483647); },
         "2147483647", "2147483647", ftLargeint, ftInteger},
        {"integer min", "integer", "integer", [](TUniParamValue &p) { p.SetAsInteger(-2147483647 - 1); },
         "-2147483648", "-2147483648", ftLargeint, ftInteger},
        {"bigint", "bigint", "bigint", [](TUniParamValue &p) { p.SetAsLargeInt(9223372036854775807LL); },
         "9223372036854775807", "9223372036854775807", ftLargeint, ftLargeint},
        {"double", "double", "double precision", [](TUniParamValue &p) { p.SetAsFloat(0.1); }, "0.1", "0.1",
         ftFloat, ftFloat},
        {"huge double", "double", "double precision", [](TUniParamValue &p) { p.SetAsFloat(-1.5e300); },
         "-1.5e+300", "-1.5e+300", ftFloat, ftFloat},
        {"negative decimal", "numeric(12,2)", "numeric(12,2)",
         [](TUniParamValue &p) { p.SetAsDecimal("-12.25"); }, "-12.25", "-12.25", ftFMTBcd, ftBCD},
        {"decimal below one", "numeric(12,2)", "numeric(12,2)",
         [](TUniParamValue &p) { p.SetAsDecimal("0.5"); }, "0.5", "0.50", ftFMTBcd, ftBCD},
        {"38-digit decimal", "", "numeric(38,10)", [=](TUniParamValue &p) { p.SetAsDecimal(decimal38); }, "",
         decimal38, ftFMTBcd, ftFMTBcd},
        {"date before 1900", "date", "date", [](TUniParamValue &p) { p.SetAsDate(QDate(1850, 3, 4)); },
         "1850-03-04", "1850-03-04", ftDate, ftDate},
        {"timestamp with fraction", "timestamp", "timestamp",
         [](TUniParamValue &p) { p.SetAsTimeStamp(Stamp(1899, 12, 31, 23, 59, 59, 123456000)); },
         "1899-12-31 23:59:59.123", "1899-12-31 23:59:59.123456", ftTimeStamp, ftTimeStamp},
        {"date-time", "datetime", "timestamp(0)",
         [](TUniParamValue &p) { p.SetAsDateTime(QDateTime(QDate(2024, 2, 29), QTime(1, 2, 3), Qt::UTC)); },
         "2024-02-29 01:02:03", "2024-02-29 01:02:03", ftDateTime, ftDateTime},
        {"time", "time", "time", [](TUniParamValue &p) { p.SetAsTime(QTime(13, 14, 15)); }, "13:14:15",
         "13:14:15", ftTime, ftTime},
        {"boolean", "boolean", "boolean", [](TUniParamValue &p) { p.SetAsBoolean(true); }, "True", "True",
         ftBoolean, ftBoolean},
        {"guid", "", "uuid",
         [](TUniParamValue &p) { p.SetAsString(QStringLiteral("{6F9619FF-8B86-D011-B42D-00C04FC964FF}")); },
         "", "6f9619ff-8b86-d011-b42d-00c04fc964ff", ftGuid, ftGuid},
    };
}

// Each case recreates a one-column table, inserts through a named parameter and reads the single
// row back. A case whose type is empty for the database under test is skipped.
TEST_F(UniQuery, EveryFieldTypeRoundTripsUnchanged) {
    const bool postgres = TestingPostgres();
    for (const TRoundTrip &c : RoundTrips()) {
        SCOPED_TRACE(c.name);
        const QString type = postgres ? c.postgresType : c.sqliteType;
        if (type.isEmpty())
            continue;
        CreateTable(QStringLiteral("round_trip"), QStringLiteral("v ") + type);
        TUniQuery insert(m_connection.get());
        insert.SetSQL(QStringLiteral("insert into round_trip (v) values (:v)"));
        c.bind(insert.ParamByName(QStringLiteral("v")));
        insert.Execute();
        EXPECT_EQ(insert.RowsAffected(), 1);

        TUniQuery select(m_connection.get());
        select.SetSQL(QStringLiteral("select v from round_trip"));
        select.Open();
        ASSERT_FALSE(select.Eof());
        const TUniField &field = select.Fields(0);
        // Type names are compared so that a mismatch prints names.
        EXPECT_EQ(FieldTypeName(field.DataType()), FieldTypeName(postgres ? c.postgresField : c.sqliteField));
        EXPECT_EQ(field.IsNull(), c.isNull);
        const QString expected = postgres ? c.postgresText : c.sqliteText;
        const QString actual = field.AsString();
        // Sizes are compared first, so a failure on a 5 MB value reports both lengths. The full
        // comparison prints only the first 200 characters.
        EXPECT_EQ(actual.size(), expected.size());
        EXPECT_TRUE(actual == expected) << actual.left(200).toStdString();
        // A default QByteArray is null, so only the binary cases reach this check.
        if (!c.bytes.isNull()) {
            EXPECT_TRUE(field.AsBytes() == c.bytes);
        }
        // Exactly one row must come back.
        select.Next();
        EXPECT_TRUE(select.Eof());
    }
}

} // namespace

namespace {

// A SQLite column's declared type is only an affinity: a text or a fraction may stand in an integer
// column, a text in a real one. Each value arrives as it is stored, not as the driver's number of it
// (NULL for a text, 12 for 12.3).
TEST_F(UniQuery, SqliteValuesOfAnotherTypeThanTheColumnsArriveAsStored) {
    if (TestingPostgres())
        GTEST_SKIP() << "PostgreSQL keeps every value in its column's type";
    CreateTable(QStringLiteral("affinity"), QStringLiteral("id integer, a intege, s smallint, r real"));
    // 3000000000 does not fit in 32 bits, yet it must read back unchanged from the smallint
    // column.
    m_connection->ExecSQL(QStringLiteral("insert into affinity values (1, 1, 3000000000, 0.5)"));
    m_connection->ExecSQL(QStringLiteral("insert into affinity values (2, 'toto', 'x', 'abc')"));
    m_connection->ExecSQL(QStringLiteral("insert into affinity values (3, 12.3, -7, 2.25)"));
    // 9223372036854775807 is the largest 64-bit integer. 1e300 reads back as 1.0e+300.
    m_connection->ExecSQL(
        QStringLiteral("insert into affinity values (4, 9223372036854775807, NULL, 1e300)"));
    TUniQuery select(m_connection.get());
    select.SetSQL(QStringLiteral("select a, s, r from affinity order by id"));
    EXPECT_EQ(ReadAllOf(select), QStringList({QStringLiteral("1|3000000000|0.5"),
                                              QStringLiteral("toto|x|abc"), QStringLiteral("12.3|-7|2.25"),
                                              QStringLiteral("9223372036854775807|<null>|1.0e+300")}));
    // Field types follow the declared names, a and s as ftLargeint and r as ftFloat, though the
    // stored values differ in kind row by row.
    EXPECT_EQ(FieldTypeName(select.Fields(0).DataType()), FieldTypeName(ftLargeint));
    EXPECT_EQ(FieldTypeName(select.Fields(1).DataType()), FieldTypeName(ftLargeint));
    EXPECT_EQ(FieldTypeName(select.Fields(2).DataType()), FieldTypeName(ftFloat));
}

// Parameter names are found outside quoted text and comments, a name used twice counts once, and
// lookup ignores case, so :B and :b are one parameter.
TEST_F(UniQuery, NamedParametersRepeatAndStayOutOfLiteralsAndComments) {
    CreateTable(QStringLiteral("params"), QStringLiteral("a integer, b varchar(40), c varchar(40)"));
    TUniQuery insert(m_connection.get());
    insert.SetSQL(QStringLiteral("insert into params (a, b, c) -- :ignored in a comment\n"
                                 "values (:a, ':a and :b stay text', /* :c */ :B)"));
    // Two parameters, a and B. The :a inside the quotes and :ignored and :c in comments are not
    // parameters.
    ASSERT_EQ(insert.Params().Count(), 2);
    insert.ParamByName(QStringLiteral("a")).SetAsInteger(7);
    insert.ParamByName(QStringLiteral("b")).SetAsString(QStringLiteral("bee"));
    insert.Execute();

    TUniQuery select(m_connection.get());
    // With a = 7, a + :a = 14 holds only if both :a get the same value 7.
    select.SetSQL(QStringLiteral("select a, b, c from params where a = :a and a + :a = 14"));
    ASSERT_EQ(select.Params().Count(), 1);
    select.ParamByName(QStringLiteral("A")).SetAsInteger(7);
    EXPECT_EQ(ReadAllOf(select), QStringList{QStringLiteral("7|:a and :b stay text|bee")});
}

// One prepared insert runs five times with values that change in size and nullness, and each run
// must store its own values.
TEST_F(UniQuery, PreparedStatementTakesNewValuesEveryRun) {
    CreateTable(QStringLiteral("prepared"), QStringLiteral("id integer, v varchar(2000)"));
    TUniQuery insert(m_connection.get());
    insert.SetSQL(QStringLiteral("insert into prepared (id, v) values (:id, :v)"));
    insert.Prepare();
    // Texts that outgrow the bound slot make the statement bind again; NULL in between.
    const QStringList values = {QStringLiteral("a"), LongText(1500), QString(), QStringLiteral("bc"),
                                LongText(40)};
    for (int i = 0; i < values.size(); ++i) {
        insert.ParamByName(QStringLiteral("id")).SetAsInteger(i);
        // A null QString marks the row that binds NULL through Clear(), not an empty text.
        if (values[i].isNull())
            insert.ParamByName(QStringLiteral("v")).Clear();
        else
            insert.ParamByName(QStringLiteral("v")).SetAsWideString(values[i]);
        insert.Execute();
    }
    // The statement is still prepared after the runs that bound again.
    EXPECT_TRUE(insert.Prepared());
    QStringList expected;
    for (int i = 0; i < values.size(); ++i)
        expected.append(QString::number(i) + u'|' +
                        (values[i].isNull() ? QStringLiteral("<null>") : values[i]));
    EXPECT_EQ(ReadAll(QStringLiteral("select id, v from prepared order by id"), 50), expected);
}

// The same 1000 rows read with 1, 7, 50, 1000 and 4000 rows per fetch must give identical lines. 7
// leaves a short last block of 1000 - 142 * 7 = 6 rows, and 4000 asks for more rows than exist.
TEST_F(UniQuery, BlockFetchReturnsExactlyTheRowsOfOneRowFetch) {
    CreateTable(QStringLiteral("blocks"),
                QStringLiteral("id integer, n numeric(12,2), t varchar(40), m text, d timestamp"));
    TUniQuery insert(m_connection.get());
    insert.SetSQL(QStringLiteral("insert into blocks values (:id, :n, :t, :m, :d)"));
    const int rows = 1000;
    // Sizes every parameter for 1000 items, each filled through Item(i) before ExecuteArray.
    insert.Params().SetArraySize(rows);
    // Row by row: n is i plus .25. Rows 3, 13, 23 and so on get a NULL t. Rows 0, 97, …, 970 (11
    // rows) get 70000 characters of m, and the rest get i % 300 characters, so rows 300, 600 and
    // 900 get an empty text.
    for (int i = 0; i < rows; ++i) {
        insert.ParamByName(QStringLiteral("id")).Item(i).SetAsInteger(i);
        insert.ParamByName(QStringLiteral("n"))
            .Item(i)
            .SetAsDecimal(QString::number(i) + QStringLiteral(".25"));
        if (i % 10 == 3)
            insert.ParamByName(QStringLiteral("t")).Item(i).SetNull(ftWideString);
        else
            insert.ParamByName(QStringLiteral("t"))
                .Item(i)
                .SetAsWideString(QStringLiteral("Zeile ü %1").arg(i));
        // Now and then a value far longer than any slot.
        insert.ParamByName(QStringLiteral("m")).Item(i).SetAsMemo(LongText(i % 97 == 0 ? 70000 : i % 300));
        // d advances one hour per row from midnight UTC, so row 25 is one day and one hour after
        // row 0.
        insert.ParamByName(QStringLiteral("d"))
            .Item(i)
            .SetAsDateTime(QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC).addSecs(i * 3600));
    }
    // All 1000 rows go through one array call. No row may fail, and Count must see every one.
    const TArrayExecuteResult result = insert.ExecuteArray(rows);
    EXPECT_TRUE(result.Errors.isEmpty());
    EXPECT_EQ(Count(QStringLiteral("blocks")), rows);

    const QString sql = QStringLiteral("select id, n, t, m, d from blocks order by id");
    // Fetching one row at a time gives the reference lines.
    const QStringList oneByOne = ReadAll(sql, 1);
    ASSERT_EQ(oneByOne.size(), rows);
    for (int fetchRows : {7, 50, 1000, 4000})
        EXPECT_TRUE(ReadAll(sql, fetchRows) == oneByOne) << "rows per fetch " << fetchRows;
}

// ids repeats 2 at index 3 and 1 at index 6. Those two rows fail on the primary key and the other
// six are written, first inside a transaction the caller opened and then with none open.
TEST_F(UniQuery, ArrayInsertReportsTheRowsThatBreakTheKeyAndWritesTheOthers) {
    CreateTable(QStringLiteral("keyed"), QStringLiteral("id integer primary key, v varchar(20)"));
    TUniQuery insert(m_connection.get());
    insert.SetSQL(QStringLiteral("insert into keyed (id, v) values (:id, :v)"));
    const QList<int> ids = {1, 2, 3, 2, 5, 6, 1, 8};
    insert.Params().SetArraySize(int(ids.size()));
    for (int i = 0; i < ids.size(); ++i) {
        insert.ParamByName(QStringLiteral("id")).Item(i).SetAsInteger(ids[i]);
        insert.ParamByName(QStringLiteral("v")).Item(i).SetAsString(QStringLiteral("row %1").arg(i));
    }
    // Inside a transaction of the caller, and in one of its own.
    for (bool ownTransaction : {false, true}) {
        SCOPED_TRACE(ownTransaction ? "own transaction" : "caller's transaction");
        // The table is emptied first, so the second pass meets the same keys again.
        m_connection->ExecSQL(QStringLiteral("delete from keyed"));
        if (!ownTransaction)
            m_connection->StartTransaction();
        const TArrayExecuteResult result = insert.ExecuteArray(int(ids.size()));
        if (!ownTransaction)
            m_connection->Commit();
        // Errors give zero-based array indices, here 3 and 6, in row order.
        ASSERT_EQ(result.Errors.size(), 2);
        EXPECT_EQ(result.Errors[0].Row, 3);
        EXPECT_EQ(result.Errors[1].Row, 6);
        for (const TArrayRowError &error : result.Errors)
            EXPECT_TRUE(error.Message.contains(QStringLiteral("UNIQUE"), Qt::CaseInsensitive) ||
                        error.Message.contains(QStringLiteral("duplicate key")))
                << error.Message.toStdString();
        // 8 rows minus 2 failures.
        EXPECT_EQ(result.RowsAffected, 6);
        EXPECT_EQ(
            ReadAll(QStringLiteral("select id, v from keyed order by id"), 50),
            QStringList({QStringLiteral("1|row 0"), QStringLiteral("2|row 1"), QStringLiteral("3|row 2"),
                         QStringLiteral("5|row 4"), QStringLiteral("6|row 5"), QStringLiteral("8|row 7")}));
    }
}

// Arrays of several statements' worth of rows, run twice on one query with other values and sizes:
// every chunk, the short last ones included, writes its rows, and the rows that break the key fail
// alone, with their own messages, wherever they stand.
TEST_F(UniQuery, ArraysOfManyChunksWriteEveryRowAndReportEachBadRow) {
    // :id appears twice in the insert, so n must equal id in each row, one value per name per row.
    CreateTable(QStringLiteral("chunks"), QStringLiteral("id integer primary key, note text, n integer"));
    TUniQuery insert(m_connection.get());
    insert.SetSQL(QStringLiteral("insert into chunks (id, note, n) values (:id, :note, :id)"));
    // duplicates lists the indices whose id is set to firstId, clashing with row 0 of the same
    // run.
    struct TRun {
        int rows;
        int firstId;
        QList<int> duplicates; // rows that repeat the first id
    };
    // The parameters hold 600 items; the runs use 600, then 251, then 3 of them, and each run must
    // write only its own rows. The last row of the first two runs, 599 and 250, is a duplicate.
    const TRun runs[] = {{600, 1, {120, 599}}, {251, 1001, {50, 250}}, {3, 2001, {}}};
    insert.Params().SetArraySize(600);
    QStringList expected;
    qint64 written = 0;
    for (const TRun &run : runs) {
        SCOPED_TRACE(run.rows);
        for (int i = 0; i < run.rows; ++i) {
            // In the first run, rows 120 and 599 get id 1, which row 0 already holds.
            const int id = run.duplicates.contains(i) ? run.firstId : run.firstId + i;
            insert.ParamByName(QStringLiteral("id")).Item(i).SetAsInteger(id);
            TUniParamValue &note = insert.ParamByName(QStringLiteral("note")).Item(i);
            // i % 10 == 4 is tested first, so row 14 is NULL although 14 % 7 == 0. Other multiples
            // of 7 get an empty string, and the rest get the text repeated 1 + i % 12 times.
            const QString text = i % 10 == 4 ? QString()
                                 : i % 7 == 0
                                     ? QStringLiteral("")
                                     : QStringLiteral("ΩΨ 漢字 'x' \"y\" %1;").arg(i).repeated(1 + i % 12);
            if (text.isNull())
                note.SetNull(ftWideMemo);
            else
                note.SetAsMemo(text);
            // Duplicate rows fail, so they are left out of expected.
            if (!run.duplicates.contains(i))
                expected.append(QString::number(id) + u'|' +
                                (text.isNull() ? QStringLiteral("<null>") : text) + u'|' +
                                QString::number(id));
        }
        const TArrayExecuteResult result = insert.ExecuteArray(run.rows);
        QList<int> failed;
        for (const TArrayRowError &error : result.Errors) {
            failed.append(error.Row);
            EXPECT_TRUE(error.Message.contains(QStringLiteral("UNIQUE"), Qt::CaseInsensitive) ||
                        error.Message.contains(QStringLiteral("duplicate key")))
                << error.Message.toStdString();
        }
        // Errors come in row order and name exactly the duplicates; the third run has none.
        EXPECT_EQ(failed, run.duplicates);
        EXPECT_EQ(result.RowsAffected, run.rows - run.duplicates.size());
        written += run.rows - run.duplicates.size();
    }
    // Both lists are sorted as text, since the select has no order by.
    expected.sort();
    QStringList read = ReadAll(QStringLiteral("select id, note, n from chunks"), 500);
    read.sort();
    // written = (600 - 2) + (251 - 2) + 3 = 850.
    EXPECT_EQ(read.size(), written);
    EXPECT_TRUE(read == expected);
}

// A failed insert inside a transaction must not undo the others. The second 2 throws, and 1, 2 and
// 3 are committed.
TEST_F(UniQuery, AFailingRowInATransactionLeavesTheRowsBeforeAndAfterIt) {
    CreateTable(QStringLiteral("one_by_one"), QStringLiteral("id integer primary key"));
    TUniQuery insert(m_connection.get());
    insert.SetSQL(QStringLiteral("insert into one_by_one (id) values (:id)"));
    insert.Prepare();
    m_connection->StartTransaction();
    for (int id : {1, 2, 2, 3}) {
        insert.ParamByName(QStringLiteral("id")).SetAsInteger(id);
        try {
            insert.Execute();
        } catch (const Exception &) {
            // Only the repeated 2 may throw.
            EXPECT_EQ(id, 2);
        }
    }
    m_connection->Commit();
    // Seen from another connection: committed for real.
    auto other = NewTestConnection();
    TUniQuery check(other.get());
    check.SetSQL(QStringLiteral("select id from one_by_one order by id"));
    check.Open();
    QStringList ids;
    for (; !check.Eof(); check.Next())
        ids.append(check.Fields(0).AsString());
    EXPECT_EQ(ids, QStringList({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
}

// A rollback undoes an insert, a second StartTransaction while one is open throws, and a commit
// keeps its row.
TEST_F(UniQuery, RollbackUndoesAndCommitKeeps) {
    CreateTable(QStringLiteral("undo"), QStringLiteral("id integer"));
    m_connection->StartTransaction();
    EXPECT_TRUE(m_connection->InTransaction());
    m_connection->ExecSQL(QStringLiteral("insert into undo values (1)"));
    // Count runs on the same connection, so it sees the uncommitted row.
    EXPECT_EQ(Count(QStringLiteral("undo")), 1);
    m_connection->Rollback();
    EXPECT_FALSE(m_connection->InTransaction());
    EXPECT_EQ(Count(QStringLiteral("undo")), 0);

    m_connection->StartTransaction();
    // The failed second start leaves the first transaction open, and the insert of 2 commits in
    // it.
    EXPECT_THROW(m_connection->StartTransaction(), Exception);
    m_connection->ExecSQL(QStringLiteral("insert into undo values (2)"));
    m_connection->Commit();
    // A disconnect rolls back only what is not committed.
    m_connection->StartTransaction();
    m_connection->ExecSQL(QStringLiteral("insert into undo values (3)"));
    m_connection->Disconnect();
    m_connection->Connect();
    // Only 2 remains: 1 was rolled back and 3 was lost with the disconnect.
    EXPECT_EQ(ReadAll(QStringLiteral("select id from undo"), 50), QStringList{QStringLiteral("2")});
}

TEST_F(UniQuery, RowCountsOfChangesAndResults) {
    CreateTable(QStringLiteral("counted"), QStringLiteral("id integer"));
    TUniQuery query(m_connection.get());
    query.SetSQL(QStringLiteral("insert into counted values (1), (2), (3)"));
    query.Execute();
    // One statement inserting three rows reports 3.
    EXPECT_EQ(query.RowsAffected(), 3);
    // Touching no row is success with 0 rows.
    query.SetSQL(QStringLiteral("update counted set id = 9 where id > 100"));
    query.Execute();
    EXPECT_EQ(query.RowsAffected(), 0);
    query.SetSQL(QStringLiteral("delete from counted where id > 100"));
    query.Execute();
    EXPECT_EQ(query.RowsAffected(), 0);

    query.SetSQL(QStringLiteral("select id from counted where id >= :min"));
    query.ParamByName(QStringLiteral("min")).SetAsInteger(2);
    query.SetFetchRows(1);
    // RecordCount must be 2 both with and without the count query, even with one row per fetch,
    // and each Open leaves the query on record 1.
    for (bool countQuery : {true, false}) {
        query.SetQueryRecCount(countQuery);
        query.Open();
        EXPECT_EQ(query.RecordCount(), 2) << countQuery;
        EXPECT_EQ(query.RecNo(), 1);
    }
    query.Close();
    // A closed query reports 0 records.
    EXPECT_EQ(query.RecordCount(), 0);
}

// After one Next, BufferResult takes the rest of the result off the cursor. The delete can then
// run on the connection while the rows still come back.
TEST_F(UniQuery, ReadingGoesOnFromMemoryWhenTheResultIsBuffered) {
    CreateTable(QStringLiteral("buffered"), QStringLiteral("id integer, c char(4)"));
    m_connection->ExecSQL(
        QStringLiteral("insert into buffered values (1, 'a'), (2, 'bb'), (3, 'ccc'), (4, null)"));
    TUniQuery query(m_connection.get());
    query.SetFetchRows(3);
    query.SetSQL(QStringLiteral("select id, c from buffered order by id"));
    query.Open();
    EXPECT_TRUE(query.HasOpenCursor());
    // Row 1 is passed, so reading resumes at row 2.
    query.Next();
    // A server with one active result needs this before the next statement on the connection.
    query.BufferResult();
    EXPECT_FALSE(query.HasOpenCursor());
    m_connection->ExecSQL(QStringLiteral("delete from buffered"));
    // With trimming on, the char(4) values must read as "bb" and "ccc", and the NULL as an empty
    // string through AsString.
    query.SetTrimFixedChar(true);
    QStringList rows;
    for (; !query.Eof(); query.Next())
        rows.append(query.Fields(0).AsString() + u'|' + query.Fields(1).AsString());
    EXPECT_EQ(rows, QStringList({QStringLiteral("2|bb"), QStringLiteral("3|ccc"), QStringLiteral("4|")}));
    // RecordCount includes the row already passed: 4.
    EXPECT_EQ(query.RecordCount(), 4);
}

// A timestamptz bound with an offset of +150 minutes comes back in the session zone. 10:00:00.5 at
// +02:30 is 07:30:00.5 UTC, read as a plain ftTimeStamp.
TEST_F(UniQuery, TimestampsWithOffsetKeepTheirInstantInTheSessionsZone) {
    if (!TestingPostgres())
        GTEST_SKIP() << "SQLite has no time zones";
    // The session zone is fixed to UTC, so the expected text does not depend on the server's
    // setting.
    m_connection->ExecSQL(QStringLiteral("set time zone 'UTC'"));
    CreateTable(QStringLiteral("zoned"), QStringLiteral("v timestamptz"));
    TUniQuery insert(m_connection.get());
    insert.SetSQL(QStringLiteral("insert into zoned values (:v)"));
    TUniTimeStamp stamp;
    stamp.Year = 2020;
    stamp.Month = 6;
    stamp.Day = 1;
    stamp.Hour = 10;
    stamp.Fraction = 500000000;
    stamp.HasOffset = true;
    stamp.OffsetMinutes = 150;
    insert.ParamByName(QStringLiteral("v")).SetAsTimeStamp(stamp, ftTimeStampOffset);
    insert.Execute();
    TUniQuery select(m_connection.get());
    select.SetSQL(QStringLiteral("select v from zoned"));
    select.Open();
    EXPECT_EQ(select.Fields(0).DataType(), ftTimeStamp);
    EXPECT_EQ(select.Fields(0).AsString(), QStringLiteral("2020-06-01 07:30:00.500"));
}

// With several statements in one text, Open must leave the query on the last select: column x with
// rows 10 and 20, after both inserts ran.
TEST_F(UniQuery, TheLastResultOfSeveralStatementsIsTheResult) {
    CreateTable(QStringLiteral("several"), QStringLiteral("id integer"));
    TUniQuery query(m_connection.get());
    query.SetParamCheck(false);
    query.SetSQL(
        QStringLiteral("insert into several values (1); select id from several; "
                       "insert into several values (2); select id * 10 as x from several order by id"));
    // The skip comes after SetSQL, so setting the multi-statement text also runs on SQLite.
    if (!TestingPostgres())
        GTEST_SKIP() << "the SQLite driver runs only the first statement of a text";
    query.Open();
    EXPECT_EQ(query.FieldNames(), QStringList{QStringLiteral("x")});
    EXPECT_EQ(ReadAllOf(query), QStringList({QStringLiteral("10"), QStringLiteral("20")}));
}

// Non-ASCII letters in the table name, in a literal and in a LIKE pattern must reach the database
// intact.
TEST_F(UniQuery, NonLatinTextInTheStatementItselfSurvives) {
    CreateTable(QStringLiteral("größen"), QStringLiteral("wert varchar(20)"));
    m_connection->ExecSQL(QStringLiteral("insert into größen values ('Größe 漢字 😀')"));
    EXPECT_EQ(ReadAll(QStringLiteral("select wert from größen where wert like 'Grö%'"), 50),
              QStringList{QStringLiteral("Größe 漢字 😀")});
}

// The error must carry the database's text naming the table, not start with '[', and the failed
// Open leaves the query closed.
TEST_F(UniQuery, ErrorsCarryTheDatabaseMessage) {
    TUniQuery query(m_connection.get());
    query.SetSQL(QStringLiteral("select * from no_such_table"));
    try {
        query.Open();
        FAIL() << "no error";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("no_such_table"))) << e.what();
        EXPECT_FALSE(e.Message().startsWith(u'[')) << e.what();
    }
    EXPECT_FALSE(query.Active());
    // Open on a delete against the missing table throws as well.
    query.SetSQL(QStringLiteral("delete from no_such_table"));
    EXPECT_THROW(query.Open(), Exception);
    // FieldByName on a query that is not open throws rather than returning nothing.
    EXPECT_THROW(query.FieldByName(QStringLiteral("x")), Exception);
}

} // namespace
