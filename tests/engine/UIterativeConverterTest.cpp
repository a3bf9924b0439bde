// The row loop of one item: rows moved, errors counted and rejected into the bad-rows file, the
// error budget, stop requests, row totals and batch writers that must give the outcome of writers
// that write row by row.

#include "engine/UIterativeConverter.h"

#include "RowLoopTestSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace tessaline;
using namespace tessaline::test;

namespace {

//! A loop over count numbered rows into writer; the bad-rows file goes into a fresh folder.
struct TNumberedLoop {
    // Loop keeps a pointer to Writer. Members are destroyed in reverse order, so Loop goes before
    // the writer it points to.
    TMemoryWriter Writer{NumberedNames()};
    // Points into the reader that Loop owns after the move, so tests can still configure it
    // through this pointer.
    TMemoryReader *Reader;
    std::unique_ptr<TRowLoop> Loop;
    QString BadFile;

    // Without explicit rows, count numbered rows are generated.
    explicit TNumberedLoop(int count, QList<QStringList> rows = {}) {
        auto reader =
            std::make_unique<TMemoryReader>(NumberedNames(), rows.isEmpty() ? NumberedRows(count) : rows);
        Reader = reader.get();
        // Each loop gets a fresh folder so that bad-rows files of different loops never mix.
        BadFile = NewTempFolder(QStringLiteral("loop")) + QStringLiteral("/t_bad.csv");
        reader->SetBadFileName(BadFile);
        Loop = std::make_unique<TRowLoop>(std::move(reader), &Writer);
    }
    TConvertStatus &Status() { return Loop->Converter.Status(); }
};

//! Numbered rows with "bad" in a column of the given rows: SetValue refuses them.
QList<QStringList> RowsWithBadValues(int count, std::set<int> badRows, int column) {
    // badRows are 1-based row numbers, hence the row - 1 index.
    QList<QStringList> rows = NumberedRows(count);
    for (int row : badRows)
        rows[row - 1][column] = QStringLiteral("bad");
    return rows;
}

// Keys(1, 4) is "1,2,3,4", the comma-joined form compared with the writer's keys.
QString Keys(int from, int to) {
    QStringList keys;
    for (int n = from; n <= to; ++n)
        keys.append(QString::number(n));
    return keys.join(u',');
}

} // namespace

// OnStart fires once, OnProgress fires after each row with the running converted count, and
// OnFinish fires last. With no errors, no bad-rows file is created at all.
TEST(UIterativeConverter, EveryRowArrivesWithItsEventsAndCounts) {
    TNumberedLoop t(10);
    QStringList events;
    t.Status().OnStart = [&](TConvertStatus &) { events.append(QStringLiteral("start")); };
    t.Status().OnProgress = [&](TConvertStatus &s) { events.append(QString::number(s.ConvertedRows())); };
    t.Status().OnFinish = [&](TConvertStatus &) { events.append(QStringLiteral("finish")); };

    EXPECT_EQ(t.Loop->Run(), QString());
    EXPECT_EQ(t.Writer.Rows, NumberedRows(10));
    EXPECT_EQ(t.Writer.BeforeWorkCount, 1);
    EXPECT_EQ(t.Writer.AfterWorkCount, 1);
    EXPECT_EQ(t.Status().TotalRows(), 10);
    EXPECT_EQ(t.Status().ConvertedRows(), 10);
    EXPECT_EQ(t.Status().ErrorCount(), 0);
    EXPECT_EQ(t.Status().ReaderDesc(), QStringLiteral("From Memory"));
    EXPECT_EQ(t.Status().WriterDesc(), QStringLiteral("To Memory"));
    EXPECT_EQ(t.Loop->Converter.LoopCount(), 10);
    EXPECT_EQ(events, QStringList({QStringLiteral("start"), "1", "2", "3", "4", "5", "6", "7", "8", "9", "10",
                                   QStringLiteral("finish")}));
    EXPECT_TRUE(t.Loop->Errors.isEmpty());
    EXPECT_FALSE(QFile::exists(t.BadFile));
}

// Row 7 fails in column 3 (AMOUNT). Its values go to the bad file: a UTF-8 byte order mark, then
// quoted, comma-separated fields ending in CRLF. Errors holds the value error and then the
// bad-file notice, given at record index 11 after ten rows.
TEST(UIterativeConverter, AValueErrorRejectsOnlyItsRowIntoTheBadFile) {
    TNumberedLoop t(10, RowsWithBadValues(10, {7}, 3));
    EXPECT_EQ(t.Loop->Run(), QString());
    EXPECT_EQ(t.Writer.Keys(), QStringLiteral("1,2,3,4,5,6,8,9,10"));
    EXPECT_EQ(t.Status().ErrorCount(), 1);
    EXPECT_EQ(t.Status().ConvertedRows(), 9);
    EXPECT_EQ(t.Status().TotalRows(), 10); // kept: a row was refused
    EXPECT_EQ(ReadBytes(t.BadFile), QByteArray("\xEF\xBB\xBF\"7\",\"name 7\",\"city 7\",\"bad\"\r\n"));
    ASSERT_EQ(t.Loop->Errors.size(), 2);
    EXPECT_EQ(t.Loop->Errors.at(0),
              QStringLiteral("Set Value Error, at  Row 7, Col: 3 [AMOUNT], Value: bad\r\n"
                             "Invalid number: bad"));
    EXPECT_EQ(t.Loop->Errors.at(1), QStringLiteral("On record index 11, Please see the Bad File: ") +
                                        t.BadFile + QStringLiteral("."));
}

// Row 2 fails to read, row 4 fails to write and row 5 has a bad NAME, which makes three errors and
// leaves rows 1, 3 and 6. A write error lists every column with its value and length, then the
// statement and the writer's message.
TEST(UIterativeConverter, ErrorTextsOfReadValueAndWriteErrors) {
    QList<QStringList> rows = NumberedRows(6);
    rows[4][1] = QStringLiteral("bad"); // row 5, column NAME: the value error of column 1
    TNumberedLoop t(6, rows);
    t.Reader->FailReadAt(2, 3);
    t.Writer.FailingKeys = {QStringLiteral("4")};
    QList<QStringList> valueErrorRows = rows;
    valueErrorRows[1][2] = QStringLiteral(" x ");

    EXPECT_EQ(t.Loop->Run(), QString());
    EXPECT_EQ(t.Writer.Keys(), QStringLiteral("1,3,6"));
    EXPECT_EQ(t.Status().ErrorCount(), 3);
    ASSERT_EQ(t.Loop->Errors.size(), 4);
    EXPECT_EQ(t.Loop->Errors.at(0), QStringLiteral("Read Data Error, at:  Row 2\r\nCan not read the value"));
    EXPECT_EQ(t.Loop->Errors.at(1),
              QStringLiteral("Write Data Error, at:  Row 4\r\n"
                             "Col: 0  Value: 4  Length: 1\r\n"
                             "Col: 1  Value: name 4  Length: 6\r\n"
                             "Col: 2  Value: city 4  Length: 6\r\n"
                             "Col: 3  Value: 40  Length: 2\r\n"
                             "\r\ninsert into T values (:ID)\r\nunique constraint violated: 4"));
    EXPECT_EQ(t.Loop->Errors.at(2), QStringLiteral("Set Value Error, at  Row 5, Col: 1 [NAME], Value: bad\r\n"
                                                   "Invalid number: bad"));
    // A row that could not be read has no values to reject.
    EXPECT_EQ(ReadBytes(t.BadFile), QByteArray("\xEF\xBB\xBF\"4\",\"name 4\",\"city 4\",\"40\"\r\n"
                                               "\"5\",\"bad\",\"city 5\",\"50\"\r\n"));
}

// A budget of 0 stops nothing, so all 20 rows run. A budget of 5 is exceeded by the sixth error,
// so the loop stops after 6 rows and sends the notice once to OnNotice and once to the info log. A
// budget of 25 is never reached.
TEST(UIterativeConverter, TheErrorBudgetStopsAfterItIsExceeded) {
    struct TCase {
        int errorsToAllow;
        int expectedLoops;
        bool notice;
    };
    // Every row fails.
    for (const TCase &c : {TCase{0, 20, false}, TCase{5, 6, true}, TCase{25, 20, false}}) {
        std::set<int> all;
        for (int n = 1; n <= 20; ++n)
            all.insert(n);
        TNumberedLoop t(20, RowsWithBadValues(20, all, 2));
        t.Loop->Misc.SetErrorsToAllow(c.errorsToAllow);
        QStringList notices;
        t.Status().OnNotice = [&](TConvertStatus &s) { notices.append(s.NoticeText()); };
        TCapturedLog log(QStringLiteral("Global"));

        EXPECT_EQ(t.Loop->Run(), QString());
        EXPECT_EQ(t.Loop->Converter.LoopCount(), c.expectedLoops) << c.errorsToAllow;
        EXPECT_EQ(t.Status().ErrorCount(), c.expectedLoops);
        const QString notice = QStringLiteral("Maxinum error count (%1) exceeded. ").arg(c.errorsToAllow);
        EXPECT_EQ(notices, c.notice ? QStringList{notice} : QStringList());
        EXPECT_EQ(log.Count(QStringLiteral("[info]\t") + notice), c.notice ? 1 : 0);
        // At most 5 row errors reach the error log; the bad-rows notice is the item's own.
        EXPECT_EQ(t.Loop->Converter.LoggedErrors(), 5);
        EXPECT_EQ(log.Count(QStringLiteral("[error]\tInvalid number: bad")), 5);
        EXPECT_EQ(log.Count(QStringLiteral("[error]\tPlease see the Bad File: ")), 1);
    }
}

// Only the first 20 write failures get a detailed debug line; after that, a single line reports
// that the count passed 20.
TEST(UIterativeConverter, WriteFailuresGetDetailedDebugLinesUpToTwentyErrors) {
    TNumberedLoop t(25);
    for (int n = 1; n <= 25; ++n)
        t.Writer.FailingKeys.insert(QString::number(n));
    TCapturedLog log(QStringLiteral("Global"));
    EXPECT_EQ(t.Loop->Run(), QString());
    EXPECT_EQ(log.Count(QStringLiteral("TGridDataConverter.ConvertOneRecord DataWriter.Write  Row ")), 20);
    EXPECT_EQ(log.Count(QStringLiteral("DataWriter.Write  Row 20: insert into T")), 1);
    EXPECT_EQ(
        log.Count(QStringLiteral("TGridDataConverter.ConvertOneRecord DataWriter.Write Error Count>20")), 1);
}

// Stop is requested from OnProgress at 4 converted rows, so row 5 is never read. AfterWork and
// OnFinish still run, and the total keeps the source's count of 10.
TEST(UIterativeConverter, StopEndsTheLoopBeforeTheNextRowAndKeepsTheTotal) {
    TNumberedLoop t(10);
    bool finished = false;
    t.Status().OnProgress = [&](TConvertStatus &s) {
        if (s.ConvertedRows() == 4)
            t.Loop->Converter.Stop();
    };
    t.Status().OnFinish = [&](TConvertStatus &) { finished = true; };
    EXPECT_EQ(t.Loop->Run(), QString());
    EXPECT_TRUE(t.Loop->Converter.IsStopped());
    EXPECT_EQ(t.Writer.Keys(), Keys(1, 4));
    EXPECT_EQ(t.Status().ConvertedRows(), 4);
    EXPECT_EQ(t.Status().TotalRows(), 10);
    EXPECT_EQ(t.Writer.AfterWorkCount, 1);
    EXPECT_TRUE(finished);
}

// Without errors the total is corrected to the 998 rows delivered. After an error it keeps the
// reported value, 1000 or -1, while 997 rows arrive.
TEST(UIterativeConverter, TheTotalFollowsWhatTheSourceDelivered) {
    struct TCase {
        int reported;
        bool withError;
        int expectedTotal;
        int expectedRows;
    };
    // A source that counted 1000 but delivers 998; one that could not count delivers every row.
    for (const TCase &c : {TCase{1000, false, 998, 998}, TCase{1000, true, 1000, 997},
                           TCase{-1, false, 998, 998}, TCase{-1, true, -1, 997}}) {
        TNumberedLoop t(998, c.withError ? RowsWithBadValues(998, {500}, 1) : QList<QStringList>{});
        t.Reader->SetReportedCount(c.reported);
        EXPECT_EQ(t.Loop->Run(), QString());
        EXPECT_EQ(t.Writer.Rows.size(), c.expectedRows) << c.reported << c.withError;
        EXPECT_EQ(t.Status().ConvertedRows(), c.expectedRows);
        EXPECT_EQ(t.Status().TotalRows(), c.expectedTotal) << c.reported << c.withError;
    }
}

// The loop is heap-allocated so its address stays fixed, since Loop points at its Writer. A batch
// size of 0 writes row by row, and that run is the reference.
TEST(UIterativeConverter, ABatchWriterGivesTheOutcomeOfARowByRowWriter) {
    auto run = [](int batchSize) {
        auto t = std::make_unique<TNumberedLoop>(10);
        t->Writer.BatchSize = batchSize;
        t->Writer.FailingKeys = {QStringLiteral("3"), QStringLiteral("7")};
        EXPECT_EQ(t->Loop->Run(), QString());
        return t;
    };
    const auto byRow = run(0);
    EXPECT_EQ(byRow->Writer.Keys(), QStringLiteral("1,2,4,5,6,8,9,10"));
    EXPECT_EQ(byRow->Status().ErrorCount(), 2);
    EXPECT_EQ(byRow->Status().ConvertedRows(), 8);
    // 100: every row is sent at the end, by Flush; 4: rows 3 and 7 fail in batches sent by Write.
    for (int batchSize : {100, 4, 3, 1}) {
        // Keys, counts, bad-file bytes and error texts must match the row-by-row run. The bad-file
        // path differs per run, so it is masked in the error texts before comparing.
        const auto batch = run(batchSize);
        EXPECT_EQ(batch->Writer.Keys(), byRow->Writer.Keys()) << batchSize;
        EXPECT_EQ(batch->Writer.FlushCount, 1);
        EXPECT_EQ(batch->Status().ErrorCount(), 2) << batchSize;
        EXPECT_EQ(batch->Status().ConvertedRows(), 8) << batchSize;
        EXPECT_EQ(batch->Status().TotalRows(), 10);
        EXPECT_EQ(ReadBytes(batch->BadFile), ReadBytes(byRow->BadFile)) << batchSize;
        EXPECT_EQ(batch->Loop->Errors.replaceInStrings(batch->BadFile, QStringLiteral("<bad file>")),
                  byRow->Loop->Errors.replaceInStrings(byRow->BadFile, QStringLiteral("<bad file>")))
            << batchSize;
    }
}

// With batches of 4, rows 1 to 8 go out in two batches sent by Write. Rows 9 and 10 are still
// pending when Flush throws, so they count as the 2 errors. AfterWork and OnFinish are then
// skipped, yet Run still returns an empty string.
TEST(UIterativeConverter, AFlushThatFailsAsAWholeFailsTheItemWithItsPendingRows) {
    class TBrokenFlush : public TMemoryWriter {
    public:
        using TMemoryWriter::TMemoryWriter;
        void Flush() override { throw Exception(QStringLiteral("connection lost")); }
    };
    TBrokenFlush writer(NumberedNames());
    writer.BatchSize = 4;
    auto reader = std::make_unique<TMemoryReader>(NumberedNames(), NumberedRows(10));
    reader->SetBadFileName(NewTempFolder(QStringLiteral("loop")) + QStringLiteral("/t_bad.csv"));
    TRowLoop loop(std::move(reader), &writer);
    bool finished = false;
    loop.Converter.Status().OnFinish = [&](TConvertStatus &) { finished = true; };

    EXPECT_EQ(loop.Run(), QString());
    EXPECT_EQ(writer.Keys(), Keys(1, 8));
    EXPECT_EQ(loop.Converter.Status().ErrorCount(), 2);
    EXPECT_EQ(loop.Converter.Status().ConvertedRows(), 8);
    EXPECT_EQ(writer.AfterWorkCount, 0);
    EXPECT_FALSE(finished);
    EXPECT_EQ(loop.Errors, QStringList{QStringLiteral("On record index 11, connection lost")});
}

// A Part window skips skip rows and loads up to load rows: skip 10, load 20 gives rows 11 to 30,
// and skip 95 gives only 96 to 100. A skip at or beyond a reported total returns an error before
// BeforeWork. Afterwards, the converted count and the total both equal the window size.
TEST(UIterativeConverter, PartRowsConvertTheirWindowAndASkipBeyondTheTotalWritesNothing) {
    struct TCase {
        int reported; // -1: the source could not count its rows
        int skip, load;
        QString keys;
        QString error;
    };
    const TCase cases[] = {
        {100, 10, 20, Keys(11, 30), {}},
        {-1, 10, 20, Keys(11, 30), {}},
        {100, 95, 20, Keys(96, 100), {}},
        {-1, 95, 20, Keys(96, 100), {}},
        {100, 100, 20, {}, QStringLiteral("Error: Skip rows (100) >= Total rows (100)")},
        {100, 150, 20, {}, QStringLiteral("Error: Skip rows (150) >= Total rows (100)")},
    };
    for (const TCase &c : cases) {
        TNumberedLoop t(100);
        t.Reader->SetReportedCount(c.reported);
        t.Loop->RowsSelect.SetLoadRowsType(QStringLiteral("Part"));
        t.Loop->RowsSelect.SetSkipRows(c.skip);
        t.Loop->RowsSelect.SetLoadRows(c.load);
        EXPECT_EQ(t.Loop->Run(), c.error) << c.skip << " " << c.reported;
        EXPECT_EQ(t.Writer.Keys(), c.keys) << c.skip << " " << c.reported;
        EXPECT_EQ(t.Writer.BeforeWorkCount, c.error.isEmpty() ? 1 : 0);
        if (c.error.isEmpty()) {
            EXPECT_EQ(t.Status().ConvertedRows(), c.keys.count(u',') + 1);
            EXPECT_EQ(t.Status().TotalRows(), c.keys.count(u',') + 1);
        }
    }
}

// The load type matches in lower case too. The failing row is reported at source row 12, not at
// its place within the window.
TEST(UIterativeConverter, BatchRowsOfAWindowAreReportedAtTheirSourceRows) {
    TNumberedLoop t(100);
    t.Loop->RowsSelect.SetLoadRowsType(QStringLiteral("part"));
    t.Loop->RowsSelect.SetSkipRows(10);
    t.Loop->RowsSelect.SetLoadRows(20);
    t.Writer.BatchSize = 50;
    t.Writer.FailingKeys = {QStringLiteral("12")};
    EXPECT_EQ(t.Loop->Run(), QString());
    ASSERT_FALSE(t.Loop->Errors.isEmpty());
    EXPECT_TRUE(t.Loop->Errors.at(0).startsWith(
        QStringLiteral("Write Data Error, at:  Row 12\r\nCol: 0  Value: 12")));
}

// Four reader columns against three writer columns end the run with a message naming both column
// lists, before BeforeWork is called.
TEST(UIterativeConverter, AReaderWithMoreColumnsThanTheWriterFailsBeforeAnyRow) {
    TMemoryWriter writer(NumberedNames().mid(0, 3));
    auto reader = std::make_unique<TMemoryReader>(NumberedNames(), NumberedRows(3));
    TRowLoop loop(std::move(reader), &writer);
    EXPECT_EQ(loop.Run(),
              QStringLiteral("ReadColumnCount: 4 > WriteColumnCount: 3, "
                             "SourceOptions.SelectedColumnCount: 4, SourceOptions.OriginColumnCount: 4. "
                             "The source gives the columns ID, NAME, CITY, AMOUNT; the destination takes "
                             "ID, NAME, CITY."));
    EXPECT_EQ(writer.BeforeWorkCount, 0);
    EXPECT_TRUE(writer.Rows.isEmpty());
}

// With IntoOne and the first/last flags, the destination is prepared once. The writer is started
// only for the first item and ended only for the last, but it is flushed at the end of every item,
// so each item's rows have arrived when that item ends.
TEST(UIterativeConverter, SeveralSourcesIntoOneWriterStartAndEndItOnce) {
    TMemoryWriter writer(NumberedNames());
    writer.BatchSize = 3;
    auto reader = std::make_unique<TMemoryReader>(NumberedNames(), NumberedRows(4));
    reader->SetBadFileName(NewTempFolder(QStringLiteral("loop")) + QStringLiteral("/t_bad.csv"));
    TRowLoop loop(std::move(reader), &writer);
    loop.Dest->SetIntoOne(true);
    for (int item = 0; item < 3; ++item) {
        loop.Dest->SetIsFirstItem(item == 0);
        loop.Dest->SetIsLastItem(item == 2);
        EXPECT_EQ(loop.Run(), QString());
        EXPECT_EQ(loop.Converter.Status().ConvertedRows(), 4);
        // Each item's rows have arrived when it ends.
        EXPECT_EQ(writer.Rows.size(), 4 * (item + 1));
    }
    EXPECT_EQ(loop.Dest->PrepareCount, 1);
    EXPECT_EQ(writer.BeforeWorkCount, 1);
    EXPECT_EQ(writer.AfterWorkCount, 1);
    EXPECT_EQ(writer.FlushCount, 3);
}

// BrokenKey makes the batch holding row 2 fail as a whole with "connection reset". Rows 1 and 2
// are counted as errors, and Errors ends with the bad-file notice. The bad file starts with a
// "(failed rows of the batch)" line before row 1's values.
TEST(UIterativeConverter, ABatchWriterFailingAsAWholeOnWriteAppendsItsFailedRowsText) {
    TNumberedLoop t(8);
    t.Writer.BatchSize = 3;
    t.Writer.BrokenKey = QStringLiteral("2");
    t.Writer.FailingKeys = {QStringLiteral("1")};
    EXPECT_EQ(t.Loop->Run(), QString());
    EXPECT_EQ(t.Writer.Keys(), QStringLiteral("3,4,5,6,7,8"));
    EXPECT_EQ(t.Status().ErrorCount(), 2);
    EXPECT_EQ(t.Status().ConvertedRows(), 6);
    ASSERT_EQ(t.Loop->Errors.size(), 3);
    EXPECT_TRUE(t.Loop->Errors.at(0).startsWith(QStringLiteral("Write Data Error, at:  Row 2\r\n")));
    EXPECT_TRUE(t.Loop->Errors.at(0).endsWith(QStringLiteral("\r\nconnection reset")));
    // Row 1 was still pending when row 2 failed; it fails in the batch of rows 1, 3 and 4 under its own row.
    EXPECT_TRUE(t.Loop->Errors.at(1).startsWith(QStringLiteral("Write Data Error, at:  Row 1\r\n")));
    EXPECT_EQ(ReadBytes(t.BadFile), QByteArray("\xEF\xBB\xBF(failed rows of the batch)\r\n"
                                               "\"1\",\"name 1\",\"city 1\",\"10\"\r\n"));
}
