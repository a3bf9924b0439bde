#include "db/access/UUniQuery.h"

#include "AccessTestSupport.h"
#include "app/UException.h"
#include "db/access/UUniConnection.h"

#include <functional>
#include <gtest/gtest.h>

using namespace tessaline;
using namespace tessaline::test;

namespace {

#define UniQuery ACCESS_TEST_SUITE(UniQuery)

class UniQuery : public ::testing::Test {
protected:
    void SetUp() override { m_connection = NewTestConnection(); }

    // Drops and creates a table.
    void CreateTable(const QString &name, const QString &columns) {
        m_connection->ExecSQL(QStringLiteral("drop table if exists ") + name);
        m_connection->ExecSQL(QStringLiteral("create table ") + name + QStringLiteral(" (") + columns + u')');
    }

    qint64 Count(const QString &table, const QString &where = QString()) {
        TUniQuery query(m_connection.get());
        query.SetSQL(QStringLiteral("select count(*) from ") + table +
                     (where.isEmpty() ? QString() : u' ' + where));
        query.Open();
        return query.Fields(0).AsLargeInt();
    }

    // Every value of every row as text, NULL as "<null>".
    QStringList ReadAll(const QString &sql, int fetchRows) {
        TUniQuery query(m_connection.get());
        query.SetFetchRows(fetchRows);
        query.SetSQL(sql);
        query.Open();
        QStringList rows;
        for (; !query.Eof(); query.Next()) {
            QStringList values;
            for (int i = 0; i < query.FieldCount(); ++i)
                values.append(query.Fields(i).IsNull() ? QStringLiteral("<null>")
                                                       : query.Fields(i).AsString());
            rows.append(values.join(u'|'));
        }
        return rows;
    }

    std::unique_ptr<TUniConnection> m_connection;
};

QString LongText(qsizetype length) {
    const QString pattern = QStringLiteral("Größe ΩΨ 漢字 😀 abc;'\"\\:x\r\n");
    QString text;
    text.reserve(length + pattern.size());
    while (text.size() < length)
        text += pattern;
    text.truncate(length);
    return text;
}

QByteArray LongBytes(qsizetype length) {
    QByteArray bytes(length, '\0');
    for (qsizetype i = 0; i < length; ++i)
        bytes[i] = char((i * 7 + i / 251) & 0xFF);
    return bytes;
}

TUniTimeStamp Stamp(int year, int month, int day, int hour, int minute, int second, int fraction) {
    TUniTimeStamp stamp;
    stamp.Year = year;
    stamp.Month = month;
    stamp.Day = day;
    stamp.Hour = hour;
    stamp.Minute = minute;
    stamp.Second = second;
    stamp.Fraction = fraction;
    return stamp;
}

struct TRoundTrip {
    const char *name;
    // Column types; empty where the database cannot keep the value unchanged.
    QString sqliteType;
    QString postgresType;
    std::function<void(TUniParamValue &)> bind;
    // The text read back (SQLite, PostgreSQL), and for binary values the bytes.
    QString sqliteText;
    QString postgresText;
    TFieldType sqliteField;
    TFieldType postgresField;
    bool isNull = false;
    QByteArray bytes = QByteArray();
};

std::vector<TRoundTrip> RoundTrips() {
    const QString greek = QStringLiteral("Ωμέγα — 漢字 😀 ä");
    const QString big = LongText(5 * 1024 * 1024);
    const QByteArray blob = LongBytes(5 * 1024 * 1024);
    const QByteArray small("\x00\xFF\x0A\x7F", 4);
    const QString decimal38 = QStringLiteral("-1234567890123456789012345678.1234567890");
    return {
        {"null text", "varchar(20)", "varchar(20)", [](TUniParamValue &p) { p.SetNull(ftWideString); }, "",
         "", ftWideString, ftWideString, true},
        {"empty text", "varchar(20)", "varchar(20)", [](TUniParamValue &p) { p.SetAsWideString(QString()); },
         "", "", ftWideString, ftWideString},
        {"non-Latin text", "varchar(40)", "varchar(40)", [=](TUniParamValue &p) { p.SetAsWideString(greek); },
         greek, greek, ftWideString, ftWideString},
        {"narrow text", "varchar(40)", "varchar(40)",
         [](TUniParamValue &p) { p.SetAsString(QStringLiteral("abc ")); }, "abc ", "abc ", ftWideString,
         ftWideString},
        {"5 MB text", "text", "text", [=](TUniParamValue &p) { p.SetAsMemo(big); }, big, big, ftWideMemo,
         ftWideMemo},
        {"5 MB text as plain text", "text", "text", [=](TUniParamValue &p) { p.SetAsWideString(big); }, big,
         big, ftWideMemo, ftWideMemo},
        {"5 MB binary", "blob", "bytea", [=](TUniParamValue &p) { p.SetAsBlob(blob); },
         QString::fromLatin1(blob), QString::fromLatin1(blob), ftBlob, ftBlob, false, blob},
        {"small binary", "blob", "bytea", [=](TUniParamValue &p) { p.SetAsBytes(small); },
         QString::fromLatin1(small), QString::fromLatin1(small), ftBlob, ftBlob, false, small},
        {"integer max", "integer", "integer", [](TUniParamValue &p) { p.SetAsInteger(2147483647); },
         "2147483647", "2147483647", ftInteger, ftInteger},
        {"integer min", "integer", "integer", [](TUniParamValue &p) { p.SetAsInteger(-2147483647 - 1); },
         "-2147483648", "-2147483648", ftInteger, ftInteger},
        {"bigint", "bigint", "bigint", [](TUniParamValue &p) { p.SetAsLargeInt(9223372036854775807LL); },
         "9223372036854775807", "9223372036854775807", ftLargeint, ftLargeint},
        {"double", "double", "double precision", [](TUniParamValue &p) { p.SetAsFloat(0.1); }, "0.1", "0.1",
         ftFloat, ftFloat},
        {"huge double", "double", "double precision", [](TUniParamValue &p) { p.SetAsFloat(-1.5e300); },
         "-1.5e+300", "-1.5e+300", ftFloat, ftFloat},
        {"negative decimal", "numeric(12,2)", "numeric(12,2)",
         [](TUniParamValue &p) { p.SetAsDecimal("-12.25"); }, "-12.25", "-12.25", ftFMTBcd, ftBCD},
        {"decimal below one", "numeric(12,2)", "numeric(12,2)",
         [](TUniParamValue &p) { p.SetAsDecimal("0.5"); }, "0.5", "0.50", ftFMTBcd, ftBCD},
        {"38-digit decimal", "", "numeric(38,10)", [=](TUniParamValue &p) { p.SetAsDecimal(decimal38); }, "",
         decimal38, ftFMTBcd, ftFMTBcd},
        {"date before 1900", "date", "date", [](TUniParamValue &p) { p.SetAsDate(QDate(1850, 3, 4)); },
         "1850-03-04", "1850-03-04", ftDate, ftDate},
        {"timestamp with fraction", "timestamp", "timestamp",
         [](TUniParamValue &p) { p.SetAsTimeStamp(Stamp(1899, 12, 31, 23, 59, 59, 123456000)); },
         "1899-12-31 23:59:59.123", "1899-12-31 23:59:59.123456", ftTimeStamp, ftTimeStamp},
        {"date-time", "datetime", "timestamp(0)",
         [](TUniParamValue &p) { p.SetAsDateTime(QDateTime(QDate(2024, 2, 29), QTime(1, 2, 3), Qt::UTC)); },
         "2024-02-29 01:02:03", "2024-02-29 01:02:03", ftDateTime, ftDateTime},
        {"time", "time", "time", [](TUniParamValue &p) { p.SetAsTime(QTime(13, 14, 15)); }, "13:14:15",
         "13:14:15", ftTime, ftTime},
        {"boolean", "boolean", "boolean", [](TUniParamValue &p) { p.SetAsBoolean(true); }, "True", "True",
         ftBoolean, ftBoolean},
        {"guid", "", "uuid",
         [](TUniParamValue &p) { p.SetAsString(QStringLiteral("{6F9619FF-8B86-D011-B42D-00C04FC964FF}")); },
         "", "{6F9619FF-8B86-D011-B42D-00C04FC964FF}", ftGuid, ftGuid},
    };
}

TEST_F(UniQuery, EveryFieldTypeRoundTripsUnchanged) {
    const bool postgres = TestingPostgres();
    for (const TRoundTrip &c : RoundTrips()) {
        SCOPED_TRACE(c.name);
        const QString type = postgres ? c.postgresType : c.sqliteType;
        if (type.isEmpty())
            continue;
        CreateTable(QStringLiteral("round_trip"), QStringLiteral("v ") + type);
        TUniQuery insert(m_connection.get());
        insert.SetSQL(QStringLiteral("insert into round_trip (v) values (:v)"));
        c.bind(insert.ParamByName(QStringLiteral("v")));
        insert.Execute();
        EXPECT_EQ(insert.RowsAffected(), 1);

        TUniQuery select(m_connection.get());
        select.SetSQL(QStringLiteral("select v from round_trip"));
        select.Open();
        ASSERT_FALSE(select.Eof());
        const TUniField &field = select.Fields(0);
        EXPECT_EQ(FieldTypeName(field.DataType()), FieldTypeName(postgres ? c.postgresField : c.sqliteField));
        EXPECT_EQ(field.IsNull(), c.isNull);
        const QString expected = postgres ? c.postgresText : c.sqliteText;
        const QString actual = field.AsString();
        EXPECT_EQ(actual.size(), expected.size());
        EXPECT_TRUE(actual == expected) << actual.left(200).toStdString();
        if (!c.bytes.isNull()) {
            EXPECT_TRUE(field.AsBytes() == c.bytes);
        }
        select.Next();
        EXPECT_TRUE(select.Eof());
    }
}

} // namespace
