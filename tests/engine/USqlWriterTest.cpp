// The SQL file: the delete of a Replace load, then one statement with literals per row.

#include "engine/USqlWriter.h"

#include "WriterTestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace tessaline;
using namespace tessaline::test;

namespace {

QString WriteSqlFile(TSqlWriter &writer, const QString &fileName, const QList<QStringList> &rows) {
    writer.SetEncoding(QStringLiteral("UTF-8"));
    return QString::fromUtf8(WriteRows(writer, fileName, rows));
}

} // namespace

TEST(USqlWriter, AppendToOracleWritesOneInsertPerRow) {
    QTemporaryDir dir;
    TTestTable t(QStringLiteral("Oracle"), QStringLiteral("ORDERS"));
    t.AddColumn(QStringLiteral("ID"), ftInteger, QStringLiteral("NUMBER"));
    t.AddColumn(QStringLiteral("DAY"), ftDateTime, QStringLiteral("DATE"), QStringLiteral("YYYY-MM-DD"));
    t.AddColumn(QStringLiteral("NOTE"), ftWideString, QStringLiteral("NVARCHAR2(20)"));
    t.Struct.LoadType = QStringLiteral("Append");
    TSqlWriter writer;
    writer.SetTableStruct(&t.Struct);
    EXPECT_EQ(writer.GetFieldNames(), t.Struct.FieldNames);
    const QString sql = WriteSqlFile(writer, dir.filePath(QStringLiteral("o.sql")),
                                     {{"1", "2020-01-31", "it's"}, {"2", "sysdate", QString()}});
    EXPECT_EQ(sql, QStringLiteral("insert into \"ORDERS\" (\"ID\",\"DAY\",\"NOTE\") \r\n"
                                  "  values (1,to_date('2020-01-31','YYYY-MM-DD'),'it''s') ;\r\n"
                                  "insert into \"ORDERS\" (\"ID\",\"DAY\",\"NOTE\") \r\n"
                                  "  values (2,sysdate,null) ;\r\n"));
}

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

TEST(USqlWriter, WithoutFieldTypesTheSamplesDecideDatesAndNumbers) {
    QTemporaryDir dir;
    TTestTable t(QStringLiteral("Postgres"), QStringLiteral("t"));
    t.Struct.FieldNames = {QStringLiteral("d"), QStringLiteral("n"), QStringLiteral("s")};
    t.Struct.LoadType = QStringLiteral("Append");
    TSqlWriter writer;
    writer.SetTableStruct(&t.Struct);
    ASSERT_TRUE(writer.NeedReadSourceSample());
    writer.ReadSourceSample({{"2020-01-31", "12", "abc"}});
    const QString sql =
        WriteSqlFile(writer, dir.filePath(QStringLiteral("s.sql")), {{"2020-02-01", "7", "8"}});
    EXPECT_TRUE(sql.endsWith(QStringLiteral("values (to_timestamp('2020-02-01','YYYY-MM-DD'),7,'8') ;\r\n")))
        << sql.toStdString();
}
