/*
 * Tests the registry side of logon options: the entry keys under each kind's list key, saving and
 * loading entries, the last server kept for each role, and the message Validate leaves. The tests
 * run on the LogonTest fixture.
 */
#include "db/ULogonOption.h"

#include "LogonTestSupport.h"
#include "base/URegistry.h"
#include "kinds/mssql/UMsSqlDBLogonOption.h"
#include "kinds/sqlite/USqliteDBLogonOption.h"

#include <gtest/gtest.h>

using namespace tessaline;
using namespace tessaline::test;

namespace {

// The MS SQL kind's list key: saved logons are its subkeys, and it also holds plain values such as
// LastSourceServer.
const QString SqlServerList = QStringLiteral("Software\\Corvane\\SqlServerList");

class LogonOption : public LogonTest {};

} // namespace

TEST_F(LogonOption, ABackslashInAnEntryNameIsStoredAsTwoSlashesAndListedBack) {
    TMsSqlDBLogonOption option;
    // A backslash would start a new registry subkey, so GetEntryKey writes it as "//":
    // sa@db1\SQLEXPRESS becomes sa@db1//SQLEXPRESS.
    EXPECT_EQ(option.GetEntryKey(QStringLiteral("sa@db1\\SQLEXPRESS:1433:sales")),
              SqlServerList + QStringLiteral("\\sa@db1//SQLEXPRESS:1433:sales"));
    option.SetServer(QStringLiteral("db1\\SQLEXPRESS"));
    option.SaveToRegistry(QStringLiteral("sa@db1\\SQLEXPRESS:1433:sales"));
    option.SaveToRegistry(QStringLiteral("db2"));
    EXPECT_TRUE(RegKeyExists(SqlServerList + QStringLiteral("\\sa@db1//SQLEXPRESS:1433:sales")));
    // Older entries and the bookkeeping key of the form.
    WriteRegString(SqlServerList + QStringLiteral("\\old_$slash$_name"), QStringLiteral("Server"),
                   QStringLiteral("x"));
    // GetSavedNames must skip the LastTime subkey, and it reads the _$slash$_ of the older entry
    // back as a backslash, giving old\name.
    WriteRegString(SqlServerList + QStringLiteral("\\LastTime"), QStringLiteral("Source"),
                   QStringLiteral("x"));

    QStringList names = option.GetSavedNames();
    // Names are sorted first so that the check does not depend on the order the registry lists
    // keys in.
    names.sort();
    EXPECT_EQ(names, (QStringList{"db2", "old\\name", "sa@db1\\SQLEXPRESS:1433:sales"}));

    TMsSqlDBLogonOption loaded;
    loaded.LoadFromRegistry(QStringLiteral("sa@db1\\SQLEXPRESS:1433:sales"));
    EXPECT_EQ(loaded.Server(), QStringLiteral("db1\\SQLEXPRESS"));
    // A SQLite option reads a list key of its own, so it sees none of the MS SQL entries.
    EXPECT_TRUE(TSqliteDBLogonOption().GetSavedNames().isEmpty()) << "each kind has its own list";

    // A SQLite logon is saved under its file's path.
    TSqliteDBLogonOption sqlite;
    sqlite.SetDatabase(QStringLiteral("/data/my shop.db"));
    // The entry name is the file path, and it comes back unchanged, blank and forward slashes
    // included.
    sqlite.SaveToRegistry(sqlite.Database());
    EXPECT_EQ(sqlite.GetSavedNames(), QStringList{"/data/my shop.db"});
    TSqliteDBLogonOption sqliteLoaded;
    sqliteLoaded.LoadFromRegistry(QStringLiteral("/data/my shop.db"));
    EXPECT_EQ(sqliteLoaded.Database(), QStringLiteral("/data/my shop.db"));
}

TEST_F(LogonOption, LastServerIsKeptPerRole) {
    TMsSqlDBLogonOption option;
    option.SetLastServer(QStringLiteral("sa@db1"), QStringLiteral("Source"));
    // An empty role is kept apart from Source.
    option.SetLastServer(QStringLiteral("sa@db2"), QString());
    EXPECT_EQ(ReadRegString(SqlServerList, QStringLiteral("LastSourceServer")), QStringLiteral("sa@db1"));
    EXPECT_EQ(option.GetLastServer(QStringLiteral("Source")), QStringLiteral("sa@db1"));
    EXPECT_EQ(option.GetLastServer(QString()), QStringLiteral("sa@db2"));
    EXPECT_EQ(option.GetLastServer(QStringLiteral("Dest")), QString());
    // GetLastServer for a role never set returns an empty text and creates no value.
    EXPECT_FALSE(RegValueExists(SqlServerList, QStringLiteral("LastDestServer"))) << "reading writes nothing";
    // GetSavedNames lists subkeys only, so the LastServer values do not count.
    EXPECT_TRUE(option.GetSavedNames().isEmpty()) << "values of the list key are no saved logons";
}

TEST_F(LogonOption, LoadingAnEntryThatIsNotThereChangesNothingAndLeavesNoEntry) {
    TMsSqlDBLogonOption option;
    option.SetServer(QStringLiteral("db1"));
    option.SetPassword(QStringLiteral("secret"));
    // Loading an entry that is missing changes no field, not even the password, and creates no
    // key.
    option.LoadFromRegistry(QStringLiteral("nobody@nowhere"));
    EXPECT_EQ(option.Server(), QStringLiteral("db1"));
    EXPECT_EQ(option.Password(), QStringLiteral("secret"));
    EXPECT_TRUE(option.GetSavedNames().isEmpty());
}

TEST_F(LogonOption, ValidateKeepsTheMessageOfTheLastFailure) {
    TSqliteDBLogonOption option;
    EXPECT_FALSE(option.Validate());
    // ErrorMessage holds the text of the last failed Validate.
    EXPECT_EQ(option.ErrorMessage(), QStringLiteral("Please choose Database."));
    option.SetDatabase(QStringLiteral("/data/a.db"));
    EXPECT_TRUE(option.Validate());
}
