// Date texts whose layout the run detects ("auto detect" from the source's sample rows, "detect per
// record" from each value) arrive in timestamp columns as the instants they stand for. The test
// programs include these tests and instantiate them with their source and target kinds; each program
// runs under one write mode of config.ini, and every expectation here holds for each of them.
#pragma once

#include "ConvertItemRunSupport.h"

namespace tessaline::test {

class DateDetectionRun : public TItemRunTest {
protected:
    //! One text column per case in the source and one timestamp column per case in the target; row
    //! r of the source holds every case's r-th value. Runs the item with the format on every
    //! column and returns the target's rows as "yyyy-mm-dd hh:mi:ss.mmm" texts, ordered by row.
    struct TColumnCase {
        const char *name;
        std::vector<const char *> values;
        std::vector<const char *> expected;
    };
    QList<QStringList> RunColumns(const std::vector<TColumnCase> &cases, const QString &format,
                                  TItemRun **runOut = nullptr) {
        QStringList sourceColumns{QStringLiteral("id integer")};
        QStringList targetColumns{QStringLiteral("id integer")};
        QStringList reads{QStringLiteral("id")};
        const bool postgres = TargetIsPostgres();
        std::size_t rowCount = 0;
        for (const TColumnCase &c : cases) {
            const QString name = QString::fromLatin1(c.name);
            sourceColumns.append(name + QStringLiteral(" varchar(40)"));
            targetColumns.append(name + QStringLiteral(" timestamp"));
            reads.append((postgres ? QStringLiteral("to_char(%1, 'YYYY-MM-DD HH24:MI:SS.MS')")
                                   : QStringLiteral("strftime('%Y-%m-%d %H:%M:%f', %1)"))
                             .arg(name));
            rowCount = std::max(rowCount, c.values.size());
        }
        QStringList rows;
        for (std::size_t r = 0; r < rowCount; ++r) {
            QStringList values{QString::number(r + 1)};
            for (const TColumnCase &c : cases)
                values.append(u'\'' + QString::fromUtf8(c.values.at(r)) + u'\'');
            rows.append(values.join(u','));
        }
        CreateTable(*m_source, QStringLiteral("src_detect"), sourceColumns.join(u','));
        InsertRows(*m_source, QStringLiteral("src_detect"), rows);
        CreateTable(*m_target, QStringLiteral("dst_detect"), targetColumns.join(u','));
        m_run = std::make_unique<TItemRun>(*m_source, QStringLiteral("src_detect"), *m_target,
                                           QStringLiteral("dst_detect"));
        m_run->Dest.AddLoadedColumn({QStringLiteral("id"), QString(), {}});
        for (const TColumnCase &c : cases)
            m_run->Dest.AddLoadedColumn({QString::fromLatin1(c.name), format, {}});
        EXPECT_EQ(m_run->Run(), QString());
        if (runOut)
            *runOut = m_run.get();
        QList<QStringList> result = m_target->Rows(QStringLiteral("select ") + reads.join(u',') +
                                                   QStringLiteral(" from dst_detect order by id"));
        for (QStringList &row : result)
            row.removeFirst();
        return result;
    }

    //! The expected rows of the cases, in the shape RunColumns returns.
    static QList<QStringList> ExpectedRows(const std::vector<TColumnCase> &cases) {
        QList<QStringList> rows;
        for (std::size_t r = 0; r < cases.front().expected.size(); ++r) {
            QStringList row;
            for (const TColumnCase &c : cases)
                row.append(QString::fromUtf8(c.expected.at(r)));
            rows.append(row);
        }
        return rows;
    }

    std::unique_ptr<TItemRun> m_run;
};

// Each column's layout is detected from the source's sample rows; the last sample decides, so a
// day-first column whose first value could be either is read day first.
TEST_P(DateDetectionRun, AutoDetectedColumnsArriveAsTheInstantsTheyStandFor) {
    const std::vector<TColumnCase> cases = {
        {"c_iso",
         {"2020-05-13 14:30:15", "1999-12-31 23:59:59"},
         {"2020-05-13 14:30:15.000", "1999-12-31 23:59:59.000"}},
        {"c_us", {"05/13/2020", "12/31/1999"}, {"2020-05-13 00:00:00.000", "1999-12-31 00:00:00.000"}},
        {"c_eu", {"13.05.2020", "31.12.1999"}, {"2020-05-13 00:00:00.000", "1999-12-31 00:00:00.000"}},
        {"c_mon", {"13 May 2020", "31 Dec 1999"}, {"2020-05-13 00:00:00.000", "1999-12-31 00:00:00.000"}},
        {"c_ampm",
         {"05/13/2020 02:30:15 PM", "12/31/1999 12:05:00 AM"},
         {"2020-05-13 14:30:15.000", "1999-12-31 00:05:00.000"}},
        {"c_isoz",
         {"2020-05-13T14:30:15.123Z", "1999-12-31T23:59:59.007Z"},
         {"2020-05-13 14:30:15.123", "1999-12-31 23:59:59.007"}},
        {"c_compact", {"20200513", "19991231"}, {"2020-05-13 00:00:00.000", "1999-12-31 00:00:00.000"}},
        {"c_serial", {"43964", "36525"}, {"2020-05-13 00:00:00.000", "1999-12-31 00:00:00.000"}},
        {"c_dayfirst", {"05/06/2020", "13/06/2020"}, {"2020-06-05 00:00:00.000", "2020-06-13 00:00:00.000"}},
    };
    TItemRun *run = nullptr;
    EXPECT_EQ(RunColumns(cases, QStringLiteral("auto detect"), &run), ExpectedRows(cases));
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->Errors, QStringList());
    EXPECT_EQ(run->Status().ConvertedRows(), 2);
}

// "detect per record" reads each value in its own layout, however the values of a column differ.
TEST_P(DateDetectionRun, ColumnsDetectedPerRecordTakeEachValueInItsOwnLayout) {
    const std::vector<TColumnCase> cases = {
        {"c_mixed",
         {"13.05.2020", "05/13/2020 02:30:15 PM", "2020-05-13T14:30:15.123Z", "13 May 2020", "43964"},
         {"2020-05-13 00:00:00.000", "2020-05-13 14:30:15.000", "2020-05-13 14:30:15.123",
          "2020-05-13 00:00:00.000", "2020-05-13 00:00:00.000"}},
    };
    TItemRun *run = nullptr;
    EXPECT_EQ(RunColumns(cases, QStringLiteral("detect per record"), &run), ExpectedRows(cases));
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->Errors, QStringList());
}

// A text that names no date is its row's value error, under any layout rule; the other rows arrive.
TEST_P(DateDetectionRun, ATextThatNamesNoDateIsRefusedWithItsRow) {
    for (const char *format : {"auto detect", "detect per record"}) {
        SCOPED_TRACE(format);
        const std::vector<TColumnCase> cases = {
            {"c_eu",
             {"13.05.2020", "30.02.2020", "31.12.1999"},
             {"2020-05-13 00:00:00.000", "1999-12-31 00:00:00.000"}},
        };
        TItemRun *run = nullptr;
        EXPECT_EQ(RunColumns(cases, QString::fromLatin1(format), &run), ExpectedRows(cases));
        ASSERT_NE(run, nullptr);
        EXPECT_EQ(run->Status().ConvertedRows(), 2);
        EXPECT_EQ(run->Status().ErrorCount(), 1);
    }
}

} // namespace tessaline::test
