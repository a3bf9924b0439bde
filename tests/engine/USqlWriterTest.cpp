// The SQL file: the delete of a Replace load, then one statement with literals per row.

#include "engine/USqlWriter.h"

#include "TestSupport.h"
#include "WriterTestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace tessaline;
using namespace tessaline::test;

namespace {

// Fixes the encoding to UTF-8 before writing, so the file bytes that WriteRows returns can be
// decoded with fromUtf8 and compared as text.
QString WriteSqlFile(TSqlWriter &writer, const QString &fileName, const QList<QStringList> &rows) {
    writer.SetEncoding(QStringLiteral("UTF-8"));
    return QString::fromUtf8(WriteRows(writer, fileName, rows));
}

} // namespace

// In the expected file the integer goes bare, the date goes inside to_date with its column's
// layout, the inner quote of it's is doubled, the text sysdate passes through unquoted and a null
// string becomes null.
TEST(USqlWriter, AppendToOracleWritesOneInsertPerRow) {
    QTemporaryDir dir;
    TTestTable t(QStringLiteral("Oracle"), QStringLiteral("ORDERS"));
    t.AddColumn(QStringLiteral("ID"), ftInteger, QStringLiteral("NUMBER"));
    t.AddColumn(QStringLiteral("DAY"), ftDateTime, QStringLiteral("DATE"), QStringLiteral("YYYY-MM-DD"));
    t.AddColumn(QStringLiteral("NOTE"), ftWideString, QStringLiteral("NVARCHAR2(20)"));
    // Append keeps the delete out of the file. The Replace test below leaves the load type unset
    // and expects a delete first.
    t.Struct.LoadType = QStringLiteral("Append");
    TSqlWriter writer;
    writer.SetTableStruct(&t.Struct);
    // The writer takes its column list from the structure it was given, in the same order.
    EXPECT_EQ(writer.GetFieldNames(), t.Struct.FieldNames);
    const QString sql = WriteSqlFile(writer, dir.filePath(QStringLiteral("o.sql")),
                                     {{"1", "2020-01-31", "it's"}, {"2", "sysdate", QString()}});
    // Each insert spans two lines: the column list ends with a blank and CRLF, and the values line
    // ends with " ;" and CRLF.
    EXPECT_EQ(sql, QStringLiteral("insert into \"ORDERS\" (\"ID\",\"DAY\",\"NOTE\") \r\n"
                                  "  values (1,to_date('2020-01-31','YYYY-MM-DD'),'it''s') ;\r\n"
                                  "insert into \"ORDERS\" (\"ID\",\"DAY\",\"NOTE\") \r\n"
                                  "  values (2,sysdate,null) ;\r\n"));
}

// With no load type set, the file begins with a delete of the whole table. Unlike the inserts, the
// delete has no blank before its semicolon.
TEST(USqlWriter, ReplaceStartsWithTheDeleteOfTheTable) {
    QTemporaryDir dir;
    TTestTable t(QStringLiteral("Sqlite"), QStringLiteral("items"));
    t.AddColumn(QStringLiteral("name"), ftWideString, QStringLiteral("text"));
    TSqlWriter writer;
    writer.SetTableStruct(&t.Struct);
    const QString sql = WriteSqlFile(writer, dir.filePath(QStringLiteral("r.sql")), {{"x"}});
    EXPECT_EQ(sql,
              QStringLiteral(
                  "delete from \"items\";\r\ninsert into \"items\" (\"name\") \r\n  values ('x') ;\r\n"));
}

// No column has a type, so the sample row decides the literals. 2020-01-31 makes d a date, written
// with to_timestamp on Postgres. 12 makes n a number, so 7 goes bare. abc makes s text, so 8 is
// quoted as '8'.
TEST(USqlWriter, WithoutFieldTypesTheSamplesDecideDatesAndNumbers) {
    QTemporaryDir dir;
    TTestTable t(QStringLiteral("Postgres"), QStringLiteral("t"));
    t.Struct.FieldNames = {QStringLiteral("d"), QStringLiteral("n"), QStringLiteral("s")};
    t.Struct.LoadType = QStringLiteral("Append");
    TSqlWriter writer;
    writer.SetTableStruct(&t.Struct);
    // The writer asks for a sample only because no column has a type. The sample has to be read
    // before any row is written.
    ASSERT_TRUE(writer.NeedReadSourceSample());
    writer.ReadSourceSample({{"2020-01-31", "12", "abc"}});
    const QString sql =
        WriteSqlFile(writer, dir.filePath(QStringLiteral("s.sql")), {{"2020-02-01", "7", "8"}});
    EXPECT_TRUE(sql.endsWith(QStringLiteral("values (to_timestamp('2020-02-01','YYYY-MM-DD'),7,'8') ;\r\n")))
        << sql.toStdString();
}

// A SQL file takes a number only as its column's type does, with the message every write strategy
// gives for the value; a refused value leaves its row out of the file.
TEST(USqlWriter, NumbersAreWrittenExactlyOrRefusedAsByEveryStrategy) {
    struct TCase {
        int column; // i integer, b bigint, n numeric, f double precision
        const char *value;
        const char *literal; // nullptr: refused with the message
        const char *message = nullptr;
    };
    // Traced cases: "(15)" and "12.0" both become the integer 15 and 12, while 12.3 and 3000000000
    // do not fit integer. The bigint column takes the largest 64-bit value but refuses 1e30.
    // Numeric keeps all 23 digits and expands -1.5e-2 to -0.015. Double drops the grouping comma
    // of 1,234.50 but keeps its trailing zero, refuses the overflowing 1e400 and writes NaN as
    // null.
    const TCase cases[] = {
        {0, "(15)", "15"},
        {0, "12.0", "12"},
        {0, "12.3", nullptr, "'12.3' is not a valid integer value"},
        {0, "toto", nullptr, "'toto' is not a valid integer value"},
        {0, "3000000000", nullptr, "'3000000000' is not a valid integer value"},
        {1, "9223372036854775807", "9223372036854775807"},
        {1, "1e30", nullptr, "'1e30' is not a valid integer value"},
        {2, "12345678901234567890.123", "12345678901234567890.123"},
        {2, "-1.5e-2", "-0.015"},
        {2, "1;drop table t", nullptr, "'1;drop table t' is not a valid floating point value"},
        {3, "1,234.50", "1234.50"},
        {3, "1e400", nullptr, "'1e400' is not a valid floating point value"},
        {3, "NaN", "null"},
    };
    QTemporaryDir dir;
    TTestTable t(QStringLiteral("Postgres"), QStringLiteral("t"));
    t.AddColumn(QStringLiteral("i"), ftInteger, QStringLiteral("integer"));
    t.AddColumn(QStringLiteral("b"), ftLargeint, QStringLiteral("bigint"));
    t.AddColumn(QStringLiteral("n"), ftFMTBcd, QStringLiteral("numeric(25,3)"));
    t.AddColumn(QStringLiteral("f"), ftFloat, QStringLiteral("double precision"));
    t.Struct.LoadType = QStringLiteral("Append");
    TSqlWriter writer;
    writer.SetTableStruct(&t.Struct);
    writer.SetEncoding(QStringLiteral("UTF-8"));
    const QString fileName = dir.filePath(QStringLiteral("n.sql"));
    writer.SetFileName(fileName);
    // The order is BeforeWork, then BeginRecord, SetValue and Write for each row, and AfterWork at
    // the end.
    writer.BeforeWork();
    QString expected;
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.value);
        writer.BeginRecord();
        // The other three columns get a null QString below, and every one of them is expected as
        // the literal null.
        QStringList literals(4, QStringLiteral("null"));
        for (int column = 0; column < 4; ++column) {
            if (column != c.column)
                writer.SetValue(column, QString());
        }
        const QString value = QString::fromLatin1(c.value);
        // A refused value throws out of SetValue. The loop goes on without calling Write, so that
        // row never reaches the file or the expected text, and the next BeginRecord starts a fresh
        // row.
        if (!c.literal) {
            EXPECT_EQ(MessageOf([&] { writer.SetValue(c.column, value); }), QString::fromLatin1(c.message));
            continue;
        }
        writer.SetValue(c.column, value);
        writer.Write();
        literals[c.column] = QString::fromLatin1(c.literal);
        expected += QStringLiteral("insert into \"t\" (\"i\",\"b\",\"n\",\"f\") \r\n  values (") +
                    literals.join(u',') + QStringLiteral(") ;\r\n");
    }
    // The file is read back only after AfterWork has ended the writing.
    writer.AfterWork();
    EXPECT_EQ(QString::fromUtf8(ReadFileBytes(fileName)), expected);
}
