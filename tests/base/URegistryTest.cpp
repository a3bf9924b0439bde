/*
 * Checks the registry-style store built on QSettings INI files under .config in TestHome. Keys are
 * backslash paths below MakerRegKey, and each child of that key is a store with its own file named
 * after it; ProductRegKey is one such store. Key and value names match without case and may hold
 * slashes, backslashes and percent signs. Reading a missing string value creates it as empty, and
 * keys outside the maker key are ignored. ReadUserEnvironment reads the process environment.
 */
#include "base/URegistry.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>

using namespace tessaline;
using tessaline::test::TestHome;

namespace {

// A key below the maker key that forms a store of its own, apart from the product's.
const QString SqlServerList = QStringLiteral("Software\\Corvane\\SqlServerList");

// Path of the INI file that holds a store, as the tests expect it.
QString StoreFile(const QString &store) {
    return TestHome() + QStringLiteral("/.config/Corvane/") + store + QStringLiteral(".conf");
}

} // namespace

// Reading an absent value writes it as empty, which also creates the store file. A test that
// expects absence must check it before any read.
TEST(Registry, ReadingAMissingValueLeavesAnEmptyValueBehind) {
    EXPECT_FALSE(RegValueExists(ProductRegKey, QStringLiteral("NotShowLaunch")));
    EXPECT_EQ(ReadRegString(ProductRegKey, QStringLiteral("NotShowLaunch")), QString());
    EXPECT_TRUE(RegValueExists(ProductRegKey, QStringLiteral("NotShowLaunch")));
    EXPECT_TRUE(QFile::exists(StoreFile(QStringLiteral("Tessaline"))));

    WriteRegString(ProductRegKey, QStringLiteral("NotShowLaunch"), QStringLiteral("-1"));
    EXPECT_EQ(ReadRegString(ProductRegKey, QStringLiteral("NotShowLaunch")), QStringLiteral("-1"));
    EXPECT_EQ(QSettings(StoreFile(QStringLiteral("Tessaline")), QSettings::IniFormat).value("NotShowLaunch"),
              QStringLiteral("-1"))
        << "the product key is the store Tessaline of the organisation Corvane";
}

// "//" inside a subkey name stays part of one name and is not split into levels. Slashes,
// backslashes and %2F in value names are stored as they are, not treated as separators or escapes.
TEST(Registry, NamesIgnoreCaseAndMayHoldAnyCharacter) {
    const QString entry = SqlServerList + QStringLiteral("\\db1//SQLEXPRESS");
    WriteRegString(entry, QStringLiteral("Server"), QStringLiteral("db1\\SQLEXPRESS"));
    WriteRegString(entry, QStringLiteral("a/b\\c%2F"), QStringLiteral("odd"));
    WriteRegString(SqlServerList + QStringLiteral("\\LastTime"), QStringLiteral("Source"),
                   QStringLiteral("db1"));

    EXPECT_EQ(GetRegSubKeyNames(QStringLiteral("software\\corvane\\sqlserverlist")),
              (QStringList{"LastTime", "db1//SQLEXPRESS"}));
    EXPECT_EQ(GetRegValueNames(entry), (QStringList{"Server", "a/b\\c%2F"}));
    EXPECT_EQ(ReadRegString(SqlServerList.toUpper() + QStringLiteral("\\DB1//sqlexpress"),
                            QStringLiteral("SERVER")),
              QStringLiteral("db1\\SQLEXPRESS"));
    EXPECT_EQ(ReadRegString(entry, QStringLiteral("A/B\\C%2f")), QStringLiteral("odd"));

    // Writing under another spelling updates the existing value and keeps the name as first
    // written.
    WriteRegString(entry, QStringLiteral("SERVER"), QStringLiteral("db2"));
    EXPECT_EQ(GetRegValueNames(entry), (QStringList{"Server", "a/b\\c%2F"})) << "no second value by case";
    EXPECT_EQ(ReadRegString(entry, QStringLiteral("Server")), QStringLiteral("db2"));
}

TEST(Registry, SubkeysValuesIntegersAndDeletion) {
    const QString sessions = ProductRegKey + QStringLiteral("\\TableSessions");
    WriteRegString(sessions, QStringLiteral("0"), QStringLiteral("/data/a.uld"));
    WriteRegString(ProductRegKey + QStringLiteral("\\SqlFileList"), QStringLiteral("0"),
                   QStringLiteral("/data/x.sql"));
    WriteRegInteger(ProductRegKey, QStringLiteral("Count"), 12);
    WriteRegString(SqlServerList + QStringLiteral("\\db1"), QStringLiteral("Port"), QStringLiteral("1433"));

    // The value 1433 written as text still reads as an integer. "/data/a.uld" is not an integer
    // and a missing value is absent, so both give the default.
    EXPECT_EQ(ReadRegInteger(ProductRegKey, QStringLiteral("Count"), 0), 12);
    EXPECT_EQ(ReadRegInteger(SqlServerList + QStringLiteral("\\db1"), QStringLiteral("Port"), 0), 1433);
    EXPECT_EQ(ReadRegInteger(sessions, QStringLiteral("0"), -1), -1) << "not an integer";
    EXPECT_EQ(ReadRegInteger(sessions, QStringLiteral("missing"), 5), 5);
    EXPECT_EQ(GetRegSubKeyNames(ProductRegKey), (QStringList{"SqlFileList", "TableSessions"}));
    EXPECT_EQ(GetRegSubKeyNames(MakerRegKey), (QStringList{"SqlServerList", "Tessaline"}));
    EXPECT_TRUE(RegKeyExists(sessions));
    EXPECT_FALSE(RegKeyExists(ProductRegKey + QStringLiteral("\\AllSessions")));
    EXPECT_FALSE(RegKeyExists(QStringLiteral("Software\\Corvane\\OracleList")));

    // DeleteRegKey matches without case and removes the subkey with its values. Deleting a store's
    // key also removes its file and its name from the maker key, while other stores keep their
    // values.
    DeleteRegValue(sessions, QStringLiteral("0"));
    EXPECT_TRUE(GetRegValueNames(sessions).isEmpty());
    DeleteRegKey(ProductRegKey + QStringLiteral("\\tablesessions"));
    EXPECT_EQ(GetRegSubKeyNames(ProductRegKey), QStringList{"SqlFileList"});
    DeleteRegKey(SqlServerList);
    EXPECT_FALSE(RegKeyExists(SqlServerList));
    EXPECT_FALSE(QFile::exists(StoreFile(QStringLiteral("SqlServerList"))));
    EXPECT_EQ(GetRegSubKeyNames(MakerRegKey), QStringList{"Tessaline"});
    EXPECT_EQ(ReadRegInteger(ProductRegKey, QStringLiteral("Count"), 0), 12) << "other keys untouched";
}

// Writes to keys outside the maker key, and to MakerRegKey itself, are dropped without error.
// Reads give empty text, nothing is reported as existing, deleting does nothing, and no store
// appears.
TEST(Registry, KeysOutsideTheMakerKeyAreSkippedSilently) {
    for (const QString &key :
         {QStringLiteral("Software\\Other\\App"), QStringLiteral("Environment"), MakerRegKey}) {
        WriteRegString(key, QStringLiteral("Name"), QStringLiteral("x"));
        EXPECT_EQ(ReadRegString(key, QStringLiteral("Name")), QString()) << qPrintable(key);
        EXPECT_FALSE(RegValueExists(key, QStringLiteral("Name")));
        EXPECT_NO_THROW(DeleteRegKey(key));
    }
    EXPECT_TRUE(GetRegSubKeyNames(MakerRegKey).isEmpty());
}

// The variable is set with qputenv and must come back unchanged; a missing variable gives an empty
// string.
TEST(Registry, UserEnvironmentIsTheProcessEnvironmentHere) {
    qputenv("TESSALINE_TEST_TNS", "/opt/oracle/network/admin");
    EXPECT_EQ(ReadUserEnvironment(QStringLiteral("TESSALINE_TEST_TNS")),
              QStringLiteral("/opt/oracle/network/admin"));
    EXPECT_EQ(ReadUserEnvironment(QStringLiteral("TESSALINE_TEST_MISSING")), QString());
}
