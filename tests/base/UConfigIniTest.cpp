/*
 * Checks the program-wide config.ini reader: where the file lives, the defaults when it is absent,
 * and how each getter takes its value when the file is present. WriteConfig replaces the whole
 * file before each case. The getters must read the file on every call rather than keep an earlier
 * copy, since KeysAreReadWhenAsked changes the file between calls and expects the new values.
 */
#include "base/UConfigIni.h"

#include "base/UFolders.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace tessaline;

namespace {

// Truncate makes each case see only its own content. ASSERT_TRUE inside a void helper returns only
// from the helper, so a failed open lets the test go on and fail at its expectations.
void WriteConfig(const QByteArray &content) {
    QFile file(GetAppDataFolder(QStringLiteral("Tessaline")) + QStringLiteral("config.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

} // namespace

// Passes only if no config.ini exists when it starts, because every expected value here is a
// default.
TEST(ConfigIni, MissingFileGivesDefaults) {
    EXPECT_EQ(GetConfigIniFileName(),
              GetAppDataFolder(QStringLiteral("Tessaline")) + QStringLiteral("config.ini"));
    EXPECT_EQ(GetReadBufferSetting(), 50);
    EXPECT_EQ(GetDefaultFieldType(), QString());
    EXPECT_EQ(ReadConfigString(QStringLiteral("DBWrite"), QStringLiteral("WriteMode"),
                               QStringLiteral("one_by_one")),
              QStringLiteral("one_by_one"));
    EXPECT_FALSE(QFile::exists(GetConfigIniFileName())) << "the program never writes it";
}

// ReadBuffer from [DBRead] is used unless it yields 50, whether by being set to 50, missing or not
// a number. In that case [Unload] is read. Example: DBRead=50 with Unload=200 gives 200, "many"
// falls back to 300, and DBRead=100 wins over Unload=200. The last case shows that section and key
// names match without case.
TEST(ConfigIni, ReadBufferFallsBackToTheOlderSectionOnlyWhenTheNewOneYields50) {
    const struct {
        const char *content;
        int expected;
    } cases[] = {
        {"[DBRead]\nReadBuffer=50\n[Unload]\nReadBuffer=200\n", 200},
        {"[Unload]\nReadBuffer=200\n", 200},
        {"[DBRead]\nReadBuffer=100\n[Unload]\nReadBuffer=200\n", 100},
        {"[DBRead]\nReadBuffer=0\n", 0}, // the reader's factory replaces what is out of range
        {"[DBRead]\nReadBuffer=many\n[Unload]\nReadBuffer=300\n", 300},
        {"[dbread]\nreadbuffer=70\n", 70},
    };
    for (const auto &c : cases) {
        WriteConfig(c.content);
        EXPECT_EQ(GetReadBufferSetting(), c.expected) << c.content;
    }
}

TEST(ConfigIni, KeysAreReadWhenAsked) {
    WriteConfig("[DBImport]\nDefaultFieldType = NVARCHAR2(2000) \n[App]\nSourceKind=SQLite\n");
    EXPECT_EQ(GetDefaultFieldType(), QStringLiteral("NVARCHAR2(2000)"));
    EXPECT_EQ(ReadConfigString(QStringLiteral("App"), QStringLiteral("SourceKind"), QString()),
              QStringLiteral("SQLite"));
    WriteConfig("[App]\nSourceKind=PostgreSQL\n[DBWrite]\nBatchRows=500\n");
    EXPECT_EQ(ReadConfigString(QStringLiteral("App"), QStringLiteral("SourceKind"), QString()),
              QStringLiteral("PostgreSQL"));
    EXPECT_EQ(ReadConfigInteger(QStringLiteral("DBWrite"), QStringLiteral("BatchRows"), 1000), 500);
    // The second file has no [DBImport] section, so the earlier value must not linger and the
    // result is empty.
    EXPECT_EQ(GetDefaultFieldType(), QString());
}
