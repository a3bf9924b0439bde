// The reader's value texts from a real PostgreSQL server.

#include "ReaderTestSupport.h"
#include "app/UDBClassInit.h"
#include "base/UAppGlobals.h"
#include "fixtures/UPostgresTestServer.h"

#include <gtest/gtest.h>

using namespace tessaline;
using namespace tessaline::test;

// Needs a live server, and the test fails outright when none is available. The global date-text
// flag is saved, set for the read and restored before any assertion can return early. The session
// time zone is UTC. Rows are ordered by k, so rows[0] is the filled row and rows[1] the one of
// NULLs with an empty varchar.
TEST(UniDBReaderOnPostgres, EveryKindOfValueReadsAsItsTextAndNullStaysApartFromEmptyText) {
    const TPostgresTestServer server;
    ASSERT_TRUE(server.Available());
    InitDBClasses();
    const bool saved = AppGlobals().UseStandardDateTimeText;
    AppGlobals().UseStandardDateTimeText = true;
    TReaderSide side;
    side.connection = std::make_unique<TUniConnection>();
    side.connection->SetProviderName(QStringLiteral("PostgreSQL"));
    side.connection->SetServer(server.Host());
    side.connection->SetPort(server.Port());
    side.connection->SetDatabase(server.Database());
    side.connection->SetUsername(server.User());
    side.connection->SetPassword(server.Password());
    side.connection->Connect();
    side.reader = std::make_unique<TUniDBReader>();
    side.reader->SetConnection(side.connection.get());
    side.Run(QStringLiteral(
        "set timezone = 'UTC';\n"
        "drop table if exists reader_kinds;\n"
        "create table reader_kinds (k integer, i bigint, n numeric(10,2), t varchar(10), b bytea, "
        "d date, s timestamp, z timestamptz, f boolean);\n"
        "insert into reader_kinds values (1, 9000000000, 12.25, 'abc', '\\x0aff', '2020-01-31', "
        "'2020-01-31 10:11:12.5', '2020-01-31 10:11:12+02', true);\n"
        "insert into reader_kinds values (2, null, null, '', null, null, null, null, null);"));
    side.reader->SetQuery(QStringLiteral("select * from reader_kinds order by k;"));
    const QList<QStringList> rows = side.ReadAll();
    // Restored here, before the first ASSERT, so an early return from a failing ASSERT cannot
    // leave the global flag changed.
    AppGlobals().UseStandardDateTimeText = saved;
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(side.reader->GetRecordCount(), 2);
    EXPECT_EQ(rows[0].mid(0, 4), QStringList({"1", "9000000000", "12.25", "abc"}));
    EXPECT_EQ(rows[0][5], QStringLiteral("2020-01-31"));
    // Only the start of the timestamp text is fixed, since more fraction digits may follow the .5.
    EXPECT_TRUE(rows[0][6].startsWith(QStringLiteral("2020-01-31 10:11:12.5"))) << rows[0][6].toStdString();
    EXPECT_FALSE(rows[0][7].isEmpty());
    EXPECT_FALSE(rows[1][3].isNull());
    EXPECT_TRUE(rows[1][3].isEmpty());
    for (int i : {1, 2, 4, 5, 6, 7, 8})
        EXPECT_TRUE(rows[1][i].isNull()) << "column " << i << " is NULL";
    // bytea arrives as a binary large object: its text is its bytes, one character each.
    EXPECT_EQ(rows[0][4].size(), 2);
}
