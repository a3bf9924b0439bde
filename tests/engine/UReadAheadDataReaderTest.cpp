// Reading ahead on a thread of its own: the row loop meets the same rows, errors, bad-rows lines and
// counts as when it asks the reader itself, the worker alone asks the reader for rows while it runs,
// and a loop that ends early stops it with no more read than the blocks can hold.

#include "engine/UReadAheadDataReader.h"

#include "RowLoopTestSupport.h"
#include "TestSupport.h"
#include "base/UException.h"
#include "engine/UDBReadSettings.h"
#include "log/UInteraction.h"

#include <chrono>
#include <gtest/gtest.h>
#include <mutex>
#include <ostream>
#include <set>
#include <thread>

#include <QFile>

using namespace tessaline;
using namespace tessaline::test;

namespace {

//! Memory rows whose move into one row fails, losing the connection there when asked to; it notes
//! the threads that ask it for rows and how far it was read.
class TWatchedReader : public TMemoryReader {
public:
    using TMemoryReader::TMemoryReader;
    int FailNextInto = 0;
    bool LoseConnection = false;

    //! The row loop's last call before its rows: what was asked before (samples) is forgotten.
    void GotoIndex(int index) override {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_threads.clear();
        }
        TMemoryReader::GotoIndex(index);
    }
    bool HasNext() const override {
        Note();
        return TMemoryReader::HasNext();
    }
    void Next() override {
        Note();
        TMemoryReader::Next();
        m_furthest = std::max(m_furthest, GetIndex());
        if (GetIndex() == FailNextInto) {
            m_lost = LoseConnection;
            throw Exception(QStringLiteral("Can not fetch the next rows"));
        }
    }
    QString FilteredValue(int column) override {
        Note();
        return TMemoryReader::FilteredValue(column);
    }
    QString GetValue(int column) override {
        Note();
        return TMemoryReader::GetValue(column);
    }
    bool ConnectionLost() const override {
        Note();
        return m_lost;
    }
    std::set<std::thread::id> RowThreads() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_threads;
    }
    int Furthest() const { return m_furthest; }

private:
    void Note() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_threads.insert(std::this_thread::get_id());
    }

    mutable std::mutex m_mutex;
    mutable std::set<std::thread::id> m_threads;
    bool m_lost = false;
    int m_furthest = 0;
};

//! One way a run can go; rows hold "bad" (refused by SetValue) in column 2 of badValueRows.
struct TCase {
    const char *name;
    int rows = 10;
    std::set<int> badValueRows;
    std::set<QString> failingKeys;
    int batchSize = 0;
    int failReadRow = 0;
    int failNextInto = 0;
    bool loseConnection = false;
    int errorsToAllow = 0;
    bool stopAtFirstHook = false;
};

//! What a run leaves behind.
struct TOutcome {
    QString escaped;
    QString keys;
    QStringList errors;
    int converted = 0;
    int errorCount = 0;
    int total = 0;
    bool stopped = false;
    QByteArray badFile;

    bool operator==(const TOutcome &) const = default;
};

void PrintTo(const TOutcome &o, std::ostream *out) {
    *out << "escaped: " << o.escaped.toStdString() << "\nkeys: " << o.keys.toStdString()
         << "\nerrors: " << o.errors.join(QStringLiteral(" | ")).toStdString() << "\nconverted "
         << o.converted << ", errors " << o.errorCount << ", total " << o.total << ", stopped " << o.stopped
         << "\nbad file: " << o.badFile.toStdString();
}

struct TRun {
    TMemoryWriter Writer{NumberedNames()};
    TWatchedReader *Reader = nullptr;
    std::unique_ptr<TRowLoop> Loop;
    TOutcome Outcome;
};

//! The bad-rows file of every run: the notice that names it is part of what is compared.
QString BadFileName() {
    static const QString name = NewTempFolder(QStringLiteral("readahead")) + QStringLiteral("/t_bad.csv");
    return name;
}

std::unique_ptr<TRun> RunCase(const TCase &c, bool readAhead) {
    auto run = std::make_unique<TRun>();
    QList<QStringList> rows = NumberedRows(c.rows);
    for (int row : c.badValueRows)
        rows[row - 1][2] = QStringLiteral("bad");
    auto reader = std::make_unique<TWatchedReader>(NumberedNames(), rows);
    run->Reader = reader.get();
    const QString badFile = BadFileName();
    reader->SetBadFileName(badFile);
    reader->FailReadAt(c.failReadRow, 1);
    reader->FailNextInto = c.failNextInto;
    reader->LoseConnection = c.loseConnection;
    run->Writer.FailingKeys = c.failingKeys;
    run->Writer.BatchSize = c.batchSize;
    run->Loop = std::make_unique<TRowLoop>(std::move(reader), &run->Writer);
    TRowLoop &loop = *run->Loop;
    loop.Item.SetReadAhead(readAhead);
    loop.Misc.SetErrorsToAllow(c.errorsToAllow);
    if (c.stopAtFirstHook) {
        // The window's Stop button, reached through the pending-message hook (called at most every 30
        // ms: the first call comes with the first row).
        SetProcessMessagesHook([&loop] { loop.Converter.Stop(); });
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
    TOutcome &o = run->Outcome;
    o.escaped = loop.Run();
    SetProcessMessagesHook({});
    const TConvertStatus &status = loop.Converter.Status();
    o.keys = run->Writer.Keys();
    o.errors = loop.Errors;
    o.converted = status.ConvertedRows();
    o.errorCount = status.ErrorCount();
    o.total = status.TotalRows();
    o.stopped = loop.Converter.IsStopped();
    o.badFile = ReadBytes(badFile);
    QFile::remove(badFile);
    return run;
}

const TCase Cases[] = {
    {"clean rows over several blocks", 260},
    {"values refused row by row", 130, {3, 51, 52, 129}},
    {"values refused by a batch writer", 130, {3, 51, 52, 129}, {}, 40},
    {"rows refused on write row by row", 130, {}, {"2", "50", "101"}},
    {"rows refused by a batch writer", 130, {7}, {"2", "50", "101"}, 40},
    {"a value that cannot be read", 120, {}, {}, 0, 77},
    {"a move that fails mid-read", 120, {}, {}, 0, 0, 64},
    {"a move that fails mid-read into a batch writer", 120, {}, {}, 40, 0, 64},
    {"the connection lost mid-read", 120, {}, {}, 0, 0, 64, true},
    {"the connection lost mid-read of a batch writer", 120, {}, {}, 40, 0, 64, true},
    {"the error budget running out mid-block", 200, {30, 70, 71, 72, 90}, {}, 0, 0, 0, false, 2},
    {"the error budget running out in a batch", 200, {30, 70}, {"71", "72"}, 40, 0, 0, false, 2},
    {"Stop from the window", 3000, {}, {}, 0, 0, 0, false, 0, true},
};

} // namespace

TEST(TReadAheadDataReader, TheRowLoopMeetsTheSameRowsErrorsBadRowsAndCounts) {
    for (const TCase &c : Cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<TRun> direct = RunCase(c, false);
        const std::unique_ptr<TRun> ahead = RunCase(c, true);
        EXPECT_EQ(ahead->Outcome, direct->Outcome);
        // From the start of the loop the worker alone asked for rows, and nothing is left running.
        const std::set<std::thread::id> threads = ahead->Reader->RowThreads();
        EXPECT_EQ(threads.size(), 1u);
        EXPECT_EQ(threads.count(std::this_thread::get_id()), 0u);
        ASSERT_NE(ahead->Loop->Item.ReadAheadReader(), nullptr);
        EXPECT_FALSE(ahead->Loop->Item.ReadAheadReader()->Active());
        EXPECT_EQ(direct->Loop->Item.ReadAheadReader(), nullptr);
    }
}

// The cases do what they are named for, so that their sameness above means something.
TEST(TReadAheadDataReader, TheCasesEndAsTheirNamesSay) {
    const auto outcome = [](int index) { return RunCase(Cases[index], true)->Outcome; };
    EXPECT_EQ(outcome(0).converted, 260);
    EXPECT_TRUE(outcome(6).errors.at(0).startsWith(QStringLiteral("Read Data Error, at:  Row 64")));
    const TOutcome lost = outcome(8);
    EXPECT_TRUE(lost.escaped.startsWith(QStringLiteral("The connection to the source database was lost: "
                                                       "Can not fetch the next rows")))
        << lost.escaped.toStdString();
    EXPECT_EQ(lost.keys.count(u',') + 1, 63);
    const TOutcome budget = outcome(10);
    EXPECT_EQ(budget.errorCount, 3);
    EXPECT_TRUE(budget.keys.endsWith(QStringLiteral(",69")));
    const TOutcome stopped = outcome(12);
    EXPECT_TRUE(stopped.stopped);
    EXPECT_EQ(stopped.keys, QStringLiteral("1"));
    EXPECT_EQ(stopped.total, 3000);
}

// A loop that stops with the queue full ends the worker, which read no more than the blocks hold.
TEST(TReadAheadDataReader, AStoppedLoopLeavesTheSourceReadNoFurtherThanTheBlocksHold) {
    TCase c{"Stop with a full queue", 100000};
    c.stopAtFirstHook = true;
    const std::unique_ptr<TRun> run = RunCase(c, true);
    EXPECT_TRUE(run->Outcome.stopped);
    const int blockRows = TDBReadSettings::ReadBuffer();
    EXPECT_LE(run->Reader->Furthest(), (TReadAheadDataReader::QueueBlocks + 1) * blockRows + 1);
    EXPECT_FALSE(run->Loop->Item.ReadAheadReader()->Active());
}

// Outside a run every operation reaches the reader itself; a second run of the same reader starts
// again from its opened position.
TEST(TReadAheadDataReader, OutsideARunTheReaderIsAskedItselfAndARunCanStartAgain) {
    TMemoryReader inner(NumberedNames(), NumberedRows(5));
    TReadAheadDataReader reader(&inner, 2);
    reader.Open();
    EXPECT_EQ(reader.GetIndex(), 1);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        reader.Start();
        EXPECT_TRUE(reader.Active());
        QStringList keys;
        while (reader.HasNext()) {
            keys.append(reader.FilteredValue(0) + QLatin1Char(':') + reader.GetValue(3) +
                        reader.GetPositionText());
            reader.Next();
        }
        EXPECT_EQ(keys, QStringList({"1:10 Row 1", "2:20 Row 2", "3:30 Row 3", "4:40 Row 4", "5:50 Row 5"}));
        EXPECT_EQ(reader.GetIndex(), 6);
        EXPECT_EQ(reader.GetFieldName(3), QStringLiteral("AMOUNT"));
        EXPECT_THROW(reader.FilteredValue(4), Exception);
        reader.Close();
        EXPECT_FALSE(reader.Active());
        EXPECT_EQ(inner.GetIndex(), 0);
        reader.Open();
    }
}
