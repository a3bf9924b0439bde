// Values that must arrive as they stand or not at all: number texts into every numeric column type,
// values of another type than their SQLite column's, GUIDs. The test programs include these tests
// and instantiate them with their source and target kinds; each program runs under one write mode of
// config.ini, and every expectation here holds for each of them.
#pragma once

#include "ConvertItemRunSupport.h"
#include "TestSupport.h"

#include <QFile>

namespace tessaline::test {

class ValuesRun : public TItemRunTest {
protected:
    bool SourceIsPostgres() const { return QLatin1String(GetParam().source) == QLatin1String("Postgres"); }

    //! src_values (id integer, v sourceType) holds the literals as rows 1, 2, ...; they are loaded
    //! into a new dst_values (id integer, v targetType). The run is kept in m_run.
    void RunValues(const QString &sourceType, const QStringList &literals, const QString &targetType) {
        CreateTable(Source(), QStringLiteral("src_values"), QStringLiteral("id integer, v ") + sourceType);
        QStringList rows;
        for (int k = 0; k < literals.size(); ++k)
            rows.append(QString::number(k + 1) + QStringLiteral(", ") + literals.at(k));
        InsertRows(Source(), QStringLiteral("src_values"), rows);
        CreateTable(Target(), QStringLiteral("dst_values"), QStringLiteral("id integer, v ") + targetType);
        m_badFile = FreshBadFile(QStringLiteral("src_values"));
        m_run = std::make_unique<TItemRun>(Source(), QStringLiteral("src_values"), Target(),
                                           QStringLiteral("dst_values"));
        EXPECT_EQ(m_run->Run(), QString());
    }

    //! The target's values by id, read with the expression.
    QList<QStringList> TargetValues(const QString &expression) {
        return Target().Rows(QStringLiteral("select id, ") + expression +
                             QStringLiteral(" from dst_values order by id"));
    }

    //! The bad-rows file that holds the rows (id, value) in order; none at all when there are none.
    static QByteArray BadRows(const QList<QPair<int, QString>> &rows) {
        if (rows.isEmpty())
            return QByteArray();
        QByteArray bytes("\xEF\xBB\xBF");
        for (const auto &[id, value] : rows)
            bytes += "\"" + QByteArray::number(id) + "\",\"" + value.toUtf8() + "\"\r\n";
        return bytes;
    }

    //! The messages of the value errors of the run, in order, each without the strategy's prefix.
    QStringList ValueErrors() const {
        QStringList messages;
        for (const QString &error : m_run->Errors) {
            if (error.startsWith(QLatin1String("Set Value Error")))
                messages.append(error.section(QStringLiteral("\r\n"), -1));
        }
        return messages;
    }

    QString m_badFile;
    std::unique_ptr<TItemRun> m_run;
};

// The value stays out of the table: its row goes to the bad-rows file as a value error.
inline const char *const Refused = "refused";

struct TNumberCase {
    const char *value;
    // What each column type holds afterwards, as PostgreSQL writes it; nullptr where the case is not
    // tried on the type.
    const char *smallint;
    const char *integer;
    const char *bigint;
    const char *numeric;
    const char *real;
    const char *doublePrecision;
    // More digits than a double keeps: SQLite's numeric column keeps the number as a double.
    bool beyondDouble = false;
};

// Number texts (number formats included) into each numeric column type: the good ones exactly, the
// others refused, never rounded, cut or turned into NULL. The first value decides the column's
// number format: plain notation here.
TEST_P(ValuesRun, NumberTextsArriveExactlyOrAreRefusedInEveryNumericColumnType) {
    const TNumberCase cases[] = {
        {"1", "1", "1", "1", "1.000", "1", "1"},
        {"toto", Refused, Refused, Refused, Refused, Refused, Refused},
        {"12.3", Refused, Refused, Refused, "12.300", "12.3", "12.3"},
        {"-0.5", Refused, Refused, Refused, "-0.500", "-0.5", "-0.5"},
        {"12.0", "12", "12", "12", "12.000", "12", "12"},
        {" (15) ", "15", "15", "15", "15.000", "15", "15"},
        {"1,234.50", Refused, Refused, Refused, "1234.500", "1234.5", "1234.5"},
        {"-1.5e1", "-15", "-15", "-15", "-15.000", "-15", "-15"},
        {"40000", Refused, "40000", "40000", "40000.000", "40000", "40000"},
        {"3000000000", Refused, Refused, "3000000000", "3000000000.000", nullptr, "3000000000"},
        {"9223372036854775807", Refused, Refused, "9223372036854775807", "9223372036854775807.000", nullptr,
         nullptr, true},
        {"9223372036854775808", Refused, Refused, Refused, nullptr, nullptr, nullptr},
        {"1e30", Refused, Refused, Refused, nullptr, "1e+30", "1e+30"},
        {"1e400", Refused, Refused, Refused, Refused, Refused, Refused},
        {"12345678901234567890.123", Refused, Refused, Refused, "12345678901234567890.123", nullptr, nullptr,
         true},
        {"12.3abc", Refused, Refused, Refused, Refused, Refused, Refused},
        {"", "<null>", "<null>", "<null>", "<null>", "<null>", "<null>"},
        {"N/A", "<null>", "<null>", "<null>", "<null>", "<null>", "<null>"},
        {"nan", "<null>", "<null>", "<null>", "<null>", "<null>", "<null>"},
    };
    struct TColumnType {
        const char *type;
        const char *TNumberCase::*expected;
        bool integer;
        // How SQLite's value is written as PostgreSQL writes the type's.
        const char *sqliteText;
    };
    const TColumnType types[] = {
        {"smallint", &TNumberCase::smallint, true, "cast(v as text)"},
        {"integer", &TNumberCase::integer, true, "cast(v as text)"},
        {"bigint", &TNumberCase::bigint, true, "cast(v as text)"},
        {"numeric(25,3)", &TNumberCase::numeric, false, "printf('%.3f', v)"},
        {"real", &TNumberCase::real, false, "printf('%.15g', v)"},
        {"double precision", &TNumberCase::doublePrecision, false, "printf('%.15g', v)"},
    };
    for (const TColumnType &type : types) {
        SCOPED_TRACE(type.type);
        // SQLite keeps every integer in 64 bits, whatever the column's declared type.
        const char *TNumberCase::*column =
            type.integer && !TargetIsPostgres() ? &TNumberCase::bigint : type.expected;
        QStringList literals;
        QList<QStringList> expected;
        QList<QPair<int, QString>> refused;
        QStringList messages;
        for (const TNumberCase &c : cases) {
            const char *holds = c.*column;
            if (!holds || (c.beyondDouble && !TargetIsPostgres() && !type.integer))
                continue;
            const QString value = QString::fromLatin1(c.value);
            literals.append(u'\'' + value + u'\'');
            const int id = int(literals.size());
            if (holds == Refused) {
                refused.append({id, value});
                messages.append(u'\'' + value +
                                (type.integer ? QStringLiteral("' is not a valid integer value")
                                              : QStringLiteral("' is not a valid floating point value")));
            } else {
                expected.append({QString::number(id), QString::fromLatin1(holds)});
            }
        }
        RunValues(QStringLiteral("varchar(40)"), literals, QString::fromLatin1(type.type));
        // A value SQLite kept as text shows in quotes, so that it cannot pass for a number.
        const QString read = TargetIsPostgres()
                                 ? QStringLiteral("v::text")
                                 : QStringLiteral("case typeof(v) when 'null' then null when 'text' then "
                                                  "quote(v) else %1 end")
                                       .arg(QLatin1String(type.sqliteText));
        EXPECT_EQ(TargetValues(read), expected) << m_run->Errors.join(u'\n').toStdString();
        EXPECT_EQ(ReadBytes(m_badFile), BadRows(refused));
        EXPECT_EQ(ValueErrors(), messages);
        EXPECT_EQ(m_run->Status().ConvertedRows(), expected.size());
        EXPECT_EQ(m_run->Status().ErrorCount(), refused.size());
        QFile::remove(m_badFile);
    }
}

// A SQLite column's declared type is an affinity only: 'toto' and 12.3 may stand in an integer
// column. A text column takes each as stored; a number column refuses what is no number of its type.
TEST_P(ValuesRun, SqliteValuesOfAnotherTypeThanTheirColumnsArriveAsStoredOrAreRefused) {
    if (SourceIsPostgres())
        GTEST_SKIP() << "a PostgreSQL column holds values of its own type only";
    const QStringList stored = {QStringLiteral("1"), QStringLiteral("'toto'"), QStringLiteral("12.3"),
                                QStringLiteral("3000000000")};
    RunValues(QStringLiteral("intege"), stored, QStringLiteral("varchar(40)"));
    EXPECT_EQ(TargetValues(QStringLiteral("v")),
              QList<QStringList>({{"1", "1"}, {"2", "toto"}, {"3", "12.3"}, {"4", "3000000000"}}));
    EXPECT_EQ(ReadBytes(m_badFile), QByteArray());

    RunValues(QStringLiteral("intege"), stored, QStringLiteral("bigint"));
    EXPECT_EQ(TargetValues(QStringLiteral("v")), QList<QStringList>({{"1", "1"}, {"4", "3000000000"}}));
    EXPECT_EQ(ReadBytes(m_badFile), BadRows({{2, QStringLiteral("toto")}, {3, QStringLiteral("12.3")}}));
    EXPECT_EQ(ValueErrors(), QStringList({QStringLiteral("'toto' is not a valid integer value"),
                                          QStringLiteral("'12.3' is not a valid integer value")}));
    QFile::remove(m_badFile);
}

// A SQLite datetime column holds whatever was stored. Into a column of a real date type the dates
// arrive and a number that is no date is a value error of its row, not a NULL; the rows after it
// still arrive. Into SQLite no row arrives as NULL: each arrives as a value or is refused.
TEST_P(ValuesRun, SqliteDatetimesThatAreNoDateAreRefusedByRow) {
    if (SourceIsPostgres())
        GTEST_SKIP() << "a PostgreSQL column holds values of its own type only";
    const QStringList stored = {QStringLiteral("'2024-01-02 03:04:05'"), QStringLiteral("0"),
                                QStringLiteral("'2024-01-03'")};
    if (!TargetIsPostgres()) {
        RunValues(QStringLiteral("datetime"), stored, QStringLiteral("datetime"));
        EXPECT_EQ(Target().Rows(QStringLiteral("select count(*) from dst_values where v is null")),
                  QList<QStringList>({{"0"}}));
        const QByteArray refused = ReadBytes(m_badFile);
        EXPECT_TRUE(refused == BadRows({{2, QStringLiteral("0")}}) ||
                    (refused.isEmpty() && TargetValues("v").size() == 3))
            << refused.toStdString();
        QFile::remove(m_badFile);
        return;
    }
    RunValues(QStringLiteral("datetime"), stored, QStringLiteral("timestamp"));
    EXPECT_EQ(TargetValues(QStringLiteral("to_char(v, 'YYYY-MM-DD HH24:MI:SS')")),
              QList<QStringList>({{"1", "2024-01-02 03:04:05"}, {"3", "2024-01-03 00:00:00"}}))
        << m_run->Errors.join(u'\n').toStdString();
    EXPECT_EQ(ReadBytes(m_badFile), BadRows({{2, QStringLiteral("0")}}));
    QFile::remove(m_badFile);
}

// GUIDs leave a uuid column in their canonical text, and a uuid column takes them in any of the
// forms sources write them in.
TEST_P(ValuesRun, GuidsArriveInTheirCanonicalText) {
    const QString canonical = QStringLiteral("7b7ffc09-2c3a-4e4b-9d1f-0a1b2c3d4e5f");
    const QStringList forms = {
        QStringLiteral("'{7B7FFC09-2C3A-4E4B-9D1F-0A1B2C3D4E5F}'"),
        QStringLiteral("'7B7FFC09-2C3A-4E4B-9D1F-0A1B2C3D4E5F'"),
        QStringLiteral("'{7b7ffc092c3a4e4b9d1f0a1b2c3d4e5f}'"),
        QStringLiteral("'7b7ffc09-2c3a-4e4b-9d1f-0a1b2c3d4e5f'"),
    };
    const QList<QStringList> expected = {
        {"1", canonical}, {"2", canonical}, {"3", canonical}, {"4", canonical}};
    if (SourceIsPostgres()) {
        RunValues(QStringLiteral("uuid"), forms, QStringLiteral("varchar(40)"));
        EXPECT_EQ(TargetValues(QStringLiteral("v")), expected);
    } else if (TargetIsPostgres()) {
        RunValues(QStringLiteral("varchar(40)"), forms, QStringLiteral("uuid"));
        EXPECT_EQ(TargetValues(QStringLiteral("v::text")), expected);
    } else {
        GTEST_SKIP() << "SQLite has no GUID type";
    }
    EXPECT_EQ(ReadBytes(m_badFile), QByteArray());
}

} // namespace tessaline::test
