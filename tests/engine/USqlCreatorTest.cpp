// Statement texts per load type and kind, parameter names, and the literals of the SQL file.

#include "engine/USqlCreator.h"

#include "WriterTestSupport.h"
#include "app/UException.h"
#include "db/UDBClassInit.h"
#include "engine/UTableStruct.h"

#include <gtest/gtest.h>

using namespace tessaline;
using namespace tessaline::test;

namespace {

// An orders table: a key, a date with its format, a text and a number.
TTestTable OrdersTable(const QString &kind, const QString &loadType, const QString &dateFormat) {
    TTestTable t(kind, QStringLiteral("orders"));
    t.AddColumn(QStringLiteral("id"), ftInteger, QStringLiteral("integer"));
    t.AddColumn(QStringLiteral("Order Date"), ftDateTime, QStringLiteral("timestamp"), dateFormat);
    t.AddColumn(QStringLiteral("name"), ftWideString, QStringLiteral("varchar(20)"));
    t.Struct.LoadType = loadType;
    t.Struct.UpdateKey = QStringLiteral("ID");
    return t;
}

} // namespace

TEST(USqlCreator, ParameterNamesAreCleanedCutAndNumbered) {
    const QString long40 = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789ABCD");
    const QString long40b = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789WXYZ");
    struct Case {
        QStringList columns;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {{"a b", "a-b"}, {"p_a_b_0", "p_a_b_0_001"}},
        {{"Price/Unit"}, {"p_Price_0"}},
        {{"Order Date"}, {"p_Order_Date_0"}},
        {{"it's:x\r\n[1]"}, {"p_it_s_x_1__0"}},
        {{long40}, {"p_abcdefghijklmnopqrstuvwxyz_0"}},
        // A name cut to 26 characters and numbered counts on from the number it already carries.
        {{long40, long40b, long40.toLower()},
         {"p_abcdefghijklmnopqrstuvwxyz_0", "p_abcdefghijklmnopqrstuvwx_001",
          "p_abcdefghijklmnopqrstuvwx_002"}},
        {{"A", "a", "a"}, {"p_A_0", "p_a_0_001", "p_a_0_001_001"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.columns.join(u'|').toStdString());
        EXPECT_EQ(TSqlCreator::BuildParamNames(c.columns), c.expected);
    }
}

TEST(USqlCreator, StatementTextsForEachLoadTypeAndKind) {
    struct Case {
        const char *kind;
        const char *loadType;
        const char *format;
        const char *expected;
    };
    const std::vector<Case> cases = {
        {"Oracle", "Append", "YYYY-MM-DD HH24:MI:SS",
         "insert into \"orders\" (\"id\",\"Order Date\",\"name\") \r\n"
         "  values (:p_id_0,to_date(:p_Order_Date_0,'YYYY-MM-DD HH24:MI:SS'),:p_name_0) "},
        {"Oracle", "Update", "YYYY-MM-DD",
         "update \"orders\" set \"Order Date\"=to_date(:p_Order_Date_0,'YYYY-MM-DD'),\"name\"=:p_name_0\r\n"
         "where \"id\"=:p_id_0 "},
        {"Postgres", "Replace", "YYYY-MM-DD HH24:MI:SS",
         "insert into \"orders\" (\"id\",\"Order Date\",\"name\") \r\n"
         "  values (:p_id_0,to_timestamp(:p_Order_Date_0,'YYYY-MM-DD HH24:MI:SS'),:p_name_0) "},
        {"Postgres", "upsert", "YYYY-MM-DD HH24:MI:SS",
         "MERGE INTO \"orders\" AS t USING (SELECT 1) AS s ON (\"id\"=:p_id_0)\r\n"
         "WHEN MATCHED THEN UPDATE SET \"Order Date\"=to_timestamp(:p_Order_Date_0,'YYYY-MM-DD HH24:MI:SS'),"
         "\"name\"=:p_name_0\r\nWHEN NOT MATCHED THEN INSERT (\"id\",\"Order Date\",\"name\")\r\n"
         "VALUES (:p_id_0,to_timestamp(:p_Order_Date_0,'YYYY-MM-DD HH24:MI:SS'),:p_name_0)"},
        // SQLite reads ISO texts itself: the parameter stands alone.
        {"Sqlite", "Append", "yyyy-mm-dd hh24:mi:ss",
         "insert into \"orders\" (\"id\",\"Order Date\",\"name\") \r\n  values "
         "(:p_id_0,:p_Order_Date_0,:p_name_0) "},
        // SQL Server converts every parameter to its column's type.
        {"MsSql", "Update", "yyyy-mm-dd",
         "update [orders] set [Order Date]=convert(timestamp,:p_Order_Date_0),[name]=convert(varchar(20),"
         ":p_name_0)\r\nwhere [id]=convert(integer,:p_id_0) "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.loadType);
        TTestTable t = OrdersTable(QString::fromUtf8(c.kind), QString::fromUtf8(c.loadType),
                                   QString::fromUtf8(c.format));
        TSqlCreator creator;
        creator.SetTableStruct(&t.Struct);
        EXPECT_EQ(creator.GetDmlSql(), QString::fromUtf8(c.expected));
    }
}

TEST(USqlCreator, TableStatementsAndPlainParameters) {
    TTestTable t =
        OrdersTable(QStringLiteral("Oracle"), QStringLiteral("Append"), QStringLiteral("YYYY-MM-DD"));
    t.Struct.SchemaName = QStringLiteral("sales");
    TSqlCreator creator;
    creator.SetTableStruct(&t.Struct);
    EXPECT_EQ(creator.GetInsertSqlWithParams(),
              QStringLiteral("insert into \"sales\".\"orders\" (\"id\",\"Order Date\",\"name\") \r\n"
                             "  values (:p_id_0,:p_Order_Date_0,:p_name_0) "));
    EXPECT_EQ(creator.GetTruncateSql(), QStringLiteral("truncate table \"sales\".\"orders\""));
    EXPECT_EQ(creator.GetDeleteSql(), QStringLiteral("delete from \"sales\".\"orders\""));
    EXPECT_TRUE(creator.IsDateColumn(QStringLiteral("order date")));
    EXPECT_TRUE(creator.IsNumericColumn(QStringLiteral("ID")));
    EXPECT_TRUE(creator.HasColumnOfDBType(QStringLiteral("timestamp")));
    EXPECT_FALSE(creator.HasColumnOfDBType(QStringLiteral("TIMESTAMP")));
    EXPECT_EQ(creator.GetFieldType(2), ftWideString);
    EXPECT_EQ(creator.GetFieldType(7), ftUnknown);
}

TEST(USqlCreator, UpdateWithoutTheKeyAmongTheColumnsIsRefused) {
    TTestTable t = OrdersTable(QStringLiteral("Postgres"), QStringLiteral("Update"), QString());
    t.Struct.UpdateKey = QStringLiteral("code");
    TSqlCreator creator;
    creator.SetTableStruct(&t.Struct);
    EXPECT_THROW(creator.GetDmlSql(), Exception);
    t.Struct.UpdateKey.clear();
    EXPECT_THROW(creator.GetDmlSql(), Exception);
}

TEST(USqlCreator, ADateFormatFromASessionStaysInsideItsLiteral) {
    TTestTable t = OrdersTable(QStringLiteral("Postgres"), QStringLiteral("Append"),
                               QStringLiteral("YYYY') || pg_sleep(1) || ('"));
    TSqlCreator creator;
    creator.SetTableStruct(&t.Struct);
    EXPECT_TRUE(creator.GetDmlSql().contains(
        QStringLiteral("to_timestamp(:p_Order_Date_0,'YYYY'') || pg_sleep(1) || (''')")));
}

TEST(USqlCreator, LiteralsOfEachColumnKind) {
    TTestTable t(QStringLiteral("Postgres"), QStringLiteral("t"));
    t.AddColumn(QStringLiteral("txt"), ftWideString, QStringLiteral("text"));
    t.AddColumn(QStringLiteral("d"), ftDateTime, QStringLiteral("timestamp"), QStringLiteral("YYYY-MM-DD"));
    t.AddColumn(QStringLiteral("n"), ftFloat, QStringLiteral("numeric"));
    t.AddColumn(QStringLiteral("b"), ftBoolean, QStringLiteral("boolean"));
    t.Struct.NullTexts.Add(QStringLiteral("txt"), QStringLiteral("<none>"));
    TSqlCreator creator;
    creator.SetTableStruct(&t.Struct);
    creator.GetDmlSql();
    struct Case {
        int column;
        QString value;
        const char *expected;
    };
    const std::vector<Case> cases = {
        {0, QString(), "null"},
        {0, QStringLiteral(""), "''"},
        {0, QStringLiteral("<NONE>"), "null"},
        {0, QStringLiteral("null"), "null"},
        {0, QStringLiteral("O'Brien '&Co"), "'O''Brien &Co'"},
        {0, QStringLiteral("a\r\nb"), "'a\r\nb'"},
        {1, QStringLiteral("2020-01-31"), "to_timestamp('2020-01-31','YYYY-MM-DD')"},
        {1, QString(), "null"},
        {1, QStringLiteral("1900-01-01"), "null"},
        {1, QStringLiteral("1899-12-31 00:00:00"), "null"},
        {1, QStringLiteral("n/a"), "null"},
        {1, QStringLiteral(" Current_Timestamp "), "current_timestamp"},
        {2, QStringLiteral("12.5"), "12.5"},
        {2, QString(), "null"},
        {2, QStringLiteral("NaN"), "null"},
        {2, QStringLiteral("--"), "null"},
        {2, QStringLiteral("(15)"), "15"},
        {3, QStringLiteral("yes"), "True"},
        {3, QStringLiteral("0"), "False"},
        {3, QStringLiteral(""), "null"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        const QString column = creator.ValueExpressions().at(c.column);
        EXPECT_EQ(creator.FillLiteral(u'(' + column + u')', c.column, c.value),
                  u'(' + QString::fromUtf8(c.expected) + u')');
    }
}

TEST(USqlCreator, ANumberTextThatIsNoNumberNeverStandsBareInAStatement) {
    TTestTable t(QStringLiteral("Postgres"), QStringLiteral("t"));
    t.AddColumn(QStringLiteral("n"), ftFloat, QStringLiteral("numeric"));
    TSqlCreator creator;
    creator.SetTableStruct(&t.Struct);
    const QString sql = creator.GetDmlSql();
    EXPECT_THROW(creator.FillLiteral(sql, 0, QStringLiteral("1); drop table t; --")), Exception);
    EXPECT_THROW(creator.FillLiteral(sql, 0, QStringLiteral("12 34")), Exception);
}

TEST(USqlCreator, TheFirstValueOfANumericColumnDecidesItsFormat) {
    TTestTable t(QStringLiteral("Oracle"), QStringLiteral("t"));
    t.AddColumn(QStringLiteral("n"), ftFloat, QStringLiteral("NUMBER"));
    t.AddColumn(QStringLiteral("m"), ftFloat, QStringLiteral("NUMBER"));
    TSqlCreator creator;
    creator.SetTableStruct(&t.Struct);
    creator.Prepare();
    EXPECT_EQ(creator.ParseNumber(0, QStringLiteral("1,5"), QStringLiteral("SQL")), QStringLiteral("1.5"));
    EXPECT_EQ(creator.ParseNumber(0, QStringLiteral("1.234,5"), QStringLiteral("SQL")),
              QStringLiteral("1234.5"));
    EXPECT_EQ(creator.ParseNumber(1, QStringLiteral("1,234.5"), QStringLiteral("SQL")),
              QStringLiteral("1234.5"));
    // A new load decides again.
    creator.Prepare();
    EXPECT_EQ(creator.ParseNumber(0, QStringLiteral("1,234.5"), QStringLiteral("SQL")),
              QStringLiteral("1234.5"));
}

TEST(USqlCreator, AValueNeverTurnsIntoAnotherColumnsPlaceholder) {
    // p_a_b_0 is the beginning of p_a_b_0_001, and a text value may spell either.
    TTestTable t(QStringLiteral("Postgres"), QStringLiteral("t"));
    t.AddColumn(QStringLiteral("a b"), ftWideString, QStringLiteral("text"));
    t.AddColumn(QStringLiteral("a-b"), ftWideString, QStringLiteral("text"));
    TSqlCreator creator;
    creator.SetTableStruct(&t.Struct);
    const QString sql = creator.GetDmlSql();
    QString filled = creator.FillLiteral(sql, 0, QStringLiteral("x :p_a_b_0_001 y"));
    filled = creator.FillLiteral(filled, 1, QStringLiteral("second"));
    EXPECT_TRUE(filled.endsWith(QStringLiteral("values ('x :p_a_b_0_001 y','second') ")))
        << filled.toStdString();
}

TEST(USqlCreator, EmptyDateTexts) {
    for (const char *text :
         {"", "-", "--", "null", "1899-12-31", "1899-12-31 00:00:00", "1900-01-01", "1900-01-01 00:00:00",
          "0000-00-00 00:00:00.0", "00-00-0000", "0/0/0 0:0:0.0", "n/a", "N/A"})
        EXPECT_TRUE(TSqlCreator::IsEmptyDate(QString::fromUtf8(text))) << text;
    for (const char *text : {"NULL", "1900-01-02", " -", "2020-01-01"})
        EXPECT_FALSE(TSqlCreator::IsEmptyDate(QString::fromUtf8(text))) << text;
}

TEST(USqlCreator, ParseDateDetectsAMissingFormatOnceForTheColumn) {
    TTestTable t(QStringLiteral("Oracle"), QStringLiteral("t"));
    t.AddColumn(QStringLiteral("d"), ftDateTime, QStringLiteral("DATE"));
    TSqlCreator creator;
    creator.SetTableStruct(&t.Struct);
    creator.Prepare();
    EXPECT_EQ(creator.ParseDate(0, QStringLiteral("31.12.2020")).date(), QDate(2020, 12, 31));
    EXPECT_EQ(t.Struct.DateFormats.Values(QStringLiteral("d")), QStringLiteral("DD.MM.YYYY"));
    EXPECT_EQ(creator.ParseDate(0, QStringLiteral("01.02.2021")).date(), QDate(2021, 2, 1));
    EXPECT_THROW(creator.ParseDate(0, QStringLiteral("2021-02-01")), Exception);
}

TEST(USqlCreator, SamplesOfASqlFileDestinationGiveDateAndNumericColumns) {
    TTestTable t(QStringLiteral("Oracle"), QStringLiteral("t"));
    t.Struct.FieldNames = {QStringLiteral("d"), QStringLiteral("n"), QStringLiteral("s")};
    TSqlCreator creator;
    creator.SetTableStruct(&t.Struct);
    const TSampleRows rows = {{"2020-01-31", "12", "abc"}, {"2020-02-01", "N/A", "7"}};
    creator.ReadSourceSampleForToFile(rows);
    EXPECT_EQ(t.Struct.DateFormats.Text(), QStringLiteral("d=YYYY-MM-DD\r\n"));
    EXPECT_EQ(t.Struct.NumericColumns, QStringList{QStringLiteral("n")});
    EXPECT_TRUE(creator.IsDateColumn(QStringLiteral("D")));
    t.Struct.FieldNames.append(QStringLiteral("extra"));
    EXPECT_THROW(creator.ReadSourceSampleForToFile(rows), Exception);
}

TEST(USqlCreator, ATableStructureOfTheEngineFillsTheBuildersView) {
    InitDBClasses();
    TTableStruct source;
    source.SetDBType(QStringLiteral("Postgres"));
    source.SetTableName(QStringLiteral("t"));
    source.SetFieldNames({QStringLiteral("id"), QStringLiteral("d")});
    source.SetFieldType(QStringLiteral("id"), ftInteger);
    source.SetFieldType(QStringLiteral("d"), ftDate);
    source.DateFormats().Add(QStringLiteral("d"), QStringLiteral("YYYY-MM-DD"));
    source.NullTexts().Add(QStringLiteral("id"), QStringLiteral("none"));
    source.SetLoadType(QStringLiteral("Update"));
    source.SetUpdateKey(QStringLiteral("id"));
    TSqlTableStruct view;
    FillSqlTableStruct(view, source);
    TSqlCreator creator;
    creator.SetTableStruct(&view);
    const QString sql = creator.GetDmlSql();
    EXPECT_EQ(sql,
              QStringLiteral("update \"t\" set \"d\"=to_date(:p_d_0,'YYYY-MM-DD')\r\nwhere \"id\"=:p_id_0 "));
    EXPECT_EQ(creator.FillLiteral(sql, 0, QStringLiteral("NONE")),
              QStringLiteral("update \"t\" set \"d\"=to_date(:p_d_0,'YYYY-MM-DD')\r\nwhere \"id\"=null "));
}
