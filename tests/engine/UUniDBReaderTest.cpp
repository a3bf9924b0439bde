/*
 * Drives a TUniDBReader over a SQLite side from SqliteSide. Run executes setup scripts, and
 * ReadAll opens the reader and collects every row as a list of texts. The tests cover value texts,
 * NULL versus empty text, query scripts and their trailing semicolon, row numbering with
 * forward-only moves, sampling with OpenFirst, record counts and their failure, BLOB export to
 * files, descriptions, bad-rows file names, error logging and fetch-size rules. StandardDateTexts
 * sets a global flag for the scope of one test.
 */
#include "ReaderTestSupport.h"
#include "TestSupport.h"
#include "base/UAppGlobals.h"
#include "db/access/UUniQuery.h"
#include "engine/ULobConvertOptions.h"
#include "log/ULog.h"
#include "log/ULogAppender.h"
#include "log/ULogger.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace tessaline;
using namespace tessaline::test;

namespace {

//! Dates read in their canonical texts while a test runs, as the program reads them.
class StandardDateTexts {
public:
    // The flag is restored in the destructor, so it returns to its saved value even when a failed
    // ASSERT leaves the test early.
    StandardDateTexts() : m_saved(AppGlobals().UseStandardDateTimeText) {
        AppGlobals().UseStandardDateTimeText = true;
    }
    ~StandardDateTexts() { AppGlobals().UseStandardDateTimeText = m_saved; }

private:
    bool m_saved;
};

} // namespace

// The varbinary column reads as the hex text 0AFF, while the blob reads its bytes as characters,
// ABC. After Close both the record count and the field count are back to 0.
TEST(UniDBReaderOnSqlite, EveryKindOfValueReadsAsItsTextAndNullStaysApartFromEmptyText) {
    const StandardDateTexts dates;
    TReaderSide side = SqliteSide();
    side.Run(QStringLiteral(
        "create table Kinds (I integer, R real, D numeric(10,2), T varchar(10), B varbinary(10), "
        "W datetime, S timestamp, L blob);\n"
        "insert into Kinds values (42, 1.5, 12.25, 'abc', x'0AFF', '2020-01-31 10:11:12', "
        "'2020-01-31 10:11:12.5', x'414243');\n"
        "insert into Kinds values (null, null, null, '', null, null, null, null);"));
    side.reader->SetSourceKind(QStringLiteral("Table"));
    side.reader->SetTableName(QStringLiteral("Kinds"));
    side.reader->SetSql(QStringLiteral("select * from Kinds"));
    const QList<QStringList> rows = side.ReadAll();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], QStringList({"42", "1.5", "12.25", "abc", "0AFF", "2020-01-31 10:11:12",
                                    "2020-01-31 10:11:12.5", "ABC"}));
    EXPECT_FALSE(rows[1][3].isNull()) << "empty text stays text";
    EXPECT_TRUE(rows[1][3].isEmpty());
    for (int i : {0, 1, 2, 4, 5, 6, 7})
        EXPECT_TRUE(rows[1][i].isNull()) << "column " << i << " is NULL";
    EXPECT_EQ(side.reader->GetRecordCount(), 2);
    EXPECT_EQ(side.reader->FieldNames(), QStringList({"I", "R", "D", "T", "B", "W", "S", "L"}));
    side.reader->Close();
    EXPECT_EQ(side.reader->GetRecordCount(), 0);
    EXPECT_EQ(side.reader->GetFieldCount(), 0);
}

// Leading and trailing blanks and one final semicolon are cut from the stored Sql. The script
// first builds a temp table of the odd values, so the select gives 5 rows ending with 9.
TEST(UniDBReaderOnSqlite, AQueryScriptRunsWithoutOneTrailingSemicolonAndIsCounted) {
    TReaderSide side = SqliteSide();
    CreateTenRows(side);
    side.reader->SetQuery(QStringLiteral("  create temp table Odd as select N from Ten where N % 2 = 1;\n"
                                         "select N from Odd order by N;  "));
    EXPECT_EQ(side.reader->Sql().right(10), QStringLiteral("order by N"));
    EXPECT_TRUE(side.reader->GetDesc().startsWith(QStringLiteral("From Query: create temp")));
    const QList<QStringList> rows = side.ReadAll();
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows.last(), QStringList({"9"}));
    EXPECT_EQ(side.reader->GetRecordCount(), 5);

    TDBReader &reader = *side.reader;
    reader.SetQuery(QStringLiteral("select 1;;"));
    // Of "select 1;;" only the last semicolon is cut.
    EXPECT_EQ(reader.Sql(), QStringLiteral("select 1;")) << "only one semicolon goes";
}

// The index is 0 before Open and 1 on the first row. GotoIndex only moves forward, so asking for 3
// while on 5 stays on 5. Moving to 11, past the ten rows, ends the query. After that, a further
// move fails with "Query is end", and after Close with "Query is not active".
TEST(UniDBReaderOnSqlite, RowsAreNumberedFromOneAndGotoIndexOnlyMovesForward) {
    TReaderSide side = SqliteSide();
    CreateTenRows(side);
    TUniDBReader &reader = *side.reader;
    reader.SetSourceKind(QStringLiteral("Table"));
    reader.SetSql(QStringLiteral("select N from Ten order by N"));
    EXPECT_EQ(reader.GetIndex(), 0);
    reader.Open();
    EXPECT_EQ(reader.GetIndex(), 1);
    reader.GotoIndex(1);
    EXPECT_EQ(reader.GetValue(0), QStringLiteral("1"));
    reader.GotoIndex(5);
    EXPECT_EQ(reader.GetIndex(), 5);
    EXPECT_EQ(reader.GetValue(0), QStringLiteral("5"));
    EXPECT_EQ(reader.GetPositionText(), QStringLiteral(" Row 5"));
    reader.GotoIndex(3);
    EXPECT_EQ(reader.GetValue(0), QStringLiteral("5"));
    reader.GotoIndex(11);
    EXPECT_FALSE(reader.HasNext());
    EXPECT_EQ(MessageOf([&] { reader.GotoIndex(1); }), QStringLiteral("Query is end"));
    reader.Close();
    EXPECT_EQ(MessageOf([&] { reader.GotoIndex(1); }), QStringLiteral("Query is not active"));
}

// OpenFirst(3) reads and counts only three rows, and the limit never shows in Sql. After Close,
// ReadAll reads and counts all ten.
TEST(UniDBReaderOnSqlite, OpenFirstReadsASampleOfATableAndOpenThenReadsItAll) {
    TReaderSide side = SqliteSide();
    CreateTenRows(side);
    TUniDBReader &reader = *side.reader;
    reader.SetSourceKind(QStringLiteral("Table"));
    reader.SetSql(QStringLiteral("select N from Ten"));
    reader.OpenFirst(3);
    int sample = 0;
    for (; reader.HasNext(); reader.Next())
        ++sample;
    EXPECT_EQ(sample, 3);
    EXPECT_EQ(reader.GetRecordCount(), 3);
    EXPECT_EQ(reader.Sql(), QStringLiteral("select N from Ten"));
    reader.Close();
    EXPECT_EQ(side.ReadAll().size(), 10);
    EXPECT_EQ(reader.GetRecordCount(), 10);
}

TEST(UniDBReaderOnSqlite, FailuresOfTheSourceAndOfCountingAreReportedApart) {
    TReaderSide side = SqliteSide();
    side.reader->SetQuery(QStringLiteral("select * from Missing"));
    EXPECT_TRUE(MessageOf([&] { side.reader->Open(); }).contains(QStringLiteral("Missing")));

    // A statement the count query cannot wrap still reads; its total is unknown.
    CreateTenRows(side);
    side.reader->SetSql(QStringLiteral("pragma table_info(Ten)"));
    side.reader->Open();
    EXPECT_TRUE(side.reader->HasNext());
    EXPECT_EQ(side.reader->GetRecordCount(), -1);
}

// With one file per folder, row 1 goes to root/00000001/00000001.PIC.blob, named by the column.
// The path is compared after fromNativeSeparators. A NULL value makes no file. The options are
// changed in place afterwards, and the next Open follows that change without another
// SetLobOptions.
TEST(UniDBReaderOnSqlite, BlobsGoToFilesOfTheirOwnWhenAsked) {
    TReaderSide side = SqliteSide();
    side.Run(QStringLiteral("create table Pics (Id integer, PIC blob);\n"
                            "insert into Pics values (1, x'00FF10');\n"
                            "insert into Pics values (2, null);"));
    TBlobUnloadOptions options;
    options.ToSeparateFile = true;
    options.FolderRoot = NewTempFolder(QStringLiteral("blobs")) + QStringLiteral("/root");
    options.FolderFileCount = 1;
    TUniDBReader &reader = *side.reader;
    reader.SetLobOptions(&options);
    reader.SetSourceKind(QStringLiteral("Table"));
    reader.SetSql(QStringLiteral("select Id, PIC from Pics order by Id"));
    reader.Open();
    const QString file = reader.FilteredValue(1);
    EXPECT_EQ(QDir::fromNativeSeparators(file),
              options.FolderRoot + QStringLiteral("/00000001/00000001.PIC.blob"));
    EXPECT_EQ(ReadBytes(file), QByteArray::fromHex("00FF10"));
    EXPECT_EQ(reader.FilteredValue(0), QStringLiteral("1")) << "other columns pass as they are";
    reader.Next();
    EXPECT_TRUE(reader.FilteredValue(1).isNull()) << "a NULL BLOB stays NULL and makes no file";
    EXPECT_FALSE(QFileInfo::exists(options.GetBlobFileBase(2) + QStringLiteral(".PIC.blob")));

    options.ToSeparateFile = false;
    reader.Open();
    EXPECT_EQ(reader.FilteredValue(1).size(), 3) << "without files a BLOB reads as its text";
}

// The description and the bad-rows file follow the table and schema. The file name is the
// lower-cased table name plus _bad.csv, inside an existing folder named Tessaline. Slashes and
// colons become underscores, so ../../x/y:z stays a file in that same folder. A long query is
// described by its first 40 characters, a marker and its last 20.
TEST(DBReader, DescriptionAndBadRowsFileNameFollowTheSource) {
    TUniDBReader reader;
    reader.SetSourceKind(QStringLiteral("Table"));
    reader.SetTableName(QStringLiteral("Orders"));
    EXPECT_EQ(reader.GetDesc(), QStringLiteral("From Table: Orders"));
    reader.SetSchemaName(QStringLiteral("dbo"));
    EXPECT_EQ(reader.GetDesc(), QStringLiteral("From Table: dbo.Orders"));
    const QFileInfo bad(reader.GetBadFileName());
    EXPECT_EQ(bad.fileName(), QStringLiteral("orders_bad.csv"));
    EXPECT_EQ(bad.dir().dirName(), QStringLiteral("Tessaline"));
    EXPECT_TRUE(bad.dir().exists());
    // A table's name names a file in that folder, never a path out of it.
    reader.SetTableName(QStringLiteral("../../x/y:z"));
    EXPECT_EQ(QFileInfo(reader.GetBadFileName()).dir(), bad.dir());
    EXPECT_EQ(QFileInfo(reader.GetBadFileName()).fileName(), QStringLiteral(".._.._x_y_z_bad.csv"));
    reader.SetTableName(QStringLiteral("Orders"));
    EXPECT_TRUE(reader.GetDebugText().startsWith(QStringLiteral("DataReader class TUniDBReader\r\n Desc: ")));

    const QString longSql =
        QStringLiteral("select ") + QString(300, QLatin1Char('x')) + QStringLiteral(" from t");
    reader.SetQuery(longSql);
    EXPECT_EQ(reader.GetDesc(), QStringLiteral("From Query: ") + longSql.left(40) +
                                    QStringLiteral("   ......   ") + longSql.right(20));
}

// The memory appender is detached right after Open, before any assertion, so the local object is
// never left on the global command-line log. The log holds the error tag and, after a CRLF, the
// failing statement.
TEST(UniDBReaderOnSqlite, AFailingStatementOfTheScriptIsLoggedOnTheCommandLineLog) {
    TReaderSide side = SqliteSide();
    TMemoryLogAppender log;
    TLog::CmdLine().AddAppender(&log);
    side.reader->SetQuery(QStringLiteral("select 1;\nselect * from Nowhere"));
    const QString message = MessageOf([&] { side.reader->Open(); });
    TLog::CmdLine().RemoveAppender(&log);
    EXPECT_TRUE(message.contains(QStringLiteral("Nowhere")));
    EXPECT_TRUE(log.GetText().contains(QStringLiteral("[error]\tRun sql error: ")));
    EXPECT_TRUE(log.GetText().contains(QStringLiteral("\r\nselect * from Nowhere")));
}

// Declare followed by a blank, even as upper case inside a quoted alias, makes the query
// bidirectional, while declared does not. Fetch sizes from 1 to 65535 are kept. 0, 65536 and -3
// fall back to 50.
TEST(UniDBReaderOnSqlite, StatementsWithVariablesReadBidirectionallyAndFetchRowsStayInRange) {
    TReaderSide side = SqliteSide();
    CreateTenRows(side);
    TUniDBReader &reader = *side.reader;
    reader.SetQuery(QStringLiteral("select N as \"DECLARE X\" from Ten"));
    reader.Open();
    EXPECT_FALSE(reader.Query().Unidirectional()) << "declare followed by a blank, in any case";
    reader.SetQuery(QStringLiteral("select N as declared from Ten"));
    reader.Open();
    EXPECT_TRUE(reader.Query().Unidirectional());
    for (const int rows : {1, 65535, 0, 65536, -3}) {
        reader.SetFetchRows(rows);
        EXPECT_EQ(reader.GetFetchRows(), rows >= 1 && rows <= 65535 ? rows : 50) << rows;
    }
}

// Each size first opens a two-row sample and closes it. The full read that follows must still use
// the size set and return all ten rows, ending with 10.
TEST(UniDBReaderOnSqlite, OpenReadsWithTheReadBufferItWasGiven) {
    TReaderSide side = SqliteSide();
    CreateTenRows(side);
    TUniDBReader &reader = *side.reader;
    reader.SetSourceKind(QStringLiteral("Table"));
    reader.SetSql(QStringLiteral("select N from Ten order by N"));
    // A buffer of 3 ends its last fetch inside the table, one of 1000 reads it in one fetch.
    for (const int rows : {1, 3, 1000}) {
        reader.SetFetchRows(rows);
        reader.OpenFirst(2);
        reader.Close();
        const QList<QStringList> read = side.ReadAll();
        EXPECT_EQ(reader.Query().FetchRows(), rows);
        ASSERT_EQ(read.size(), 10) << rows;
        EXPECT_EQ(read.last(), QStringList({"10"})) << rows;
        reader.Close();
    }
}
