/*
 * Checks the filter readers that wrap a source reader, one keeping a window of rows and one a
 * chosen list of columns. Both read the same SQLite source of ten ordered rows, which the fixture
 * rebuilds for each test. The window counts and positions its rows within the source's rows.
 * Position text, bad-file name and debug text reach back to the source reader. The column reader
 * maps each of its columns to a source column or to none.
 */
#include "engine/UDataReader.h"

#include "ReaderTestSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace tessaline;
using namespace tessaline::test;

namespace {

//! The ten rows of "Ten" in order, with a second column of their squares.
class FilterReaders : public ::testing::Test {
protected:
    void SetUp() override {
        m_side = SqliteSide();
        CreateTenRows(m_side);
        m_side.reader->SetSourceKind(QStringLiteral("Table"));
        m_side.reader->SetTableName(QStringLiteral("Ten"));
        // The second column holds N * N, so every value shows which source row it came from.
        m_side.reader->SetSql(QStringLiteral("select N, N * N as Square from Ten order by N"));
    }
    TReaderSide m_side;
};

} // namespace

TEST_F(FilterReaders, RowWindowCountsAndMovesWithinItsWindow) {
    struct TCase {
        int startRow;
        int maxRows;
        int expected;
    };
    for (const TCase &c :
         {TCase{4, 100, 7}, TCase{12, 100, 0}, TCase{1, 3, 3}, TCase{11, 5, 0}, TCase{10, 5, 1}}) {
        TPartRowDataReader window(m_side.reader.get(), c.maxRows, c.startRow);
        window.Open();
        EXPECT_EQ(window.GetRecordCount(), c.expected) << "start " << c.startRow << " max " << c.maxRows;
        window.Close();
    }
    TPartRowDataReader window(m_side.reader.get(), 100, 4);
    window.Open();
    // Indices inside the window start at 1, and index k reads source row start + k - 1: index 1
    // gives 4, and index 3 gives row 6 with square 36.
    window.GotoIndex(1);
    EXPECT_EQ(window.GetIndex(), 1);
    EXPECT_EQ(window.GetValue(0), QStringLiteral("4"));
    window.GotoIndex(3);
    EXPECT_EQ(window.GetValue(1), QStringLiteral("36"));
    EXPECT_EQ(window.GetPositionText(), QStringLiteral(" Row 6")) << "positions are the source's";
    EXPECT_EQ(window.GetBadFileName(), m_side.reader->GetBadFileName());
    EXPECT_TRUE(window.GetDebugText().startsWith(
        QStringLiteral("FilterDataReader class TPartRowDataReader\r\n DataReader class TUniDBReader")));
}

TEST_F(FilterReaders, ColumnSubsetReordersAndFillsColumnsTheSourceLacks) {
    TPartColumnDataReaderAdapter adapter;
    // One adapter may wrap the same source more than once; the second wrap is the one read.
    TPartColumnDataReader *first = adapter.Wrap(m_side.reader.get(), {"0"});
    ASSERT_NE(first, nullptr);
    // Column names are source indices as text, and "-1" names no source column: the result is
    // Square, a blank column, then N.
    TPartColumnDataReader *columns = adapter.Wrap(m_side.reader.get(), {"1", "-1", "0"});
    columns->Open();
    columns->GotoIndex(3);
    EXPECT_EQ(columns->GetFieldCount(), 3);
    EXPECT_EQ(columns->GetFieldName(0), QStringLiteral("Square"));
    EXPECT_EQ(columns->GetValue(0), QStringLiteral("9"));
    // At index 3 the source row is N = 3, so Square reads 9 and the third column, mapped to N,
    // reads 3.
    EXPECT_EQ(columns->FilteredValue(2), QStringLiteral("3"));
    EXPECT_TRUE(columns->GetValue(1).isEmpty());
    EXPECT_FALSE(columns->GetValue(1).isNull()) << "a column the source lacks is empty text";
    EXPECT_TRUE(columns->GetFieldName(1).isEmpty());
    // The column reader keeps the source's count of all ten rows.
    EXPECT_EQ(columns->GetRecordCount(), 10);
}
