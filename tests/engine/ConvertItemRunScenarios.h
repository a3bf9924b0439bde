// Whole conversion items on real databases: a reader over a source table, the item and its row loop,
// the target kind's writer into a target table, the bad-rows file and the status. The test programs
// include these tests and instantiate them with their source and target kinds; each program runs
// under one write mode of config.ini, and every expectation here holds for each of them.
#pragma once

#include "ConvertItemRunSupport.h"
#include "TestSupport.h"
#include "engine/UBadFileCreator.h"

#include <algorithm>

#include <QFile>

namespace tessaline::test {

// Fixture for the parameterised conversion-item tests. Source() and Target() are the two databases
// chosen by the parameter, and each test builds its own tables on them.
class ConvertItemRun : public TItemRunTest {
protected:
    //! The table src_ten: id 1 to 10, name "name <id>", amount <id>*10 as text, except where bad gives
    //! another text for a row.
    void CreateTenRows(const QHash<int, QString> &bad = {}) {
        // amount is text in the source, so values that are not numbers, such as "abc", reach the
        // conversion loop.
        CreateTable(Source(), QStringLiteral("src_ten"),
                    QStringLiteral("id integer, name varchar(20), amount varchar(10)"));
        QStringList rows;
        for (int i = 1; i <= 10; ++i)
            rows.append(
                QStringLiteral("%1, 'name %1', '%2'").arg(i).arg(bad.value(i, QString::number(i * 10))));
        InsertRows(Source(), QStringLiteral("src_ten"), rows);
    }
    //! The target dst_ten, amount at most 100, with the rows given as literal lists.
    void CreateTarget(const QStringList &rows = {}) {
        // The check lets the normal amounts through, since 10 * 10 = 100 at most. A converted 500
        // is rejected only when it is written to the target.
        CreateTable(Target(), QStringLiteral("dst_ten"),
                    QStringLiteral("id integer, name varchar(20), amount integer check (amount <= 100)"));
        InsertRows(Target(), QStringLiteral("dst_ten"), rows);
    }
    QList<QStringList> TargetRows() {
        // Ordering by id and then name keeps the comparison stable even when Append leaves two
        // rows with the same id.
        return Target().Rows(QStringLiteral("select id, name, amount from dst_ten order by id, name"));
    }
};

//! Rows n of the ten-row source as the target holds them.
inline QList<QStringList> NewRows(std::initializer_list<int> ids) {
    // For example, NewRows({2}) gives {"2", "name 2", "20"}.
    QList<QStringList> rows;
    for (int id : ids)
        rows.append({QString::number(id), QStringLiteral("name %1").arg(id), QString::number(id * 10)});
    return rows;
}

inline QList<QStringList> OldRow(int id) {
    // Matches how a CreateTarget literal such as "3, 'old 3', 3" reads back.
    return {{QString::number(id), QStringLiteral("old %1").arg(id), QString::number(id)}};
}

inline QList<QStringList> Sorted(QList<QStringList> rows) {
    // Orders rows the same way TargetRows does, with the id compared as a number so 11 sorts after
    // 10. Expected lists built by concatenation then compare equal. For duplicate id 1, "name 1"
    // sorts before "old 1".
    std::sort(rows.begin(), rows.end(), [](const QStringList &a, const QStringList &b) {
        return std::make_pair(a.at(0).toInt(), a.at(1)) < std::make_pair(b.at(0).toInt(), b.at(1));
    });
    return rows;
}

// Row 3 breaks the target's check constraint and row 7 is no number for the number column; the
// target holds keys 1, 3, 7 and 11 before the run. The key is typed in another letter case than the
// column is spelled.
TEST_P(ConvertItemRun, EveryLoadTypeGivesItsTableAndRejectsRowsThreeAndSevenIntoTheBadFile) {
    // Amount 500 for row 3 fails the target's check; "abc" for row 7 cannot become the integer
    // amount.
    CreateTenRows({{3, QStringLiteral("500")}, {7, QStringLiteral("abc")}});
    const QStringList oldRows = {QStringLiteral("1, 'old 1', 1"), QStringLiteral("3, 'old 3', 3"),
                                 QStringLiteral("7, 'old 7', 7"), QStringLiteral("11, 'old 11', 11")};
    const QList<QStringList> eight = NewRows({1, 2, 4, 5, 6, 8, 9, 10});
    struct TCase {
        const char *loadType;
        QList<QStringList> expected;
    };
    // Append keeps all four old rows beside the eight new ones. Replace leaves only the new ones.
    // Update changes only key 1: source rows 3 and 7 were rejected, and key 11 has no source row.
    // Upsert inserts the eight and replaces old 1, while 3, 7 and 11 stay old.
    const TCase cases[] = {
        {"Append", Sorted(eight + OldRow(1) + OldRow(3) + OldRow(7) + OldRow(11))},
        {"Replace", eight},
        {"Update", Sorted(NewRows({1}) + OldRow(3) + OldRow(7) + OldRow(11))},
        {"Upsert", Sorted(eight + OldRow(3) + OldRow(7) + OldRow(11))},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.loadType);
        CreateTarget(oldRows);
        const QString badFile = FreshBadFile(QStringLiteral("src_ten"));
        TItemRun run(Source(), QStringLiteral("src_ten"), Target(), QStringLiteral("dst_ten"));
        run.Dest.LoadType = QString::fromLatin1(c.loadType);
        // The key is "ID" while the column is id, so the match is expected to ignore letter case.
        run.Dest.UpdateKey = QStringLiteral("ID");

        EXPECT_EQ(run.Run(), QString());
        EXPECT_EQ(TargetRows(), c.expected);
        // After a fixed three-byte prefix, each rejected row is written in source order, with
        // every value in double quotes, separated by commas and ended by CRLF.
        EXPECT_EQ(ReadBytes(badFile), QByteArray("\xEF\xBB\xBF\"3\",\"name 3\",\"500\"\r\n"
                                                 "\"7\",\"name 7\",\"abc\"\r\n"));
        // The total counts rejected rows too: 10 = 8 converted + 2 errors.
        EXPECT_EQ(run.Status().TotalRows(), 10);
        EXPECT_EQ(run.Status().ConvertedRows(), 8);
        EXPECT_EQ(run.Status().ErrorCount(), 2);
        // Two row errors and a closing line. Row 3 fails while being written and lists every
        // column with its length; row 7 fails while column 2 is set.
        ASSERT_EQ(run.Errors.size(), 3);
        EXPECT_EQ(RowPart(run.Errors.at(0)), QStringLiteral("Write Data Error, at:  Row 3\r\n"
                                                            "Col: 0  Value: 3  Length: 1\r\n"
                                                            "Col: 1  Value: name 3  Length: 6\r\n"
                                                            "Col: 2  Value: 500  Length: 3\r\n"));
        EXPECT_EQ(RowPart(run.Errors.at(1)),
                  QStringLiteral("Set Value Error, at  Row 7, Col: 2 [amount], Value: abc"));
        EXPECT_EQ(run.Errors.at(2), QStringLiteral("On record index 11, Please see the Bad File: ") +
                                        badFile + QStringLiteral("."));
        QFile::remove(badFile);
    }
}

// Without an update key, Run returns a message naming the target instead of writing anything. The
// old row stays and no row counts as converted.
TEST_P(ConvertItemRun, UpdateOrUpsertWithoutAKeyWritesNothingAndNamesTheTable) {
    CreateTenRows();
    for (const char *loadType : {"Update", "Upsert"}) {
        SCOPED_TRACE(loadType);
        CreateTarget({QStringLiteral("1, 'old 1', 1")});
        TItemRun run(Source(), QStringLiteral("src_ten"), Target(), QStringLiteral("dst_ten"));
        run.Dest.LoadType = QString::fromLatin1(loadType);
        const QString message = run.Run();
        EXPECT_TRUE(message.contains(QStringLiteral("needs an update key"))) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("dst_ten"))) << message.toStdString();
        EXPECT_EQ(TargetRows(), OldRow(1));
        EXPECT_EQ(run.Status().ConvertedRows(), 0);
    }
}

// Text, number and date columns of the target from a source that holds NULL in every column and
// empty texts where its column type allows them.
TEST_P(ConvertItemRun, NullsArriveAsNullAndEmptyTextsAsEmptyTexts) {
    CreateTable(Source(), QStringLiteral("src_nulls"),
                QStringLiteral("id integer, t varchar(10), n varchar(10), d varchar(20), rn numeric(10,2), "
                               "rd date"));
    // Row 2 has empty texts only in text-typed columns; rn and rd stay NULL because their types
    // cannot hold an empty text.
    InsertRows(Source(), QStringLiteral("src_nulls"),
               {QStringLiteral("1, null, null, null, null, null"),
                QStringLiteral("2, '', '', '', null, null"),
                QStringLiteral("3, 'x', '4.5', '2024-03-05', 1.5, '2024-03-05'")});
    CreateTable(
        Target(), QStringLiteral("dst_nulls"),
        QStringLiteral("id integer, t varchar(10), n numeric(10,2), d date, rn numeric(10,2), rd date"));
    const QString badFile = FreshBadFile(QStringLiteral("src_nulls"));
    TItemRun run(Source(), QStringLiteral("src_nulls"), Target(), QStringLiteral("dst_nulls"));
    EXPECT_EQ(run.Run(), QString());
    EXPECT_EQ(run.Errors, QStringList());
    // With no rejected rows, no bad file is created.
    EXPECT_FALSE(QFile::exists(badFile));
    // Dates are formatted in each target's own dialect so both targets give the same text.
    const QString dateText = TargetIsPostgres() ? QStringLiteral("to_char(%1, 'YYYY-MM-DD')")
                                                : QStringLiteral("strftime('%Y-%m-%d', %1)");
    // An empty text stays empty in the text column t but arrives as NULL in the number and date
    // columns. Casting to float reads 4.50 back as 4.5.
    const QList<QStringList> expected = {{"1", "<null>", "<null>", "<null>", "<null>", "<null>"},
                                         {"2", "", "<null>", "<null>", "<null>", "<null>"},
                                         {"3", "x", "4.5", "2024-03-05", "1.5", "2024-03-05"}};
    QList<QStringList> rows = Target().Rows(
        QStringLiteral("select id, t, cast(n as float), %1, cast(rn as float), %2 from dst_nulls order by id")
            .arg(dateText.arg(QStringLiteral("d")), dateText.arg(QStringLiteral("rd"))));
    EXPECT_EQ(rows, expected);
}

// Five rows are no numbers; two errors are allowed, so the loop stops before the row after the third.
TEST_P(ConvertItemRun, TheErrorBudgetStopsTheLoopWithTheRowsBeforeWritten) {
    const QString bad = QStringLiteral("abc");
    // Rows 2, 4 and 5 give errors 1 to 3. The third exceeds the allowance of 2, so the loop stops
    // there: only rows 1 and 3 are written, and rows 8 and 9 are never reached.
    CreateTenRows({{2, bad}, {4, bad}, {5, bad}, {8, bad}, {9, bad}});
    CreateTarget();
    const QString badFile = FreshBadFile(QStringLiteral("src_ten"));
    TItemRun run(Source(), QStringLiteral("src_ten"), Target(), QStringLiteral("dst_ten"));
    run.Misc.SetErrorsToAllow(2);
    // Exceeding the budget is reported as a notice, and Run still returns an empty string.
    EXPECT_EQ(run.Run(), QString());
    EXPECT_EQ(run.Notices, QStringList{QStringLiteral("Maxinum error count (2) exceeded. ")});
    EXPECT_EQ(run.Status().NoticeText(), QStringLiteral("Maxinum error count (2) exceeded. "));
    EXPECT_EQ(TargetRows(), NewRows({1, 3}));
    EXPECT_EQ(run.Status().ErrorCount(), 3);
    EXPECT_EQ(ReadBytes(badFile), QByteArray("\xEF\xBB\xBF\"2\",\"name 2\",\"abc\"\r\n"
                                             "\"4\",\"name 4\",\"abc\"\r\n\"5\",\"name 5\",\"abc\"\r\n"));
    QFile::remove(badFile);
}

// A window of rows over a source that counted its rows and over one whose count failed: the window
// then reports an unknown count too, and still converts exactly its rows.
TEST_P(ConvertItemRun, PartRowsConvertTheirWindowAlsoWhenTheSourceCannotCount) {
    CreateTenRows();
    for (const bool counted : {true, false}) {
        SCOPED_TRACE(counted);
        CreateTarget();
        // The last argument chooses whether the source counted its rows.
        TItemRun run(Source(), QStringLiteral("src_ten"), Target(), QStringLiteral("dst_ten"), counted);
        run.RowsSelect.SetLoadRowsType(QStringLiteral("part"));
        run.RowsSelect.SetSkipRows(3);
        // Skipping 3 and loading 4 takes rows 4 to 7. StartTotal is 4 when counted and -1 when the
        // count is unknown.
        run.RowsSelect.SetLoadRows(4);
        EXPECT_EQ(run.Run(), QString());
        EXPECT_EQ(TargetRows(), NewRows({4, 5, 6, 7}));
        EXPECT_EQ(run.Status().ConvertedRows(), 4);
        EXPECT_EQ(run.Status().TotalRows(), 4);
        EXPECT_EQ(run.Status().ErrorCount(), 0);
        EXPECT_EQ(run.StartTotal, counted ? 4 : -1);
    }
}

TEST_P(ConvertItemRun, SkippingEveryRowFailsAndLeavesTheTargetUntouchedEvenForReplace) {
    CreateTenRows();
    CreateTarget({QStringLiteral("1, 'old 1', 1")});
    TItemRun run(Source(), QStringLiteral("src_ten"), Target(), QStringLiteral("dst_ten"));
    run.Dest.LoadType = QStringLiteral("Replace");
    run.RowsSelect.SetLoadRowsType(QStringLiteral("Part"));
    // Skipping all 10 rows fails before anything is written, so Replace does not empty the target.
    run.RowsSelect.SetSkipRows(10);
    run.RowsSelect.SetLoadRows(5);
    EXPECT_EQ(run.Run(), QStringLiteral("Error: Skip rows (10) >= Total rows (10)"));
    EXPECT_EQ(TargetRows(), OldRow(1));
}

// Date texts of text columns arrive in date and timestamp columns of the target as the instants they
// stand for, with the layout set on the target column or detected ("auto detect").
TEST_P(ConvertItemRun, DateTextsArriveAsTheInstantsTheyStandFor) {
    struct TCase {
        const char *value;
        const char *format;
        const char *type;
        const char *expected;
    };
    const TCase cases[] = {
        {"2024-03-05", "yyyy-mm-dd", "date", "2024-03-05 00:00:00.000"},
        {"05/03/2024", "dd/mm/yyyy", "date", "2024-03-05 00:00:00.000"},
        {"03/05/2024", "mm/dd/yyyy", "date", "2024-03-05 00:00:00.000"},
        {"20240305", "yyyymmdd", "date", "2024-03-05 00:00:00.000"},
        {"2024-03-05 13:45:10", "yyyy-mm-dd hh24:mi:ss", "timestamp", "2024-03-05 13:45:10.000"},
        {"2024-03-05 13:45:10.123", "yyyy-mm-dd hh24:mi:ss.fff", "timestamp", "2024-03-05 13:45:10.123"},
        {"2024-03-05 13:45:10.123", "auto detect", "timestamp", "2024-03-05 13:45:10.123"},
        {"2024-03-05", "auto detect", "date", "2024-03-05 00:00:00.000"},
    };
    // One column per case, so a single source row exercises every format.
    QStringList sourceColumns, targetColumns, values, reads;
    for (int i = 0; i < int(std::size(cases)); ++i) {
        sourceColumns.append(QStringLiteral("c%1 varchar(30)").arg(i));
        targetColumns.append(QStringLiteral("c%1 %2").arg(i).arg(QString::fromLatin1(cases[i].type)));
        values.append(u'\'' + QString::fromLatin1(cases[i].value) + u'\'');
        // Both dialects read the value back with milliseconds, which explains the ".000" in the
        // expected date-only values.
        reads.append((TargetIsPostgres() ? QStringLiteral("to_char(c%1, 'YYYY-MM-DD HH24:MI:SS.MS')")
                                         : QStringLiteral("strftime('%Y-%m-%d %H:%M:%f', c%1)"))
                         .arg(i));
    }
    CreateTable(Source(), QStringLiteral("src_dates"), sourceColumns.join(u','));
    InsertRows(Source(), QStringLiteral("src_dates"), {values.join(u',')});
    CreateTable(Target(), QStringLiteral("dst_dates"), targetColumns.join(u','));
    TItemRun run(Source(), QStringLiteral("src_dates"), Target(), QStringLiteral("dst_dates"));
    for (int i = 0; i < int(std::size(cases)); ++i)
        run.Dest.AddLoadedColumn({QStringLiteral("c%1").arg(i), QString::fromLatin1(cases[i].format), {}});
    EXPECT_EQ(run.Run(), QString());
    EXPECT_EQ(run.Errors, QStringList());
    const QList<QStringList> rows =
        Target().Rows(QStringLiteral("select ") + reads.join(u',') + QStringLiteral(" from dst_dates"));
    ASSERT_EQ(rows.size(), 1);
    for (int i = 0; i < int(std::size(cases)); ++i)
        EXPECT_EQ(rows.at(0).value(i), QString::fromLatin1(cases[i].expected))
            << cases[i].value << " as " << cases[i].format;
}

// Number texts arrive as the numbers they stand for.
TEST_P(ConvertItemRun, NumberTextsArriveAsTheirNumbers) {
    struct TCase {
        const char *value;
        const char *type;
        double expected;
    };
    // "1,234.50" has a thousands separator and "(15)" is expected to arrive as 15. 12345678901
    // does not fit in 32 bits.
    const TCase cases[] = {
        {"1,234.50", "numeric(12,2)", 1234.5},    {"(15)", "integer", 15},
        {"-0.5", "numeric(12,2)", -0.5},          {"1e3", "float", 1000},
        {"12345678901", "bigint", 12345678901.0},
    };
    QStringList sourceColumns, targetColumns, values, reads;
    for (int i = 0; i < int(std::size(cases)); ++i) {
        sourceColumns.append(QStringLiteral("c%1 varchar(30)").arg(i));
        targetColumns.append(QStringLiteral("c%1 %2").arg(i).arg(QString::fromLatin1(cases[i].type)));
        values.append(u'\'' + QString::fromLatin1(cases[i].value) + u'\'');
        reads.append(QStringLiteral("c%1").arg(i));
    }
    CreateTable(Source(), QStringLiteral("src_numbers"), sourceColumns.join(u','));
    InsertRows(Source(), QStringLiteral("src_numbers"), {values.join(u',')});
    CreateTable(Target(), QStringLiteral("dst_numbers"), targetColumns.join(u','));
    TItemRun run(Source(), QStringLiteral("src_numbers"), Target(), QStringLiteral("dst_numbers"));
    EXPECT_EQ(run.Run(), QString());
    EXPECT_EQ(run.Errors, QStringList());
    const QList<QStringList> rows =
        Target().Rows(QStringLiteral("select ") + reads.join(u',') + QStringLiteral(" from dst_numbers"));
    ASSERT_EQ(rows.size(), 1);
    for (int i = 0; i < int(std::size(cases)); ++i)
        EXPECT_DOUBLE_EQ(rows.at(0).value(i).toDouble(), cases[i].expected) << cases[i].value;
}

// Reading the source ahead on a thread of its own gives what reading it row by row gives: the target's
// rows, the bad-rows file, the errors and the counts. 130 rows span several blocks; some names are
// NULL, some rows carry binary values, some amounts are no numbers, and the view "src_ra_broken"
// fails as its row 77 is read.
TEST_P(ConvertItemRun, ReadingAheadGivesTheSameRowsBadRowsAndCounts) {
    // The source kind picks the binary column type and the hex literal syntax.
    const bool postgres = QLatin1String(GetParam().source) == QLatin1String("Postgres");
    // The view is built on src_ra, which is created anew below, so the view is dropped first.
    Source().Run(QStringLiteral("drop view if exists src_ra_broken"));
    CreateTable(Source(), QStringLiteral("src_ra"),
                QStringLiteral("id integer, name varchar(20), amount varchar(10), data ") +
                    (postgres ? QStringLiteral("bytea") : QStringLiteral("blob")));
    QStringList rows;
    for (int i = 1; i <= 130; ++i) {
        // Every seventh name is NULL, row 7 included.
        const QString name = i % 7 == 0 ? QStringLiteral("null") : QStringLiteral("'name %1'").arg(i);
        // For example, i = 3 gives "0A03FF" and i = 130 gives "0A82FF".
        const QString hex = QStringLiteral("0A%1FF").arg(i % 256, 2, 16, QLatin1Char('0'));
        // Only every third row carries binary data, so row 3 has data and row 2 has NULL.
        const QString data = i % 3 != 0 ? QStringLiteral("null")
                             : postgres ? QStringLiteral("'\\x%1'::bytea").arg(hex)
                                        : QStringLiteral("X'%1'").arg(hex);
        rows.append(QStringLiteral("%1, %2, '%3', %4").arg(i).arg(name).arg(i * 10).arg(data));
    }
    InsertRows(Source(), QStringLiteral("src_ra"), rows);
    // Reading row 77 raises an error: division by zero on PostgreSQL, and integer overflow from
    // SQLite's abs of the smallest 64-bit integer.
    const QString failing =
        postgres ? QStringLiteral("case when id = 77 then (1 / (id - 77))::text else amount end")
                 : QStringLiteral("case when id = 77 then abs(-9223372036854775808) "
                                  "else amount end");
    Source().Run(QStringLiteral("create view src_ra_broken as select id, "
                                "name, %1 as amount, data from src_ra")
                     .arg(failing));

    struct TCase {
        const char *name;
        const char *source;
        QStringList update;
    };
    // The update case changes src_ra for good. The broken-view case, which reads src_ra, therefore
    // also sees "abc" amounts in rows 5, 50, 51 and 129.
    const TCase cases[] = {
        {"clean rows, NULLs and binary values", "src_ra", {}},
        {"amounts that are no numbers",
         "src_ra",
         {QStringLiteral("update src_ra set amount = 'abc' where id in (5, 50, 51, 129)")}},
        {"a source that fails mid-read", "src_ra_broken", {}},
    };
    struct TOutcome {
        QString escaped;
        QList<QStringList> target;
        QByteArray badFile;
        QStringList errors;
        QList<int> counts;
        bool operator==(const TOutcome &) const = default;
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString &statement : c.update)
            Source().Run(statement);
        const QString source = QString::fromLatin1(c.source);
        // Each run recreates the target and takes a fresh bad file, so both runs start from the
        // same state.
        const auto runWith = [&](bool readAhead) {
            CreateTable(Target(), QStringLiteral("dst_ra"),
                        QStringLiteral("id integer, name varchar(20), amount integer, data varchar(200)"));
            const QString badFile = FreshBadFile(source);
            TItemRun run(Source(), source, Target(), QStringLiteral("dst_ra"));
            // The only difference between the two runs.
            run.Item.SetReadAhead(readAhead);
            TOutcome outcome;
            outcome.escaped = run.Run();
            outcome.target =
                Target().Rows(QStringLiteral("select id, name, amount, data from dst_ra order by id"));
            outcome.badFile = ReadBytes(badFile);
            outcome.errors = run.Errors;
            outcome.counts = {run.Status().TotalRows(), run.Status().ConvertedRows(),
                              run.Status().ErrorCount()};
            QFile::remove(badFile);
            return outcome;
        };
        const TOutcome direct = runWith(false);
        const TOutcome ahead = runWith(true);
        // Each part is compared separately, so a failure names the part that differs.
        EXPECT_EQ(ahead.escaped, direct.escaped);
        EXPECT_EQ(ahead.target, direct.target);
        EXPECT_EQ(ahead.badFile, direct.badFile);
        EXPECT_EQ(ahead.errors, direct.errors);
        EXPECT_EQ(ahead.counts, direct.counts);
        // The rows arrived, NULLs as NULLs and binary values as values; the broken source said so.
        const auto row = [&direct](const char *id) {
            for (const QStringList &r : direct.target)
                if (r.value(0) == QLatin1String(id))
                    return r;
            return QStringList();
        };
        EXPECT_EQ(row("2"), QStringList({"2", "name 2", "20", "<null>"}));
        EXPECT_NE(row("3").value(3, QStringLiteral("<null>")), QStringLiteral("<null>"));
        EXPECT_EQ(row("7").value(1), QStringLiteral("<null>"));
        // Either form of reporting the failed read is accepted: a Read Data Error entry or a
        // non-empty message from Run.
        if (source == QLatin1String("src_ra_broken"))
            EXPECT_TRUE(direct.errors.join(u' ').contains(QStringLiteral("Read Data Error")) ||
                        !direct.escaped.isEmpty())
                << direct.errors.join(u' ').toStdString();
    }
}

} // namespace tessaline::test
