// What every database writer does on a real database, whatever its kind: the test programs of each
// kind include these tests and instantiate them with their kind.
#pragma once

#include "DBWriterTestSupport.h"
#include "TestSupport.h"
#include "db/access/UUniProvider.h"
#include "engine/UDBWriteExecutor.h"

#include <gtest/gtest.h>

namespace tessaline::test {

// Fixture for the database kind named by the parameter; SetUp skips the test when TWriterDB::Open
// gives no database, so Db() is only reached with an open one.
class DBWriterOnKind : public ::testing::TestWithParam<QString> {
protected:
    void SetUp() override {
        m_db = TWriterDB::Open(GetParam());
        if (!m_db)
            GTEST_SKIP() << "no database of the kind " << GetParam().toStdString();
    }
    TWriterDB &Db() { return *m_db; }
    //! Drops the table when it exists and creates it anew.
    void CreateTable(const QString &name, const QString &columns) {
        // Both statements go to the database in one Run; "drop table if exists" lets the first run
        // work before the table exists.
        Db().Run(QStringLiteral("drop table if exists ") + name + QStringLiteral(";\ncreate table ") + name +
                 QStringLiteral(" (") + columns + QStringLiteral(")"));
    }
    //! The kind's writer under the strategy, on the database, with the structure.
    std::unique_ptr<TUniDBWriter> Writer(const QString &mode, TDBTableStruct &tableStruct) {
        // The writer keeps the structure's address, so tableStruct must outlive it; each test
        // keeps both as locals of the same scope.
        auto writer = KindWriter(GetParam(), mode);
        writer->SetConnection(&Db().Connection());
        writer->SetTableStruct(&tableStruct);
        return writer;
    }
    std::unique_ptr<TWriterDB> m_db;
};

// Wraps literal rows in a QList so they compare with what Db().Rows returns.
inline QList<QStringList> Texts(std::initializer_list<QStringList> rows) {
    return QList<QStringList>(rows);
}

// Rows 2 and 3 meet rows of the table (key 2) and rows it lacks (key 3); K is no unique key, so that
// Append shows the second row of key 2.
TEST_P(DBWriterOnKind, EveryLoadTypeGivesItsTableContentsUnderEveryStrategy) {
    struct TCase {
        const char *loadType;
        QList<QStringList> expected;
    };
    // The table starts with (1, one, 1) and (2, two, 2), and the loaded rows are (2, TWO, 20) and
    // (3, three, 30). Append keeps all four rows, and Replace empties the table first. Update
    // changes key 2 and drops key 3, while Upsert changes key 2 and adds key 3.
    const std::vector<TCase> cases = {
        {"Append", {{"1", "one", "1"}, {"2", "TWO", "20"}, {"2", "two", "2"}, {"3", "three", "30"}}},
        {"Replace", {{"2", "TWO", "20"}, {"3", "three", "30"}}},
        {"Update", {{"1", "one", "1"}, {"2", "TWO", "20"}}},
        {"Upsert", {{"1", "one", "1"}, {"2", "TWO", "20"}, {"3", "three", "30"}}},
    };
    // simple_upsert runs here only; the later tests cover the four other modes.
    const QStringList modes = {QStringLiteral("one_by_one"), QStringLiteral("batch_operate"),
                               QStringLiteral("loader"), QStringLiteral("values_array"),
                               QStringLiteral("simple_upsert")};
    for (const QString &mode : modes) {
        for (const TCase &c : cases) {
            const QString loadType = QString::fromLatin1(c.loadType);
            // values_array refuses these load types in BeforeWork, as the next test checks, so
            // there are no contents to compare.
            if (mode == QLatin1String("values_array") &&
                (loadType == QLatin1String("Update") || loadType == QLatin1String("Upsert")))
                continue;
            SCOPED_TRACE((mode + u' ' + loadType).toStdString());
            // Created anew for each mode and load type, so no case sees rows left by another.
            CreateTable(QStringLiteral("lt"), QStringLiteral("k integer, name varchar(20), qty integer"));
            Db().Run(
                QStringLiteral("insert into lt values (1, 'one', 1);\ninsert into lt values (2, 'two', 2)"));
            // The key is given as K for column k, so the Update and Upsert rows expect the key to
            // name the column in any letter case.
            const auto tableStruct = FilledStruct(Db(), QStringLiteral("lt"), loadType, QStringLiteral("K"));
            const auto writer = Writer(mode, *tableStruct);
            const QList<TRowError> errors =
                LoadRows(*writer, {{QStringLiteral("2"), QStringLiteral("TWO"), QStringLiteral("20")},
                                   {QStringLiteral("3"), QStringLiteral("three"), QStringLiteral("30")}});
            // No row number comes back: every loaded row is taken.
            EXPECT_EQ(RowNumbers(errors), QList<int>());
            // Ordering by k and name fixes the order of Append's two key-2 rows; the expected list
            // puts TWO before two.
            EXPECT_EQ(Db().Rows(QStringLiteral("select k, name, qty from lt order by k, name")), c.expected);
        }
    }
}

TEST_P(DBWriterOnKind, ValuesArrayRefusesUpdateAndUpsertBeforeTouchingTheTable) {
    CreateTable(QStringLiteral("va"), QStringLiteral("k integer, name varchar(20)"));
    Db().Run(QStringLiteral("insert into va values (1, 'one')"));
    for (const char *loadType : {"Update", "Upsert"}) {
        const auto tableStruct =
            FilledStruct(Db(), QStringLiteral("va"), QString::fromLatin1(loadType), QStringLiteral("k"));
        const auto writer = Writer(QStringLiteral("values_array"), *tableStruct);
        // The refusal comes from BeforeWork, before any row is set; the check after the loop shows
        // the table kept its one row.
        EXPECT_TRUE(MessageOf([&] { writer->BeforeWork(); }).contains(QStringLiteral("only inserts rows")));
    }
    EXPECT_EQ(Db().Rows(QStringLiteral("select k, name from va")), Texts({{"1", "one"}}));
}

// Row 3 breaks a check constraint, row 7 is no number for a number column: only those two are
// refused, whatever the strategy, and the eight others are written.
TEST_P(DBWriterOnKind, FailingRowsRejectOnlyThemselvesWithTheSameMessagesInEveryStrategy) {
    QList<QStringList> rows;
    // Rows are (i, 10 times i) for i from 1 to 10; then the amounts at indexes 2 and 6 (rows 3 and
    // 7) become 500, over the check's 100, and abc.
    for (int i = 1; i <= 10; ++i)
        rows.append({QString::number(i), QString::number(i * 10)});
    rows[2][1] = QStringLiteral("500");
    rows[6][1] = QStringLiteral("abc");
    QHash<QString, QList<TRowError>> byMode;
    for (const QString &mode : {QStringLiteral("one_by_one"), QStringLiteral("batch_operate"),
                                QStringLiteral("loader"), QStringLiteral("values_array")}) {
        SCOPED_TRACE(mode.toStdString());
        CreateTable(QStringLiteral("fr"), QStringLiteral("n integer, amount integer check (amount <= 100)"));
        const auto tableStruct = FilledStruct(Db(), QStringLiteral("fr"), QStringLiteral("Append"));
        const auto writer = Writer(mode, *tableStruct);
        const QList<TRowError> errors = LoadRows(*writer, rows);
        EXPECT_EQ(RowNumbers(errors), QList<int>({3, 7}));
        // The eight written rows sum to 55 - 3 - 7 = 45.
        EXPECT_EQ(Db().Rows(QStringLiteral("select count(*), sum(n) from fr")), Texts({{"8", "45"}}));
        byMode.insert(mode, errors);
    }
    const QList<TRowError> &oneByOne = byMode.value(QStringLiteral("one_by_one"));
    ASSERT_EQ(oneByOne.size(), 2);
    // For the constraint row one_by_one reports a text that starts with the insert statement and
    // holds a CR LF.
    EXPECT_TRUE(oneByOne.at(0).Message.startsWith(QStringLiteral("insert into ")));
    EXPECT_TRUE(oneByOne.at(0).Message.contains(QStringLiteral("\r\n")));
    EXPECT_EQ(oneByOne.at(1).Message, QStringLiteral("TOneByOneExecutor.SetValue amount\r\n"
                                                     "'abc' is not a valid integer value"));
    const QList<TRowError> &batch = byMode.value(QStringLiteral("batch_operate"));
    ASSERT_EQ(batch.size(), 2);
    // batch_operate gives the same text for the constraint row; for the bad number each executor's
    // SetValue names its own class and the column.
    EXPECT_EQ(batch.at(0).Message, oneByOne.at(0).Message);
    EXPECT_EQ(batch.at(1).Message, QStringLiteral("TBatchOperateExecutor.SetValue amount\r\n"
                                                  "'abc' is not a valid integer value"));
}

TEST_P(DBWriterOnKind, BatchRowsStayPendingUntilFlushAndAFullBatchGoesAtOnce) {
    CreateTable(QStringLiteral("pe"), QStringLiteral("n integer"));
    const auto tableStruct = FilledStruct(Db(), QStringLiteral("pe"), QStringLiteral("Append"));
    const auto writer = Writer(QStringLiteral("batch_operate"), *tableStruct);
    writer->BeforeWork();
    EXPECT_TRUE(writer->IsBatchMode());
    // The first 1000 rows fill a batch that reaches the table at once, which leaves 3 rows
    // pending.
    for (int i = 1; i <= 1003; ++i) {
        writer->BeginRecord();
        writer->SetValue(0, QString::number(i));
        writer->Write();
    }
    EXPECT_EQ(writer->PendingRowCount(), 3);
    // Only the full batch is in the table; the three pending rows are not there yet.
    EXPECT_EQ(Db().Rows(QStringLiteral("select count(*) from pe")), Texts({{"1000"}}));
    // Flush sends the remainder; 1 + ... + 1003 = 1003 x 1004 / 2 = 503506.
    writer->Flush();
    EXPECT_EQ(writer->PendingRowCount(), 0);
    EXPECT_EQ(Db().Rows(QStringLiteral("select count(*), sum(n) from pe")), Texts({{"1003", "503506"}}));
    writer->AfterWork();
}

TEST_P(DBWriterOnKind, UpdateAndUpsertWithoutAKeyWriteNothingAndSayWhy) {
    struct TCase {
        const char *loadType;
        const char *key;
        const char *says;
    };
    // Empty keys for Update and Upsert, and a key naming no column under the lower-case load type
    // upsert, whose message shows the key check still ran.
    const std::vector<TCase> cases = {
        {"Update", "", "needs an update key"},
        {"Upsert", "", "needs an update key"},
        {"upsert", "nosuch", "\"nosuch\" is not a column"},
    };
    CreateTable(QStringLiteral("nk"), QStringLiteral("k integer, name varchar(20)"));
    Db().Run(QStringLiteral("insert into nk values (1, 'one')"));
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.loadType);
        const auto tableStruct = FilledStruct(Db(), QStringLiteral("nk"), QString::fromLatin1(c.loadType),
                                              QString::fromLatin1(c.key));
        const auto writer = Writer(QStringLiteral("one_by_one"), *tableStruct);
        // BeforeWork checks the key before any row and must name both cause and table.
        const QString message = MessageOf([&] { writer->BeforeWork(); });
        EXPECT_TRUE(message.contains(QString::fromLatin1(c.says))) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("nk"))) << message.toStdString();
        // After a failed BeforeWork the writer refuses values with a message that mentions
        // BeforeWork.
        EXPECT_TRUE(MessageOf([&] { writer->SetValue(0, QStringLiteral("1")); }).contains("BeforeWork"));
    }
    // No case wrote or removed a row.
    EXPECT_EQ(Db().Rows(QStringLiteral("select k, name from nk")), Texts({{"1", "one"}}));
}

TEST_P(DBWriterOnKind, NullsArriveAsNullAndEmptyTextsAsEmptyTexts) {
    // t: text, i: integer, d: date, with the column t's null text "-none-".
    struct TCase {
        QString value;
        const char *text; // what t holds: "<null>" or the text
        const char *integer;
        const char *date;
    };
    // For column t, a null string, null, (null) and the column's null text -none- give NULL; empty
    // text stays empty, and upper-case NULL stays text.
    const std::vector<TCase> cases = {
        {QString(), "<null>", "<null>", "<null>"},
        {QStringLiteral(""), "", "<null>", "<null>"},
        {QStringLiteral("null"), "<null>", "<null>", "<null>"},
        {QStringLiteral("(null)"), "<null>", "<null>", "<null>"},
        {QStringLiteral("-none-"), "<null>", "<null>", "<null>"},
        {QStringLiteral("NULL"), "NULL", "<null>", "<null>"},
    };
    for (const QString &mode : {QStringLiteral("one_by_one"), QStringLiteral("batch_operate"),
                                QStringLiteral("loader"), QStringLiteral("values_array")}) {
        SCOPED_TRACE(mode.toStdString());
        // Recreated for each mode, so each mode's six rows start from an empty table.
        CreateTable(QStringLiteral("nu"), QStringLiteral("n integer, t varchar(20), i integer, d date"));
        const auto tableStruct = FilledStruct(Db(), QStringLiteral("nu"), QStringLiteral("Append"));
        tableStruct->NullTexts().SetValue(QStringLiteral("t"), QStringLiteral("-none-"));
        const auto writer = Writer(mode, *tableStruct);
        QList<QStringList> rows;
        QList<QStringList> expected;
        for (int k = 0; k < int(cases.size()); ++k) {
            const TCase &c = cases.at(std::size_t(k));
            // The integer and date columns take the value only where it stands for no value.
            const bool noValue =
                c.value.isEmpty() || c.value == QLatin1String("null") || c.value == QLatin1String("(null)");
            // Values that are no no-value text, such as -none- or NULL, go to i and d as null
            // strings, so every row expects NULL there; e.g. case 1, empty text, gives NULL in i
            // and d while t keeps "".
            rows.append(
                {QString::number(k), c.value, noValue ? c.value : QString(), noValue ? c.value : QString()});
            expected.append({QString::number(k), QString::fromLatin1(c.text), QString::fromLatin1(c.integer),
                             QString::fromLatin1(c.date)});
        }
        EXPECT_EQ(RowNumbers(LoadRows(*writer, rows)), QList<int>());
        EXPECT_EQ(Db().Rows(QStringLiteral("select n, t, i, d from nu order by n")), expected);
    }
}

TEST_P(DBWriterOnKind, ReplaceInAnyLetterCaseEmptiesTheTable) {
    // Each spelling must empty the table of 7 and 8 before row 1 is written, so the load type is
    // matched in any letter case.
    for (const char *loadType : {"Replace", "REPLACE", "replace"}) {
        SCOPED_TRACE(loadType);
        CreateTable(QStringLiteral("rp"), QStringLiteral("n integer"));
        Db().Run(QStringLiteral("insert into rp values (7);\ninsert into rp values (8)"));
        const auto tableStruct = FilledStruct(Db(), QStringLiteral("rp"), QString::fromLatin1(loadType));
        const auto writer = Writer(QStringLiteral("one_by_one"), *tableStruct);
        LoadRows(*writer, {{QStringLiteral("1")}});
        EXPECT_EQ(Db().Rows(QStringLiteral("select n from rp")), Texts({{"1"}}));
    }
}

// Commits come after rows 1000 and 2000: before AfterWork another session sees those rows, and all
// of them after it.
TEST_P(DBWriterOnKind, OneByOneCommitsEveryThousandRowsAndAtTheEnd) {
    CreateTable(QStringLiteral("cm"), QStringLiteral("n integer, t varchar(10)"));
    const auto tableStruct = FilledStruct(Db(), QStringLiteral("cm"), QStringLiteral("Append"));
    const auto writer = Writer(QStringLiteral("one_by_one"), *tableStruct);
    writer->BeforeWork();
    EXPECT_FALSE(writer->IsBatchMode());
    // Commits after rows 1000 and 2000 leave 500 rows uncommitted until AfterWork.
    for (int i = 1; i <= 2500; ++i) {
        writer->BeginRecord();
        writer->SetValue(0, QString::number(i));
        writer->SetValue(1, QStringLiteral("r"));
        writer->Write();
    }
    EXPECT_EQ(Db().Rows(QStringLiteral("select count(*) from cm")), Texts({{"2000"}}));
    writer->AfterWork();
    // 1 + ... + 2500 = 2500 x 2501 / 2 = 3126250.
    EXPECT_EQ(Db().Rows(QStringLiteral("select count(*), sum(n) from cm")), Texts({{"2500", "3126250"}}));
}

TEST_P(DBWriterOnKind, NumbersInParenthesesAndLargeIntegersKeepTheirValue) {
    struct TCase {
        const char *value;
        const char *expected;
    };
    // Parentheses, surrounding spaces and the thousands comma must be dropped from the number
    // text; the two long values are written only to the bigint column.
    const std::vector<TCase> cases = {
        {"(15)", "15"},
        {" 42 ", "42"},
        {"1,234", "1234"},
        {"12345678901", "12345678901"},
        {"9007199254740993", "9007199254740993"},
    };
    for (const QString &mode : {QStringLiteral("one_by_one"), QStringLiteral("batch_operate"),
                                QStringLiteral("loader"), QStringLiteral("values_array")}) {
        SCOPED_TRACE(mode.toStdString());
        CreateTable(QStringLiteral("nb"), QStringLiteral("n integer, i integer, b bigint"));
        const auto tableStruct = FilledStruct(Db(), QStringLiteral("nb"), QStringLiteral("Append"));
        const auto writer = Writer(mode, *tableStruct);
        QList<QStringList> rows;
        QList<QStringList> expected;
        for (int k = 0; k < int(cases.size()); ++k) {
            const TCase &c = cases.at(std::size_t(k));
            // Expected texts of up to 9 characters also go into i. 12345678901 has 11, so i gets a
            // null string and reads <null>, while b keeps the value.
            const bool fitsInteger = QString::fromLatin1(c.expected).size() <= 9;
            rows.append({QString::number(k), fitsInteger ? QString::fromLatin1(c.value) : QString(),
                         QString::fromLatin1(c.value)});
            expected.append({QString::number(k), fitsInteger ? QString::fromLatin1(c.expected) : "<null>",
                             QString::fromLatin1(c.expected)});
        }
        EXPECT_EQ(RowNumbers(LoadRows(*writer, rows)), QList<int>());
        EXPECT_EQ(Db().Rows(QStringLiteral("select n, i, b from nb order by n")), expected);
    }
}

TEST_P(DBWriterOnKind, SavepointsGuardRowsOnlyWhereTheDriverDoesNotUndoFailedStatements) {
    // On a driver that does not undo a failed statement by itself, a failing row inside the open
    // transaction would make the rows after it fail (PostgreSQL) or be lost: the rows after row 2 are
    // written in both cases.
    CreateTable(QStringLiteral("sp"), QStringLiteral("n integer primary key"));
    const auto tableStruct = FilledStruct(Db(), QStringLiteral("sp"), QStringLiteral("Append"));
    const auto writer = Writer(QStringLiteral("one_by_one"), *tableStruct);
    const QList<TRowError> errors = LoadRows(
        *writer,
        {{QStringLiteral("1")}, {QStringLiteral("1")}, {QStringLiteral("2")}, {QStringLiteral("3")}});
    // Only row 2, the second key 1, is refused; rows 3 and 4 still arrive.
    EXPECT_EQ(RowNumbers(errors), QList<int>({2}));
    EXPECT_EQ(Db().Rows(QStringLiteral("select n from sp order by n")), Texts({{"1"}, {"2"}, {"3"}}));
}

TEST_P(DBWriterOnKind, DateTextsInTheirLayoutsReachDateAndTimestampColumns) {
    struct TCase {
        const char *value;
        const char *layout;
        const char *date;
        const char *timestamp;
    };
    // Each value is paired with its layout; 1900-01-01 is expected to arrive as NULL in both
    // columns.
    const std::vector<TCase> cases = {
        {"31.12.2020", "dd.mm.yyyy", "2020-12-31", "2020-12-31 00:00:00"},
        {"2020-12-31 10:30:05", "yyyy-mm-dd hh24:mi:ss", "2020-12-31", "2020-12-31 10:30:05"},
        {"Dec 31 2020 10:30PM", "mon dd yyyy hh:miAM", "2020-12-31", "2020-12-31 22:30:00"},
        {"20201231103005", "yyyymmddhh24miss", "2020-12-31", "2020-12-31 10:30:05"},
        {"1900-01-01", "yyyy-mm-dd", "<null>", "<null>"},
    };
    const bool postgres = GetParam() == QLatin1String("Postgres");
    // PostgreSQL formats through to_char, the other branch through SQLite's date and strftime, so
    // both give the same text layouts to compare.
    const QString select = postgres
                               ? QStringLiteral("select to_char(d, 'YYYY-MM-DD'), "
                                                "to_char(ts, 'YYYY-MM-DD HH24:MI:SS') from dt")
                               : QStringLiteral("select date(d), strftime('%Y-%m-%d %H:%M:%S', ts) from dt");
    for (const QString &mode : {QStringLiteral("one_by_one"), QStringLiteral("batch_operate"),
                                QStringLiteral("loader"), QStringLiteral("values_array")}) {
        for (const TCase &c : cases) {
            SCOPED_TRACE((mode + u' ' + QString::fromLatin1(c.value)).toStdString());
            CreateTable(QStringLiteral("dt"), QStringLiteral("d date, ts timestamp"));
            const auto tableStruct = FilledStruct(Db(), QStringLiteral("dt"), QStringLiteral("Append"));
            // The structure's date parser turns the layout into the database format, which is then
            // set for both columns by name.
            const QString format = tableStruct->DateParser().ToDBFormat(QString::fromLatin1(c.layout));
            tableStruct->DateFormats().SetValue(QStringLiteral("d"), format);
            tableStruct->DateFormats().SetValue(QStringLiteral("ts"), format);
            const auto writer = Writer(mode, *tableStruct);
            const QString value = QString::fromLatin1(c.value);
            const QList<TRowError> errors = LoadRows(*writer, {{value, value}});
            EXPECT_EQ(RowNumbers(errors), QList<int>())
                << (errors.isEmpty() ? "" : errors.first().Message.toStdString());
            EXPECT_EQ(Db().Rows(select), Texts({{c.date, c.timestamp}}));
        }
    }
}

// A row without a date between rows with dates, in a layout that a database may read through its
// text-to-date function: the statement prepared for the dates takes the missing one as well.
TEST_P(DBWriterOnKind, NoDateBetweenDatesInALayoutOfTheColumn) {
    const bool postgres = GetParam() == QLatin1String("Postgres");
    const QString select = postgres
                               ? QStringLiteral("select n, to_char(d, 'YYYY-MM-DD'), t from nd order by n")
                               : QStringLiteral("select n, date(d), t from nd order by n");
    for (const QString &mode : {QStringLiteral("one_by_one"), QStringLiteral("batch_operate"),
                                QStringLiteral("loader"), QStringLiteral("values_array")}) {
        SCOPED_TRACE(mode.toStdString());
        CreateTable(QStringLiteral("nd"), QStringLiteral("n integer, d date, t text"));
        const auto tableStruct = FilledStruct(Db(), QStringLiteral("nd"), QStringLiteral("Append"));
        tableStruct->DateFormats().SetValue(
            QStringLiteral("d"), tableStruct->DateParser().ToDBFormat(QStringLiteral("dd.mm.yyyy")));
        const auto writer = Writer(mode, *tableStruct);
        const QList<TRowError> errors =
            LoadRows(*writer, {{QStringLiteral("1"), QStringLiteral("31.12.2020"), QStringLiteral("a")},
                               {QStringLiteral("2"), QString(), QString()},
                               {QStringLiteral("3"), QStringLiteral(""), QStringLiteral("")},
                               {QStringLiteral("4"), QStringLiteral("01.02.2021"), QStringLiteral("b")}});
        EXPECT_EQ(RowNumbers(errors), QList<int>())
            << (errors.isEmpty() ? "" : errors.first().Message.toStdString());
        // Row 2, with null strings, gives a NULL date and NULL text. Row 3, with empty texts,
        // gives a NULL date but empty text. The rows around them keep their dates.
        EXPECT_EQ(Db().Rows(select), Texts({{"1", "2020-12-31", "a"},
                                            {"2", "<null>", "<null>"},
                                            {"3", "<null>", ""},
                                            {"4", "2021-02-01", "b"}}));
    }
}

} // namespace tessaline::test
