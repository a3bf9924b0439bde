// Statement texts per load type and kind, parameter names, and the literals of the SQL file.

#include "engine/USqlCreator.h"

#include "HostileNames.h"
#include "WriterTestSupport.h"
#include "app/UDBClassInit.h"
#include "base/UException.h"
#include "db/UDBHelper.h"
#include "db/UDBObjectFactory.h"
#include "db/access/UScriptSplitter.h"
#include "db/access/UUniProvider.h"
#include "engine/UTableStruct.h"

#include <gtest/gtest.h>

using namespace tessaline;
using namespace tessaline::test;

namespace {

// An orders table: a key, a date with its format, a text and a number.
TTestTable OrdersTable(const QString &kind, const QString &loadType, const QString &dateFormat) {
    // TTestTable pairs a database kind with a TSqlTableStruct; AddColumn takes the column name,
    // field type, database type and, for the date, its format. The update key "ID" differs in case
    // from the column "id", yet the Update and upsert cases below still find it.
    TTestTable t(kind, QStringLiteral("orders"));
    t.AddColumn(QStringLiteral("id"), ftInteger, QStringLiteral("integer"));
    t.AddColumn(QStringLiteral("Order Date"), ftDateTime, QStringLiteral("timestamp"), dateFormat);
    t.AddColumn(QStringLiteral("name"), ftWideString, QStringLiteral("varchar(20)"));
    t.Struct.LoadType = loadType;
    t.Struct.UpdateKey = QStringLiteral("ID");
    return t;
}

} // namespace

// BuildParamNames turns each column name into "p_", the cleaned name and "_0". A name equal to an
// earlier one, with case ignored as "A" and "a" show, gets "_001" appended, and a clash with that
// numbered name appends again.
TEST(USqlCreator, ParameterNamesAreCleanedCutAndNumbered) {
    const QString long40 = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789ABCD");
    const QString long40b = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789WXYZ");
    struct Case {
        QStringList columns;
        QStringList expected;
    };
    // Characters other than letters, digits and "_" become one "_" per run ("it's:x", a line break
    // and "[1]" give it_s_x_1_), and letters of other scripts stay. "Price/Unit" keeps only the
    // text before the slash. Cut names stay at 30 characters: "p_", 26 letters and "_0", or "p_",
    // 24 letters and "_001".
    const std::vector<Case> cases = {
        {{"a b", "a-b"}, {"p_a_b_0", "p_a_b_0_001"}},
        {{"Price/Unit"}, {"p_Price_0"}},
        {{"Order Date"}, {"p_Order_Date_0"}},
        {{"it's:x\r\n[1]"}, {"p_it_s_x_1__0"}},
        // Only letters, digits and "_" stay: anything else would end the name inside the statement.
        {{"semi;drop t", "a,b=c\td+e", "\u0422\u0430\u0431 \u8868"},
         {"p_semi_drop_t_0", "p_a_b_c_d_e_0", "p_\u0422\u0430\u0431_\u8868_0"}},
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

// GetDmlSql builds the statement for the load type. Append and Replace give the same insert,
// Update sets each non-key column and matches the key in the where clause, and upsert gives a
// MERGE that updates or inserts. A date parameter is wrapped in the kind's conversion with its
// format. Names are quoted with double quotes, or with brackets for SQL Server.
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

// GetInsertSqlWithParams gives the insert with bare parameters, without the to_date the Append
// statement puts around the date, and every statement here puts the schema in front of the table.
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
    // Lookups by column name ignore case, but HasColumnOfDBType compares the database type
    // exactly, so "TIMESTAMP" misses "timestamp". An index past the three columns gives ftUnknown.
    EXPECT_TRUE(creator.IsDateColumn(QStringLiteral("order date")));
    EXPECT_TRUE(creator.IsNumericColumn(QStringLiteral("ID")));
    EXPECT_TRUE(creator.HasColumnOfDBType(QStringLiteral("timestamp")));
    EXPECT_FALSE(creator.HasColumnOfDBType(QStringLiteral("TIMESTAMP")));
    EXPECT_EQ(creator.GetFieldType(2), ftWideString);
    EXPECT_EQ(creator.GetFieldType(7), ftUnknown);
}

// Table and column names of any text in the statements of SQL Server and Oracle: each statement is one
// statement under the kind's splitting rules, and with the name taken out (quoted, and in its parameter)
// it is the statement of a plain name taken out the same way.
TEST(USqlCreator, HostileNamesStayInsideTheirQuotesInEveryStatement) {
    // InitDBClasses runs before TDBObjectFactory and CreateUniProvider are asked for a kind's
    // helper and script rules.
    InitDBClasses();
    const QStringList &names = HostileNames();
    for (const char *kind : {"MsSql", "Oracle"}) {
        const std::unique_ptr<TDBHelper> helper = TDBObjectFactory::CreateDBHelper(QLatin1String(kind));
        const TScriptRules rules = CreateUniProvider(QLatin1String(kind))->ScriptRules();
        for (const char *loadType : {"Append", "Update", "upsert"}) {
            // Builds the DML text of a table whose schema, table name and second column all carry
            // the given name, so the name appears in every quoted position.
            const auto statement = [&](const QString &name) {
                TTestTable t(QLatin1String(kind), name);
                t.Struct.SchemaName = name;
                t.AddColumn(QStringLiteral("id"), ftInteger, QStringLiteral("integer"));
                t.AddColumn(name, ftWideString, QStringLiteral("varchar(20)"));
                t.Struct.LoadType = QLatin1String(loadType);
                t.Struct.UpdateKey = QStringLiteral("id");
                TSqlCreator creator;
                creator.SetTableStruct(&t.Struct);
                return creator.GetDmlSql();
            };
            // Removes every quoted copy of the name and its parameter name, taken at index 1
            // because "id" comes first; any part of the name outside its quotes would be left
            // behind and differ from the plain statement.
            const auto takenOut = [&](QString sql, const QString &name) {
                sql.remove(helper->QuoteName(name));
                return sql.remove(TSqlCreator::BuildParamNames({QStringLiteral("id"), name}).at(1));
            };
            const QString plain = takenOut(statement(QStringLiteral("plain")), QStringLiteral("plain"));
            for (const QString &name : names) {
                SCOPED_TRACE(std::string(kind) + " " + loadType + " " + name.toStdString());
                const QString sql = statement(name);
                // One piece from the splitter means nothing in the name ended the statement early.
                EXPECT_EQ(TScriptSplitter::Split(sql, rules).size(), 1) << sql.toStdString();
                EXPECT_EQ(takenOut(sql, name), plain) << sql.toStdString();
            }
        }
    }
}

// SetTableStruct accepts a key that is not a column, and an empty key; the exception comes when
// the statement is built.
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
    // The format text holds single quotes; each is doubled inside the literal, so the whole format
    // stays one string argument of to_timestamp.
    EXPECT_TRUE(creator.GetDmlSql().contains(
        QStringLiteral("to_timestamp(:p_Order_Date_0,'YYYY'') || pg_sleep(1) || (''')")));
}

// FillLiteral replaces one column's value expression inside a text with a literal for the value,
// chosen by the column's field type.
TEST(USqlCreator, LiteralsOfEachColumnKind) {
    TTestTable t(QStringLiteral("Postgres"), QStringLiteral("t"));
    t.AddColumn(QStringLiteral("txt"), ftWideString, QStringLiteral("text"));
    t.AddColumn(QStringLiteral("d"), ftDateTime, QStringLiteral("timestamp"), QStringLiteral("YYYY-MM-DD"));
    t.AddColumn(QStringLiteral("n"), ftFloat, QStringLiteral("numeric"));
    t.AddColumn(QStringLiteral("b"), ftBoolean, QStringLiteral("boolean"));
    t.Struct.NullTexts.Add(QStringLiteral("txt"), QStringLiteral("<none>"));
    TSqlCreator creator;
    creator.SetTableStruct(&t.Struct);
    // Built first so that ValueExpressions holds each column's expression for the loop below.
    creator.GetDmlSql();
    struct Case {
        int column;
        QString value;
        const char *expected;
    };
    // For text, a null QString, the word null and the column's null text give null, while an empty
    // text stays ''. For dates, 1900-01-01 and 1899-12-31 count as empty, and a trimmed
    // Current_Timestamp becomes the function. For numbers, NaN and "--" give null, and "(15)"
    // gives 15. For booleans, yes and 0 give True and False, and empty gives null.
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
        // The parentheses show that only the expression is replaced. For the date, the whole
        // to_timestamp call is replaced, so "2020-01-31" becomes
        // to_timestamp('2020-01-31','YYYY-MM-DD') in place of the one with the parameter.
        EXPECT_EQ(creator.FillLiteral(u'(' + column + u')', c.column, c.value),
                  u'(' + QString::fromUtf8(c.expected) + u')');
    }
}

// Both a text that carries a further statement and two numbers split by a space are refused with
// an exception rather than placed unquoted.
TEST(USqlCreator, ANumberTextThatIsNoNumberNeverStandsBareInAStatement) {
    TTestTable t(QStringLiteral("Postgres"), QStringLiteral("t"));
    t.AddColumn(QStringLiteral("n"), ftFloat, QStringLiteral("numeric"));
    TSqlCreator creator;
    creator.SetTableStruct(&t.Struct);
    const QString sql = creator.GetDmlSql();
    EXPECT_THROW(creator.FillLiteral(sql, 0, QStringLiteral("1); drop table t; --")), Exception);
    EXPECT_THROW(creator.FillLiteral(sql, 0, QStringLiteral("12 34")), Exception);
}

// Column 0 is fixed by "1,5" to nfNethedland, so "1.234,5" gives 1234.5, while column 1 decides on
// its own from "1,234.5". After the second Prepare, column 0 reads "1,234.5" with a thousands
// comma.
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

// Column 0's value spells column 1's placeholder. Filling column 1 next must replace only the real
// placeholder and leave the quoted value whole.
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

// IsEmptyDate neither trims nor ignores case: "null" is empty but "NULL" is not, and " -" with its
// leading space is not. Zero dates in several layouts all count as empty.
TEST(USqlCreator, EmptyDateTexts) {
    for (const char *text :
         {"", "-", "--", "null", "1899-12-31", "1899-12-31 00:00:00", "1900-01-01", "1900-01-01 00:00:00",
          "0000-00-00 00:00:00.0", "00-00-0000", "0/0/0 0:0:0.0", "n/a", "N/A"})
        EXPECT_TRUE(TSqlCreator::IsEmptyDate(QString::fromUtf8(text))) << text;
    for (const char *text : {"NULL", "1900-01-02", " -", "2020-01-01"})
        EXPECT_FALSE(TSqlCreator::IsEmptyDate(QString::fromUtf8(text))) << text;
}

// With no format set, the first value decides the layout and writes it into the structure's
// DateFormats. The column then keeps DD.MM.YYYY, and a later ISO text throws.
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

// ReadSourceSampleForToFile sets date formats and numeric columns from sample rows. The two dates
// of d give YYYY-MM-DD, n stays numeric despite "N/A", and s is not numeric because of "abc". A
// fourth field name with three values per row throws.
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

// FillSqlTableStruct copies an engine TTableStruct into the builder's TSqlTableStruct. Types, date
// formats, null texts, load type and key all reach the statement, as the to_date on d and the null
// for the key value "NONE" show.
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

// Columns left to "auto detect" take the layout their samples show into the statement: each kind's
// expression around the parameter, and the text of the last sample as that expression reads it.
// "detect per record" reads every value in one layout where the kind's statements need one.
TEST(USqlCreator, DetectedLayoutsReachEachKindsStatement) {
    InitDBClasses();
    struct TColumn {
        const char *name;
        const char *layout;
        const char *first;
        const char *last;
    };
    // Each column gets a first and a last sample. c_dayfirst's first value fits either order, and
    // its last, 13/06/2020, settles day first. c_record is set to detect per record, and its two
    // samples differ in layout.
    const std::vector<TColumn> columns = {
        {"c_iso", "auto detect", "2020-05-13 14:30:15", "1999-12-31 23:59:59"},
        {"c_us", "auto detect", "05/13/2020", "12/31/1999"},
        {"c_eu", "auto detect", "13.05.2020", "31.12.1999"},
        {"c_mon", "auto detect", "13 May 2020", "31 Dec 1999"},
        {"c_ampm", "auto detect", "05/13/2020 02:30:15 PM", "12/31/1999 12:05:00 AM"},
        {"c_isoz", "auto detect", "2020-05-13T14:30:15.123Z", "1999-12-31T23:59:59.007Z"},
        {"c_compact", "auto detect", "20200513", "19991231"},
        {"c_serial", "auto detect", "43964", "36525"},
        {"c_dayfirst", "auto detect", "05/06/2020", "13/06/2020"},
        {"c_record", "detect per record", "13.05.2020", "12/31/1999 12:05:00 AM"},
    };
    struct TCase {
        const char *kind;
        TFieldType type;
        //! Per column: the value expression, then the last sample's text.
        std::vector<std::pair<const char *, const char *>> expected;
    };
    // Oracle's DATE type (ftDateTime) gets TO_DATE around a to_char of a TO_TIMESTAMP where the
    // layout has fractional seconds. SQL Server keeps the bare parameter and rewrites some texts
    // as ISO dates, such as 13/06/2020 to 2020-06-13, while others pass unchanged. Postgres uses
    // HH12 for AM/PM and rewrites the Z time to six fractional digits with +00:00. Per-record
    // columns get one fixed layout, so "12:05:00 AM" becomes 00:05:00.000000.
    const std::vector<TCase> cases = {
        {"Oracle",
         ftTimeStamp,
         {
             {"to_timestamp(:p_c_iso_0,'YYYY-MM-DD HH24:MI:SS')", "1999-12-31 23:59:59"},
             {"to_timestamp(:p_c_us_0,'MM/DD/YYYY')", "12/31/1999"},
             {"to_timestamp(:p_c_eu_0,'DD.MM.YYYY')", "31.12.1999"},
             {"to_timestamp(:p_c_mon_0,'DD MON YYYY')", "31 dec 1999"},
             {"to_timestamp(:p_c_ampm_0,'MM/DD/YYYY HH:MI:SS AM')", "12/31/1999 12:05:00 AM"},
             {"to_timestamp(:p_c_isoz_0,'YYYY-MM-DD\"T\"HH24:MI:SS.FF3\"Z\"')", "1999-12-31T23:59:59.007Z"},
             {"to_timestamp(:p_c_compact_0,'YYYYMMDD')", "19991231"},
             {"to_timestamp(:p_c_serial_0,'YYYY-MM-DD')", "1999-12-31"},
             {"to_timestamp(:p_c_dayfirst_0,'DD/MM/YYYY')", "13/06/2020"},
             {"to_timestamp(:p_c_record_0,'YYYY-MM-DD HH24:MI:SS.FF6')", "1999-12-31 00:05:00.000000"},
         }},
        {"Oracle",
         ftDateTime,
         {
             {"to_date(:p_c_iso_0,'YYYY-MM-DD HH24:MI:SS')", "1999-12-31 23:59:59"},
             {"to_date(:p_c_us_0,'MM/DD/YYYY')", "12/31/1999"},
             {"to_date(:p_c_eu_0,'DD.MM.YYYY')", "31.12.1999"},
             {"to_date(:p_c_mon_0,'DD MON YYYY')", "31 dec 1999"},
             {"to_date(:p_c_ampm_0,'MM/DD/YYYY HH:MI:SS AM')", "12/31/1999 12:05:00 AM"},
             {"TO_DATE(to_char(TO_TIMESTAMP(:p_c_isoz_0,'YYYY-MM-DD\"T\"HH24:MI:SS.FF3\"Z\"'),'YYYY-MM-DD "
              "HH24:MI:SS'),'YYYY-MM-DD HH24:MI:SS')",
              "1999-12-31T23:59:59.007Z"},
             {"to_date(:p_c_compact_0,'YYYYMMDD')", "19991231"},
             {"to_date(:p_c_serial_0,'YYYY-MM-DD')", "1999-12-31"},
             {"to_date(:p_c_dayfirst_0,'DD/MM/YYYY')", "13/06/2020"},
             {"TO_DATE(to_char(TO_TIMESTAMP(:p_c_record_0,'YYYY-MM-DD HH24:MI:SS.FF6'),'YYYY-MM-DD "
              "HH24:MI:SS'),'YYYY-MM-DD HH24:MI:SS')",
              "1999-12-31 00:05:00.000000"},
         }},
        {"MsSql",
         ftDateTime,
         {
             {":p_c_iso_0", "1999-12-31 23:59:59"},
             {":p_c_us_0", "12/31/1999"},
             {":p_c_eu_0", "1999-12-31"},
             {":p_c_mon_0", "1999-12-31"},
             {":p_c_ampm_0", "12/31/1999 12:05:00 AM"},
             {":p_c_isoz_0", "1999-12-31T23:59:59.007Z"},
             {":p_c_compact_0", "19991231"},
             {":p_c_serial_0", "1999-12-31"},
             {":p_c_dayfirst_0", "2020-06-13"},
             {":p_c_record_0", "12/31/1999 12:05:00 AM"},
         }},
        {"Postgres",
         ftTimeStamp,
         {
             {"to_timestamp(:p_c_iso_0,'YYYY-MM-DD HH24:MI:SS')", "1999-12-31 23:59:59"},
             {"to_timestamp(:p_c_us_0,'MM/DD/YYYY')", "12/31/1999"},
             {"to_timestamp(:p_c_eu_0,'DD.MM.YYYY')", "31.12.1999"},
             {"to_timestamp(:p_c_mon_0,'DD MON YYYY')", "31 dec 1999"},
             {"to_timestamp(:p_c_ampm_0,'MM/DD/YYYY HH12:MI:SS AM')", "12/31/1999 12:05:00 AM"},
             {"to_timestamp(:p_c_isoz_0,'YYYY-MM-DD HH24:MI:SS.FF6')", "1999-12-31 23:59:59.007000 +00:00"},
             {"to_timestamp(:p_c_compact_0,'YYYYMMDD')", "19991231"},
             {"to_timestamp(:p_c_serial_0,'YYYY-MM-DD')", "1999-12-31"},
             {"to_timestamp(:p_c_dayfirst_0,'DD/MM/YYYY')", "13/06/2020"},
             {"to_timestamp(:p_c_record_0,'YYYY-MM-DD HH24:MI:SS.FF6')", "1999-12-31 00:05:00.000000"},
         }},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + FieldTypeName(c.type).toStdString());
        TTableStruct dest;
        dest.SetDBType(QString::fromLatin1(c.kind));
        dest.SetTableName(QStringLiteral("t"));
        QStringList names, firsts, lasts;
        for (const TColumn &column : columns) {
            names.append(QString::fromLatin1(column.name));
            firsts.append(QString::fromUtf8(column.first));
            lasts.append(QString::fromUtf8(column.last));
        }
        dest.SetFieldNames(names);
        for (const TColumn &column : columns) {
            dest.SetFieldType(QString::fromLatin1(column.name), c.type);
            dest.DateFormats().Add(QString::fromLatin1(column.name), QString::fromLatin1(column.layout));
        }
        // The two rows handed over hold every column's first sample and its last.
        dest.ReadSourceSample({firsts, lasts});
        TSqlTableStruct view;
        FillSqlTableStruct(view, dest);
        TSqlCreator creator;
        creator.SetTableStruct(&view);
        creator.Prepare();
        ASSERT_EQ(c.expected.size(), columns.size());
        for (std::size_t i = 0; i < columns.size(); ++i) {
            SCOPED_TRACE(columns.at(i).name);
            EXPECT_EQ(creator.ValueExpressions().at(int(i)), QString::fromUtf8(c.expected.at(i).first));
            // ConvertDateText takes the column by name and gives the text that column's expression
            // reads. This is where the lower-cased month ("31 dec 1999") comes from, and where
            // 36525 becomes 1999-12-31.
            EXPECT_EQ(creator.ConvertDateText(names.at(int(i)), lasts.at(int(i))),
                      QString::fromUtf8(c.expected.at(i).second));
        }
    }
}
