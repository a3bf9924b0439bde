/*
 * Checks table structures in two settings. One is a TDBTableStruct filled from a real SQLite table
 * through the connection of a TDBObjectFactory. The other is a bare TTableStruct fed sample rows.
 * The sample paths are ReadSourceSample, which resolves Auto Detect date layouts,
 * ReadSourceSampleForToFile, which finds date and numeric columns for file destinations, and
 * ReadSourceSampleForFieldTypes, which types the columns of file sources. A sample row lists
 * column texts in the order of the field names. Failures are checked through the message that
 * MessageOf captures.
 */
#include "engine/UTableStruct.h"

#include "TestSupport.h"
#include "app/UDBClassInit.h"
#include "db/UDBObjectFactory.h"
#include "db/access/UUniConnection.h"
#include "db/access/UUniQuery.h"

#include <gtest/gtest.h>

using namespace tessaline;
using namespace tessaline::test;

namespace {

//! A SQLite side with one table of several column types.
class TableStructOnSqlite : public ::testing::Test {
protected:
    // InitDBClasses runs before the factory for "Sqlite" is made. The database file sits in a
    // fresh temporary folder, so every test starts from the same five-column Orders table.
    void SetUp() override {
        InitDBClasses();
        m_factory = std::make_unique<TDBObjectFactory>(QStringLiteral("Sqlite"));
        TUniConnection *connection = m_factory->GetConnection();
        connection->SetDatabase(NewTempFolder(QStringLiteral("struct")) + QStringLiteral("/s.db"));
        connection->Connect();
        TUniQuery query(connection);
        query.SetSQL(QStringLiteral("create table Orders (Id integer, Name varchar(20), Placed datetime, "
                                    "Amount real, Pic blob)"));
        query.Execute();
        m_struct.SetFactory(m_factory.get());
    }
    // m_factory is declared before m_struct, so it is destroyed after the structure that was
    // handed its raw pointer through SetFactory.
    std::unique_ptr<TDBObjectFactory> m_factory;
    TDBTableStruct m_struct;
};

// Builds sample rows from a brace list, one QStringList per row.
TSampleRows Rows(std::initializer_list<QStringList> rows) {
    return TSampleRows(rows);
}

} // namespace

// FillStruct takes the columns in table order. Lookups such as FieldType and IsDateField ignore
// case. The datetime column counts as a date and the real one does not. Each GetFieldTypeNames
// entry reads name=type name.
TEST_F(TableStructOnSqlite, FillStructTakesNamesTypesAndDatabaseTypesOfTheTable) {
    EXPECT_EQ(m_struct.DBType(), QStringLiteral("Sqlite"));
    m_struct.SetTableName(QStringLiteral("Orders"));
    m_struct.FillStruct();
    const QStringList names = {"Id", "Name", "Placed", "Amount", "Pic"};
    EXPECT_EQ(m_struct.AllFieldNames(), names);
    EXPECT_EQ(m_struct.FieldNames(), names);
    EXPECT_EQ(m_struct.FieldDBTypes().Count(), 5);
    EXPECT_EQ(m_struct.FieldType(QStringLiteral("name")), ftWideString) << "names compare without case";
    EXPECT_TRUE(m_struct.IsDateField(QStringLiteral("PLACED")));
    EXPECT_FALSE(m_struct.IsDateField(QStringLiteral("Amount")));
    EXPECT_EQ(m_struct.GetFieldTypeNames().first(),
              QStringLiteral("Id=") + FieldTypeName(m_struct.FieldType("Id")));

    // Refilling from a query replaces the columns rather than adding to them.
    m_struct.FillFromQuery(QStringLiteral("select Name, Id from Orders"));
    EXPECT_EQ(m_struct.FieldNames(), QStringList({"Name", "Id"}));
    EXPECT_EQ(m_struct.FieldTypeCount(), 2);
    // Placed was not selected, so after the refill it has no type at all.
    EXPECT_EQ(m_struct.FieldType(QStringLiteral("Placed")), ftUnknown);
}

TEST_F(TableStructOnSqlite, FillStructOfAMissingTableRaisesTheDatabaseError) {
    m_struct.SetTableName(QStringLiteral("NoSuchTable"));
    // The database error is raised as it comes, and it names the missing table.
    EXPECT_TRUE(MessageOf([&] { m_struct.FillStruct(); }).contains(QStringLiteral("NoSuchTable")));
}

// The table matcher follows the column types. The date column Placed gets a layout from the sample
// column at index 1, while Name gets none even though that sample text is a date. The plain
// TDateFormatMatcher proposes nothing and offers no choices.
TEST_F(TableStructOnSqlite, MatchersProposeLayoutsOnlyForDateColumns) {
    m_struct.SetTableName(QStringLiteral("Orders"));
    m_struct.FillStruct();
    const TSampleRows rows = Rows({{"1", "2020-01-31"}, {"2", "2020-02-01"}});
    const TTableDateFormatMatcher matcher(m_struct);
    EXPECT_FALSE(matcher.GetSuggestedFormat(QStringLiteral("Placed"), 1, rows).isEmpty());
    EXPECT_TRUE(matcher.GetSuggestedFormat(QStringLiteral("Name"), 1, rows).isEmpty());
    EXPECT_FALSE(matcher.GetFormatChoices().isEmpty());
    EXPECT_TRUE(TDateFormatMatcher().GetSuggestedFormat(QStringLiteral("Placed"), 1, rows).isEmpty());
    EXPECT_TRUE(TDateFormatMatcher().GetFormatChoices().isEmpty());
}

// After Clear nothing asks for a sample, because the only Auto Detect layout was cleared with
// everything else.
TEST(TableStruct, ClearEmptiesEverythingAndLoadTypeGoesBackToReplace) {
    TTableStruct s;
    s.SetLoadType(QStringLiteral("Upsert"));
    s.SetUpdateKey(QStringLiteral("Id"));
    s.SetTableName(QStringLiteral("T"));
    s.SetFieldNames({"A"});
    s.SetFieldType(QStringLiteral("A"), ftInteger);
    s.DateFormats().Add(QStringLiteral("A"), TTableStruct::AutoDetect);
    s.Clear();
    EXPECT_EQ(s.LoadType(), QStringLiteral("Replace"));
    EXPECT_TRUE(s.UpdateKey().isEmpty() && s.TableName().isEmpty() && s.FieldNames().isEmpty());
    EXPECT_EQ(s.FieldTypeCount(), 0);
    EXPECT_FALSE(s.NeedReadSourceSample());
}

// The layout name matches in any case. Born's samples give YYYY-MM-DD. Left has only empty samples
// and gets the full date-time layout. Seen keeps its explicit layout. Once resolved, no column
// needs a sample.
TEST(TableStruct, AutoDetectColumnsTakeTheLayoutOfTheirSamples) {
    InitDBClasses();
    TTableStruct s;
    s.SetDBType(QStringLiteral("Oracle"));
    s.SetFieldNames({"Id", "Born", "Left", "Seen"});
    s.DateFormats().Add(QStringLiteral("Born"), QStringLiteral("Auto Detect"));
    s.DateFormats().Add(QStringLiteral("Left"), QStringLiteral("auto detect"));
    s.DateFormats().Add(QStringLiteral("Seen"), QStringLiteral("DD.MM.YYYY"));
    ASSERT_TRUE(s.NeedReadSourceSample());
    s.ReadSourceSample(Rows({{"1", "2020-01-31", "", "x"}, {"2", "2020-02-01", "", "y"}}));
    EXPECT_EQ(s.DateFormats().Values(QStringLiteral("Born")), QStringLiteral("YYYY-MM-DD"));
    EXPECT_EQ(s.DateFormats().Values(QStringLiteral("Left")), QStringLiteral("YYYY-MM-DD HH24:MI:SS"));
    EXPECT_EQ(s.DateFormats().Values(QStringLiteral("Seen")), QStringLiteral("DD.MM.YYYY")) << "no detection";
    EXPECT_FALSE(s.NeedReadSourceSample());

    // Without samples nothing changes.
    s.DateFormats().SetValue(QStringLiteral("Born"), TTableStruct::AutoDetect);
    // An empty sample leaves the Auto Detect request in place, so it can still be resolved later.
    s.ReadSourceSample({});
    EXPECT_EQ(s.DateFormats().Values(QStringLiteral("Born")), TTableStruct::AutoDetect);
}

// Born is field index 1, but the samples have only one column. Each of the three readers fails and
// names itself, the field and the index in its message.
TEST(TableStruct, ColumnsMissingFromTheSamplesFailTheItem) {
    TTableStruct s;
    s.SetFieldNames({"Id", "Born"});
    s.DateFormats().Add(QStringLiteral("Born"), TTableStruct::AutoDetect);
    const TSampleRows rows = Rows({{"1"}});
    EXPECT_EQ(MessageOf([&] { s.ReadSourceSample(rows); }),
              QStringLiteral("TTableStruct.ReadSourceSample, FieldName: Born FieldIndex: 1 >  Source Column "
                             "Count: 1 - 1"));
    EXPECT_TRUE(MessageOf([&] {
                    s.ReadSourceSampleForToFile(rows);
                }).startsWith(QStringLiteral("TTableStruct.ReadSourceSampleForToFile, FieldName: Born")));
    EXPECT_TRUE(MessageOf([&] {
                    s.ReadSourceSampleForFieldTypes(rows);
                }).startsWith(QStringLiteral("TTableStruct.ReadSourceSampleForFieldTypes, FieldName: Born")));

    // A layout asked for a column that is not loaded has no sample column either.
    TTableStruct t;
    // Gone is not among the loaded fields, so its index is -1 and the reader fails even on samples
    // that exist.
    t.SetFieldNames({"Id"});
    t.DateFormats().Add(QStringLiteral("Gone"), TTableStruct::AutoDetect);
    EXPECT_TRUE(MessageOf([&] { t.ReadSourceSample(rows); }).contains(QStringLiteral("FieldIndex: -1")));
}

// The date layouts are rebuilt from the samples: the old entry for Old, which is no field, is
// gone. When counts as a date despite an empty value. Qty is numeric despite N/A and an exponent.
// Code is not numeric because of A1. Blank has nothing to judge. Month is numeric, and its six
// digits are not taken for a date.
TEST(TableStruct, FileDestinationsFindDateAndNumericColumns) {
    TTableStruct s;
    s.SetFieldNames({"When", "Qty", "Code", "Blank", "Month"});
    s.DateFormats().Add(QStringLiteral("Old"), QStringLiteral("x"));
    s.ReadSourceSampleForToFile(Rows({{"2020-01-31", "12", "A1", "", "202001"},
                                      {"2020-02-01", "-1.5e3", "7", "N/A", "202002"},
                                      {"", "N/A", "8", "", "202003"}}));
    EXPECT_EQ(s.DateFormats().Names(), QStringList({"When"}));
    EXPECT_EQ(s.NumericColumns(), QStringList({"Qty", "Month"}));
}

// Each case gives one column its own samples. Text longer than 300 characters wins over numbers
// and makes the column a memo. Fractions of a second make a timestamp. Empty and N/A are skipped.
// A value beyond 32 bits turns an integer column into a float. Any word makes the column a string.
TEST(TableStruct, FileSourcesTypeTheirColumnsFromTheSamples) {
    struct TCase {
        const char *name;
        QStringList values;
        TFieldType expected;
    };
    const std::vector<TCase> cases = {
        {"long text beats numbers", {"1", QString(300, QLatin1Char('x'))}, ftMemo},
        {"date", {"2020-01-31 10:11:12", "2020-02-01 00:00:00"}, ftDateTime},
        {"fraction of seconds", {"2020-01-31 10:11:12.123"}, ftTimeStamp},
        {"integers", {"1", "-20", "N/A", ""}, ftInteger},
        {"beyond 32 bits", {"1", "3000000000"}, ftFloat},
        {"floats", {"1.5", "2"}, ftFloat},
        {"words", {"1", "one"}, ftString},
        {"nothing informative", {"", "n/a"}, ftString},
    };
    for (const TCase &c : cases) {
        TTableStruct s;
        s.SetFieldNames({"C"});
        TSampleRows rows;
        for (const QString &value : c.values)
            rows.append(QStringList{value});
        s.ReadSourceSampleForFieldTypes(rows);
        // Type names are compared, not the enum values, so a failure prints readable types.
        EXPECT_EQ(FieldTypeName(s.FieldType(QStringLiteral("C"))), FieldTypeName(c.expected)) << c.name;
    }
    TTableStruct s;
    s.SetFieldNames({"C"});
    // With no samples at all, the column falls back to a string.
    s.ReadSourceSampleForFieldTypes({});
    EXPECT_EQ(s.FieldType(QStringLiteral("C")), ftString);
}

// The file matcher gives no layout for a bare run of digits such as 202001, nor for a word. It
// suggests one only for real date text in sample column 0.
TEST(TableStruct, FileMatcherRefusesLayoutsThatBareNumbersFallInto) {
    TDateFormatParser parser;
    const TFileDateFormatMatcher matcher(&parser);
    EXPECT_TRUE(matcher.GetSuggestedFormat(QStringLiteral("C"), 0, Rows({{"202001"}})).isEmpty());
    EXPECT_TRUE(matcher.GetSuggestedFormat(QStringLiteral("C"), 0, Rows({{"hello"}})).isEmpty());
    EXPECT_FALSE(matcher.GetSuggestedFormat(QStringLiteral("C"), 0, Rows({{"2020-01-31"}})).isEmpty());
}
