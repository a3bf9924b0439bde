/*
 * Tests of TConvertSessionExecutor over the SQLite sides of SessionTest. Two recording outputers
 * stand in for the log and the item grid. TRecordingOutputer keeps each logged line and can stop
 * the run inside a chosen item. TRecordingBatchOutputer builds one string per item from its name,
 * status, record count and destination. Fixture helpers make five-row source tables, write a
 * table-set session file over them and count target rows. The tests check the log lines, the
 * summary and the grid strings for a failing item, failing parallel processes, a stop, a single
 * item, and a run with no session.
 */
#include "session/UConvertSessionExecutor.h"

#include "SessionTestSupport.h"
#include "db/access/UUniQuery.h"
#include "engine/UConvertStatus.h"
#include "engine/UIterativeConverter.h"
#include "session/UConvertSession.h"
#include "session/UOutputer.h"
#include "session/USetOptions.h"
#include "session/UTableDestOptions.h"
#include "session/UTableSourceOptions.h"

#include <QRegularExpression>

namespace tessaline {
namespace {

//! Collects what the executor outputs, and can stop the run from inside an item.
class TRecordingOutputer : public TConvertOutputer {
public:
    QStringList Lines;
    // Incremented by each OnStart call, so it is the 1-based number of the item whose progress is
    // being reported.
    int Starts = 0;
    // With 2, the run is stopped during the second started item once that item reports 2 converted
    // rows; Executor must be set for this to work.
    int StopInItem = 0;
    TConvertSessionExecutor *Executor = nullptr;

    void Output(const QString &text, TLogLevel) override { Lines.append(text); }
    void OnError(TConvertStatus &) override {}
    void OnNotice(TConvertStatus &) override {}
    void OnStart(TConvertStatus &) override { ++Starts; }
    void OnFinish(TConvertStatus &status) override {
        // Adds one "<n> records" line per finished item, so the log also shows each item's row
        // count.
        Lines.append(QString::number(status.ConvertedRows()) + QStringLiteral(" records"));
    }
    void OnProgress(TConvertStatus &status) override {
        if (Starts == StopInItem && status.ConvertedRows() == 2)
            Executor->Stop();
    }
};

//! Counts what a window's item grid would show.
class TRecordingBatchOutputer : public TBatchOutputer {
public:
    QStringList Items;
    void StartItem(const QString &name) override { Items.append(name); }
    // Each setter appends to the newest item, so StartItem must come first. A successful item
    // reads, for example, "a:Success:5->" followed by the destination name.
    void SetItemStatus(const QString &status) override { Items.last() += QLatin1Char(':') + status; }
    void SetItemRecords(qint64 count) override { Items.last() += QLatin1Char(':') + QString::number(count); }
    void SetItemDest(const QString &name) override { Items.last() += QStringLiteral("->") + name; }
    void Reset() override {}
    void SetTotal(int) override {}
    // Stays -1 until Finish is called.
    void Finish(qint64 total) override { Total = total; }
    void ShowNote(const QString &) override {}
    qint64 Total = -1;
};

//! An executor of the session with an outputer and a batch outputer that record.
struct TRecordedRun {
    // The executor keeps the addresses of the session and of both outputers, so the session must
    // outlive this object.
    explicit TRecordedRun(TConvertSession &session) {
        Executor.SetSession(&session);
        Executor.SetOutputer(&Outputer);
        Executor.SetBatchOutputer(&Batch);
    }
    TConvertSessionExecutor Executor;
    TRecordingOutputer Outputer;
    TRecordingBatchOutputer Batch;
};

class ConvertSessionExecutor : public test::SessionTest {
protected:
    // Every table gets rows 1 to 5, named n1 to n5, so a full copy of one table always gives 5
    // target rows.
    void CreateTables(const QStringList &names) {
        for (const QString &name : names) {
            Run(*m_source,
                QStringLiteral("create table %1 (id integer primary key, name varchar(20))").arg(name));
            for (int i = 1; i <= 5; ++i)
                Run(*m_source, QStringLiteral("insert into %1 values (%2, 'n%2')").arg(name).arg(i));
        }
    }
    //! A tables-to-tables session file over the source tables into new target tables.
    std::unique_ptr<TConvertSession> TablesSession(const QStringList &names) {
        // For {"a","b"} this gives SelectedItems=a,b and TableMaps=-1;a;To Be Created|-1;b;To Be
        // Created, with LoadType=Append.
        QStringList maps;
        for (const QString &name : names)
            maps.append(QStringLiteral("-1;") + name + QStringLiteral(";To Be Created"));
        const QString file =
            WriteFile(QStringLiteral("all.ula"),
                      (QStringLiteral("[Load]\r\nConvertType=TableSetToTableSet\r\n"
                                      "SourceType=TableSet\r\nDestType=TableSet\r\n"
                                      "SelectedItems=") +
                       names.join(QLatin1Char(',')) + QStringLiteral("\r\nLoadType=Append\r\nTableMaps=") +
                       maps.join(QLatin1Char('|')) + QStringLiteral("\r\n"))
                          .toUtf8());
        return m_factory.LoadSession(file);
    }
    // The count is read as the first field's text and converted to an int.
    int TargetRows(const QString &table) {
        TUniQuery query(m_dest->GetConnection());
        query.SetSQL(QStringLiteral("select count(*) from ") + table);
        query.Open();
        return query.Fields(0).AsString().toInt();
    }
    // Returns the list from the first line equal to first through its end, so a test can compare
    // the summary without the lines before it.
    static QStringList From(const QStringList &lines, const QString &first) {
        return lines.mid(lines.indexOf(first));
    }
};

// "missing" has no source table. Its item fails, the other two copy 5 rows each for 10 in total,
// and Execute still returns true.
TEST_F(ConvertSessionExecutor, AFailingItemStaysInsideItAndTheSummaryCountsIt) {
    CreateTables({QStringLiteral("a"), QStringLiteral("b")});
    const auto session = TablesSession({QStringLiteral("a"), QStringLiteral("missing"), QStringLiteral("b")});
    TRecordedRun run(*session);
    TConvertSessionExecutor &executor = run.Executor;
    const TRecordingOutputer &outputer = run.Outputer;
    const TRecordingBatchOutputer &batch = run.Batch;
    ASSERT_TRUE(executor.Execute());

    EXPECT_EQ(outputer.Lines.first(), QStringLiteral("Start Convert"));
    const qsizetype failed = outputer.Lines.indexOf(QStringLiteral("Convert Failed"));
    ASSERT_GE(failed, 0) << outputer.Lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(outputer.Lines.at(failed + 1),
              QStringLiteral("ConvertSessionExecutor.Convert ConvertSession.ConfigOne(1) Exception"));
    EXPECT_EQ(From(outputer.Lines, QStringLiteral("Total Convert Records: 10")),
              (QStringList{"Total Convert Records: 10", "End Convert", "Total 3 tables", "Converted 3 tables",
                           "Succeeded 2 tables", "Failed (partly) 1 tables",
                           "Failed (partly) tables:", "missing -> missing"}));
    EXPECT_EQ(TargetRows(QStringLiteral("a")), 5);
    EXPECT_EQ(TargetRows(QStringLiteral("b")), 5);
    EXPECT_EQ(executor.TotalRecords(), 10);
    // Each of the three items gets a grid row, the failed one included.
    ASSERT_EQ(batch.Items.size(), 3);
    EXPECT_TRUE(batch.Items.at(0).startsWith(QStringLiteral("a:Success:5->")))
        << batch.Items.at(0).toStdString();
    EXPECT_TRUE(batch.Items.at(1).contains(QStringLiteral(":Failed->"))) << batch.Items.at(1).toStdString();
    EXPECT_EQ(batch.Total, 10);
}

// Parallel items whose process cannot start, or ends without saying how its items went: each item of
// the group fails with the reason, the run goes on and its summary counts them.
TEST_F(ConvertSessionExecutor, APartThatEndsWithoutItsResultFailsItsItems) {
    CreateTables({QStringLiteral("a"), QStringLiteral("b")});
    const struct {
        const char *program;
        const char *script;
        QStringList lines;
    } cases[] = {
        {"/bin/false", "", {"The process of %1 -> %1 ended with exit code 1"}},
        {"/nonexistent/tessaline", "", {"Cannot start the process of %1 -> %1: "}},
        // A run that could not start says why in one line on standard error.
        {"/bin/sh",
         "echo 'tessaline: cannot write the log file' >&2; exit 2",
         {"tessaline: cannot write the log file", "The process of %1 -> %1 ended with exit code 2"}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.program);
        // Each case loads a fresh session and a fresh run, so no lines or counts carry over from
        // the previous case.
        const auto session = TablesSession({QStringLiteral("a"), QStringLiteral("b")});
        TRecordedRun run(*session);
        TConvertSessionExecutor &executor = run.Executor;
        const TRecordingOutputer &outputer = run.Outputer;
        const QString script = QLatin1String(c.script);
        // Two parallel items give two groups here, one per table, so each table runs in its own
        // process. The callback builds that process's arguments: none for an empty script,
        // otherwise "-c" and the script.
        executor.SetParallelItems(
            2, QLatin1String(c.program), [&script](const QString &, const QString &, const QString &) {
                return script.isEmpty() ? QStringList() : QStringList{QStringLiteral("-c"), script};
            });
        ASSERT_TRUE(executor.Execute());
        const QString log = outputer.Lines.join(QLatin1Char('\n'));
        EXPECT_TRUE(outputer.Lines.contains(QStringLiteral("Parallel items: 2 (2 groups)")))
            << log.toStdString();
        for (const QString &table : {QStringLiteral("a"), QStringLiteral("b")}) {
            for (const QString &text : c.lines) {
                // A line without the table is said once for each part.
                const QString line = text.contains(u'%') ? text.arg(table) : text;
                EXPECT_EQ(outputer.Lines.filter(line).size(), text.contains(u'%') ? 1 : 2)
                    << line.toStdString() << "\n"
                    << log.toStdString();
            }
        }
        // Neither process reports its items, so no records are counted and both tables are listed
        // as failed.
        EXPECT_EQ(From(outputer.Lines, QStringLiteral("Total Convert Records: 0")),
                  (QStringList{"Total Convert Records: 0", "End Convert", "Total 2 tables",
                               "Converted 2 tables", "Succeeded 0 tables", "Failed (partly) 2 tables",
                               "Failed (partly) tables:", "a -> a", "b -> b"}));
        EXPECT_EQ(executor.FailedItemCount(), 2);
        EXPECT_EQ(run.Batch.Items, (QStringList{"a:Failed->a", "b:Failed->b"}));
    }
}

// With StopInItem 2, t1 finishes with 5 rows, t2 is stopped after 2 rows and counts as failed
// (partly), and t3 to t5 never start, so Starts is 2.
TEST_F(ConvertSessionExecutor, StopEndsTheItemPartlyAndStartsNoOther) {
    const QStringList names = {QStringLiteral("t1"), QStringLiteral("t2"), QStringLiteral("t3"),
                               QStringLiteral("t4"), QStringLiteral("t5")};
    CreateTables(names);
    const auto session = TablesSession(names);
    TConvertSessionExecutor executor;
    TRecordingOutputer outputer;
    outputer.Executor = &executor;
    outputer.StopInItem = 2;
    executor.SetSession(session.get());
    executor.SetOutputer(&outputer);
    ASSERT_TRUE(executor.Execute());

    EXPECT_TRUE(outputer.Lines.contains(QStringLiteral("Stopped")));
    EXPECT_EQ(outputer.Starts, 2);
    EXPECT_TRUE(outputer.Lines.contains(QStringLiteral("Converted 2 tables")))
        << outputer.Lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(outputer.Lines.contains(QStringLiteral("Succeeded 1 tables")));
    EXPECT_TRUE(outputer.Lines.contains(QStringLiteral("Failed (partly) 1 tables")));
    EXPECT_EQ(TargetRows(QStringLiteral("t1")), 5);
    // The stop flag is cleared, so the executor can run again.
    outputer.StopInItem = 0;
    outputer.Lines.clear();
    // Load type is Append, so this second run adds rows to the existing targets; the test checks
    // only that all five items run.
    ASSERT_TRUE(executor.Execute());
    EXPECT_TRUE(outputer.Lines.contains(QStringLiteral("Converted 5 tables")));
}

TEST_F(ConvertSessionExecutor, OneItemHasNoSummaryAndStructOnlyLoadsNothing) {
    CreateTables({QStringLiteral("src")});
    Run(*m_dest, QStringLiteral("create table dst (id integer primary key, name varchar(20))"));
    const QString file =
        WriteFile(QStringLiteral("one.uld"),
                  "[Load]\r\nConvertType=TableToTable\r\nSourceType=Table\r\nDestType=Table\r\n"
                  "SourceTable=src\r\nDestTable=dst\r\nLoadType=0\r\n");
    // The struct-only pass runs first, so dst is still empty when the full pass loads and must
    // then hold exactly 5 rows.
    for (const bool structOnly : {true, false}) {
        const auto loaded = m_factory.LoadSession(file);
        if (structOnly)
            dynamic_cast<TTableDestOptions &>(loaded->DestSetOptions().DestOptions())
                .SetLoadType(QStringLiteral("Struct Only"));
        TConvertSessionExecutor executor;
        TRecordingOutputer outputer;
        TRecordingBatchOutputer batch;
        executor.SetSession(loaded.get());
        executor.SetOutputer(&outputer);
        executor.SetBatchOutputer(&batch);
        ASSERT_TRUE(executor.Execute());
        const int rows = structOnly ? 0 : 5;
        // With a single item the log ends with the record total and "End Convert", with no table
        // summary after them.
        EXPECT_EQ(outputer.Lines.last(), QStringLiteral("End Convert")) << structOnly;
        EXPECT_EQ(outputer.Lines.at(outputer.Lines.size() - 2),
                  QStringLiteral("Total Convert Records: ") + QString::number(rows));
        // A struct-only run calls OnStart zero times, since no rows are loaded.
        EXPECT_EQ(outputer.Starts, structOnly ? 0 : 1);
        ASSERT_EQ(batch.Items.size(), 1);
        EXPECT_TRUE(batch.Items.at(0).contains(QStringLiteral(":Success:") + QString::number(rows)))
            << batch.Items.at(0).toStdString();
        EXPECT_EQ(TargetRows(QStringLiteral("dst")), rows);
    }
}

// No session is set. Execute returns false and logs exactly one line, which starts with the
// method's name.
TEST_F(ConvertSessionExecutor, AFailureOutsideTheItemsEndsTheRunWithFalse) {
    TConvertSessionExecutor executor;
    TRecordingOutputer outputer;
    executor.SetOutputer(&outputer);
    EXPECT_FALSE(executor.Execute());
    ASSERT_EQ(outputer.Lines.size(), 1);
    EXPECT_TRUE(outputer.Lines.first().startsWith(QStringLiteral("TConvertSessionExecutor.Execute")));
}

} // namespace
} // namespace tessaline
