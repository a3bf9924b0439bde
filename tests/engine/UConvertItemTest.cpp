// The conversion item: its preparation steps in order, shared destinations, the writer's sample step,
// and whole items over a real SQLite table.

#include "engine/UConvertItem.h"

#include "ReaderTestSupport.h"
#include "RowLoopTestSupport.h"
#include "TestSupport.h"
#include "base/UFolders.h"
#include "engine/UReadAheadDataReader.h"
#include "engine/UTableStruct.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace tessaline;
using namespace tessaline::test;

namespace {

//! A memory writer that asks for the source's sample rows.
class TSamplingWriter : public TMemoryWriter {
public:
    using TMemoryWriter::TMemoryWriter;
    TSampleRows Samples;
    QStringList StructNames;
    // Asks for samples. Whether Prepare hands any over also depends on the item: a lone table item
    // gets none, as the shared-destination test shows.
    bool NeedReadSourceSample() const override { return true; }
    void ReadSourceSample(const TSampleRows &rows) override { Samples = rows; }
    void InitBySourceTableStruct(const TTableStruct &source) override { StructNames = source.FieldNames(); }
};

// The order in which Prepare is expected to log its steps. StepsIn matches a line that ends in a
// tab followed by the step name.
const QStringList PrepareSteps = {QStringLiteral("SourceOptions.PrepareConvert"),
                                  QStringLiteral("SourceOptions.DataReader"),
                                  QStringLiteral("DestOptions.PrepareConvert"),
                                  QStringLiteral("DestOptions.DataWriter"),
                                  QStringLiteral("ConfigDataReaderWithConvertRowsSelectOptions"),
                                  QStringLiteral("FDataWriter.InitBySourceTableStruct"),
                                  QStringLiteral("FDataWriter.ReadSourceSample")};

//! The steps of PrepareSteps in the order the log shows them.
QStringList StepsIn(const TCapturedLog &log) {
    // Lines are the outer loop, so steps come out in log order. Lines that match no step are
    // skipped.
    QStringList steps;
    for (const QString &line : log.Lines())
        for (const QString &step : PrepareSteps)
            if (line.endsWith(QStringLiteral("\t") + step))
                steps.append(step);
    return steps;
}

} // namespace

TEST(UConvertItem, PrepareRunsItsStepsInOrderOnBothLogs) {
    // A query source with 12 rows and read-ahead off. Both the Global and the cmdline loggers must
    // show every step.
    TSamplingWriter writer(NumberedNames());
    TRowLoop loop(std::make_unique<TMemoryReader>(NumberedNames(), NumberedRows(12)), &writer);
    loop.ConvertType.SetConvertType(QStringLiteral("QueryToTable"));
    loop.Item.SetReadAhead(false);
    TCapturedLog global(QStringLiteral("Global"));
    TCapturedLog cmdline(QStringLiteral("cmdline"));

    loop.Item.Prepare();
    EXPECT_EQ(StepsIn(global), PrepareSteps);
    EXPECT_EQ(StepsIn(cmdline), PrepareSteps);
    EXPECT_EQ(global.Count(QStringLiteral("DataReader class TMemoryReader")), 1);
    EXPECT_EQ(global.Count(QStringLiteral("DataWriter class TSamplingWriter")), 1);
    EXPECT_EQ(loop.Item.DataWriter(), &writer);
    EXPECT_EQ(loop.Item.DataReader(), &loop.Source->Reader());
    EXPECT_EQ(loop.Item.ReadAheadReader(), nullptr);
    EXPECT_EQ(global.Count(QStringLiteral("ReadAhead: off")), 1);
    EXPECT_EQ(writer.StructNames, NumberedNames());
    // Twelve rows are available but 10 samples arrive, so at(9) is row 10.
    ASSERT_EQ(writer.Samples.size(), 10);
    EXPECT_EQ(writer.Samples.at(9), NumberedRows(10).at(9));

    // Reading ahead puts its reader over the source's, as the last of the item's readers.
    loop.Item.SetReadAhead(true);
    // A second Prepare on the same item with read-ahead on wraps the source reader: DataReader
    // becomes the wrapper, and its Inner is the source reader.
    loop.Item.Prepare();
    ASSERT_NE(loop.Item.ReadAheadReader(), nullptr);
    EXPECT_EQ(loop.Item.DataReader(), loop.Item.ReadAheadReader());
    EXPECT_EQ(loop.Item.ReadAheadReader()->Inner(), &loop.Source->Reader());
    EXPECT_EQ(cmdline.Count(QStringLiteral("ReadAhead: on")), 1);
}

TEST(UConvertItem, ALaterItemOfASharedDestinationKeepsTheWriterAndATableSourceIsNotSampled) {
    TSamplingWriter writer(NumberedNames());
    TRowLoop loop(std::make_unique<TMemoryReader>(NumberedNames(), NumberedRows(3)), &writer);
    // TableToTable as a single item: the destination is prepared once, and no samples are read.
    loop.Item.Prepare();
    EXPECT_EQ(loop.Dest->PrepareCount, 1);
    EXPECT_TRUE(writer.Samples.isEmpty()) << "one table item needs no samples";

    // These settings make the item a later part of a shared destination. Prepare must then reuse
    // the writer without calling PrepareDest or logging the destination step, yet it now samples
    // all 3 rows, fewer than the 10 seen above.
    loop.Dest->SetIntoOne(true);
    loop.Dest->SetIsFirstItem(false);
    loop.Item.SetMultiItem(true);
    TCapturedLog global(QStringLiteral("Global"));
    loop.Item.Prepare();
    EXPECT_EQ(loop.Dest->PrepareCount, 1);
    EXPECT_EQ(loop.Item.DataWriter(), &writer);
    EXPECT_EQ(global.Count(QStringLiteral("DestOptions.PrepareConvert")), 0);
    EXPECT_EQ(writer.Samples.size(), 3);
}

TEST(UConvertItem, ErrorBudgetAndWhetherRowsAreMoved) {
    TMemoryWriter writer(NumberedNames());
    TRowLoop loop(std::make_unique<TMemoryReader>(NumberedNames(), NumberedRows(1)), &writer);
    // 50 is the default budget. Setting 0 on Misc is what the item then reports.
    EXPECT_EQ(loop.Item.GetErrorsToAllow(), 50);
    loop.Misc.SetErrorsToAllow(0);
    EXPECT_EQ(loop.Item.GetErrorsToAllow(), 0);
    EXPECT_TRUE(loop.Item.CanConvertData());
}

namespace {

//! A source table of the SQLite database: its reader selects every column.
class TSqliteSourceOptions : public TSourceOptions {
public:
    // Points the side's reader at table Hundred and moves it into the options, which leaves
    // side.reader null; the side keeps only its connection.
    explicit TSqliteSourceOptions(TReaderSide &side) {
        side.reader->SetSourceKind(QStringLiteral("Table"));
        side.reader->SetTableName(QStringLiteral("Hundred"));
        side.reader->SetSql(QStringLiteral("select * from Hundred"));
        SetDataReader(std::move(side.reader));
    }
};

//! The table Hundred (ID, NAME, AMOUNT) with rows 1 to 100; AMOUNT of row 7 is "bad".
struct TSqliteItem {
    // Members are built in declaration order, so Side, and with it the connection, exists before
    // the constructor body creates the table. Writer is built before Dest, which holds its
    // address.
    TReaderSide Side = SqliteSide();
    TMemoryWriter Writer{{QStringLiteral("ID"), QStringLiteral("NAME"), QStringLiteral("AMOUNT")}};
    TConvertTypeOptions ConvertType;
    std::unique_ptr<TSqliteSourceOptions> Source;
    TMemoryDestOptions Dest{&Writer};
    TConvertRowsSelectOptions RowsSelect;
    TConvertMiscOptions Misc;
    TConvertItem Item;
    TGridDataConverter Converter;

    TSqliteItem() {
        QString sql =
            QStringLiteral("create table Hundred (ID integer, NAME varchar(20), AMOUNT varchar(10));\n");
        for (int n = 1; n <= 100; ++n)
            sql += QStringLiteral("insert into Hundred values (%1, 'name \"%1\"', '%2');\n")
                       .arg(n)
                       .arg(n == 7 ? QStringLiteral("bad") : QString::number(n * 10));
        Side.Run(sql);
        Source = std::make_unique<TSqliteSourceOptions>(Side);
        ConvertType.SetConvertType(QStringLiteral("TableToTable"));
        Item.SetConvertTypeOptions(&ConvertType);
        Item.SetSourceOptions(Source.get());
        Item.SetDestOptions(&Dest);
        Item.SetRowsSelectOptions(&RowsSelect);
        Item.SetMiscOptions(&Misc);
        Converter.SetItem(&Item);
    }
};

QString BadFile() {
    return GetProductDocumentsFolder() + QDir::separator() + QStringLiteral("hundred_bad.csv");
}

} // namespace

TEST(ConvertItemOnSqlite, ATableMovesEveryRowAndRejectsTheOneWithABadValue) {
    // 100 rows are read and row 7 is refused, which leaves 99 written; Rows.at(6) is therefore row
    // 8.
    TSqliteItem t;
    EXPECT_TRUE(t.Converter.Execute());
    EXPECT_EQ(t.Writer.Rows.size(), 99);
    EXPECT_EQ(t.Writer.Rows.at(6), QStringList({"8", "name \"8\"", "80"}));
    EXPECT_EQ(t.Converter.Status().TotalRows(), 100);
    EXPECT_EQ(t.Converter.Status().ConvertedRows(), 99);
    EXPECT_EQ(t.Converter.Status().ErrorCount(), 1);
    EXPECT_EQ(t.Converter.Status().LastErrorText(),
              QStringLiteral("On record index 101, Please see the Bad File: ") + BadFile() +
                  QStringLiteral("."));
    // The bad file holds the whole source row 7 as read, with the quotes in its name doubled.
    EXPECT_EQ(ReadBytes(BadFile()), QByteArray("\xEF\xBB\xBF\"7\",\"name \"\"7\"\"\",\"bad\"\r\n"));
    // Removed because the documents folder is shared between runs and with other tests.
    QFile::remove(BadFile());
}

TEST(ConvertItemOnSqlite, PartRowsSkipAndLoadAndASkipBeyondTheTableWritesNothing) {
    {
        TSqliteItem t;
        // Skipping 10 and loading 20 gives rows 11 to 30. TotalRows counts only those 20, and with
        // no refusal no bad file is made.
        t.RowsSelect.SetLoadRowsType(QStringLiteral("part"));
        t.RowsSelect.SetSkipRows(10);
        t.RowsSelect.SetLoadRows(20);
        EXPECT_TRUE(t.Converter.Execute());
        ASSERT_EQ(t.Writer.Rows.size(), 20);
        EXPECT_EQ(t.Writer.Rows.first().first(), QStringLiteral("11"));
        EXPECT_EQ(t.Writer.Rows.last().first(), QStringLiteral("30"));
        EXPECT_EQ(t.Converter.Status().TotalRows(), 20);
        EXPECT_FALSE(QFile::exists(BadFile()));
    }
    {
        TSqliteItem t;
        t.RowsSelect.SetLoadRowsType(QStringLiteral("part"));
        // A skip of 100 on a 100-row table throws from Execute before the writer's BeforeWork
        // runs, so nothing is written.
        t.RowsSelect.SetSkipRows(100);
        t.RowsSelect.SetLoadRows(20);
        try {
            t.Converter.Execute();
            ADD_FAILURE() << "a skip beyond the table must fail";
        } catch (const Exception &e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Error: Skip rows (100) >= Total rows (100)"));
        }
        EXPECT_EQ(t.Writer.BeforeWorkCount, 0);
        EXPECT_TRUE(t.Writer.Rows.isEmpty());
    }
}
