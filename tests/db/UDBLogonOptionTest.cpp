/*
 * Tests saving and loading database logon options for each kind through the registry and ini
 * files. It checks which keys are written and in what order, that a round trip keeps the
 * command-line settings, how passwords are stored, and when the use-Unicode and SSH values are
 * kept. The LogonTest fixture supplies the registry and ini helpers. Each kind is described by a
 * TKindCase with a factory, command-line values and the keys it writes. The static helper that
 * builds connection names is tested without the fixture.
 */
#include "db/UDBLogonOption.h"

#include "LogonTestSupport.h"
#include "base/UMyIniFile.h"
#include "base/URegistry.h"
#include "db/UPasswordCipher.h"
#include "kinds/mssql/UMsSqlDBLogonOption.h"
#include "kinds/oracle/UOracleDBLogonOption.h"
#include "kinds/postgres/UPostgresDBLogonOption.h"
#include "kinds/sqlite/USqliteDBLogonOption.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace tessaline;
using namespace tessaline::test;

namespace {

// Every kind with a full set of command-line values, the list key of its saved logons and the keys
// of its ini section in the order they are written.
struct TKindCase {
    QString dbType;
    // A factory rather than an instance, because each round trip loads into fresh options.
    std::function<std::unique_ptr<TDBLogonOption>()> create;
    QStringList arguments;
    QString listKey;
    QStringList kindKeys;
};

// The ini section holds these keys in this order before the kind's own keys. The registry list has
// no DBType and spells the flag Save Password.
const QStringList BaseIniKeys = {"SavePassword", "PasswordEncrypted", "Password", "UseUnicode", "UseSSH",
                                 "DBType"};
const QStringList BaseRegistryValues = {"Save Password", "PasswordEncrypted", "Password", "UseUnicode",
                                        "UseSSH"};

template <class T> std::unique_ptr<TDBLogonOption> Create() {
    return std::make_unique<T>();
}

// A function-local static, built on first call and shared by every test after that.
const std::vector<TKindCase> &Kinds() {
    static const std::vector<TKindCase> kinds = {
        {"SQL Server",
         Create<TMsSqlDBLogonOption>,
         {"mssql_username=sa", "mssql_password=pa55 word", "mssql_server=db1\\SQLEXPRESS", "mssql_port=1434",
          "mssql_database=sales", "mssql_auth=SQL Server Authentication"},
         "Software\\Corvane\\SqlServerList",
         {"Server", "Port", "Authentication", "Username", "Database"}},
        {"Oracle",
         Create<TOracleDBLogonOption>,
         {"oracle_username=scott", "oracle_password=tiger", "oracle_database=ora1:1521:ORCL",
          "oracle_mode=SYSDBA", "oracle_unicode=True"},
         "Software\\Corvane\\OracleList",
         {"Username", "Protocol", "Server", "Port", "Database", "Mode"}},
        {"PostgreSQL",
         Create<TPostgresDBLogonOption>,
         {"pg_username=app", "pg_password=s3cret", "pg_server=127.0.0.1", "pg_port=5433", "pg_database=shop"},
         "Software\\Corvane\\PostgresList",
         {"Username", "Server", "Port", "Database"}},
        {"SQLite",
         Create<TSqliteDBLogonOption>,
         {"sqlite_database=/data/my shop.db"},
         "Software\\Corvane\\SQLiteList",
         {"Database"}},
    };
    return kinds;
}

// Sorting both sides, ignoring case, checks only the set of registry value names. The ini keys are
// compared unsorted because their order is part of what is tested.
QStringList Sorted(QStringList list) {
    list.sort(Qt::CaseInsensitive);
    return list;
}

class DBLogonOption : public LogonTest {};

} // namespace

// For each kind: load the command-line values, save to the registry under entry, and check the
// value names. Then load into fresh options and compare the command-line text, and repeat the same
// through an ini section. A password saved to the registry comes back with PasswordEncrypted set.
TEST_F(DBLogonOption, EveryKindReadsBackEqualFromRegistryAndIni) {
    for (const TKindCase &kind : Kinds()) {
        SCOPED_TRACE(kind.dbType.toStdString());
        const std::unique_ptr<TDBLogonOption> option = kind.create();
        option->LoadFromCmdParams(CmdParams(kind.arguments));
        option->SetSavePassword(true);
        option->SetUseUnicode(QStringLiteral("True"));
        EXPECT_EQ(option->GetDBType(), kind.dbType);
        EXPECT_EQ(option->GetKindName(), kind.dbType);
        EXPECT_EQ(option->GetRegistryKey(), kind.listKey);
        EXPECT_TRUE(option->Validate()) << option->ErrorMessage().toStdString();

        option->SaveToRegistry(QStringLiteral("entry"));
        const QString entry = kind.listKey + QStringLiteral("\\entry");
        EXPECT_EQ(Sorted(GetRegValueNames(entry)), Sorted(BaseRegistryValues + kind.kindKeys));
        const std::unique_ptr<TDBLogonOption> fromRegistry = kind.create();
        fromRegistry->LoadFromRegistry(QStringLiteral("entry"));
        EXPECT_EQ(fromRegistry->GetCmdLineText(), option->GetCmdLineText());
        EXPECT_TRUE(fromRegistry->SavePassword());
        EXPECT_TRUE(fromRegistry->PasswordEncrypted());
        EXPECT_EQ(fromRegistry->UseUnicode(), QStringLiteral("True"));

        const QString iniFile = NewIniFile();
        option->SaveToIni(iniFile, QStringLiteral("SourceDB"));
        const TMyIniFile ini(iniFile);
        EXPECT_EQ(ini.ReadSection(QStringLiteral("SourceDB")), BaseIniKeys + kind.kindKeys);
        EXPECT_EQ(ini.ReadString(QStringLiteral("SourceDB"), QStringLiteral("DBType"), QString()),
                  kind.dbType);
        const std::unique_ptr<TDBLogonOption> fromIni = kind.create();
        fromIni->LoadFromIni(iniFile, QStringLiteral("SourceDB"));
        EXPECT_EQ(fromIni->GetCmdLineText(), option->GetCmdLineText());
        EXPECT_EQ(fromIni->UseUnicode(), QStringLiteral("True"));
    }
}

// With SavePassword on, the registry holds the encrypted password and the flag 1; saving again
// with it off clears the registry password. The ini file keeps the encrypted password whatever
// SavePassword says, and the plain text never appears in its bytes. So loading from the ini
// restores s3cret, while loading from the registry gives empty text.
TEST_F(DBLogonOption, FilesHoldOnlyTheStoredFormAndTheRegistryOnlyWhenAsked) {
    TPostgresDBLogonOption option;
    option.LoadFromCmdParams(CmdParams({"pg_server=db", "pg_database=shop", "pg_password=s3cret"}));
    const QString entry = option.GetEntryKey(QStringLiteral("db"));
    const QString iniFile = NewIniFile();

    option.SetSavePassword(true);
    option.SaveToRegistry(QStringLiteral("db"));
    EXPECT_EQ(ReadRegString(entry, QStringLiteral("Password")), EncryptPassword(QStringLiteral("s3cret")));
    EXPECT_EQ(ReadRegString(entry, QStringLiteral("PasswordEncrypted")), QStringLiteral("1"));

    option.SetSavePassword(false);
    option.SaveToRegistry(QStringLiteral("db"));
    option.SaveToIni(iniFile, QStringLiteral("TargetDB"));
    EXPECT_EQ(ReadRegString(entry, QStringLiteral("Password")), QString());
    EXPECT_EQ(ReadRegString(entry, QStringLiteral("Save Password")), QStringLiteral("0"));
    const TMyIniFile ini(iniFile);
    EXPECT_EQ(ini.ReadString(QStringLiteral("TargetDB"), QStringLiteral("Password"), QString()),
              EncryptPassword(QStringLiteral("s3cret")))
        << "a batch run logs on from the file";
    EXPECT_EQ(ini.ReadString(QStringLiteral("TargetDB"), QStringLiteral("SavePassword"), QString()),
              QStringLiteral("0"));
    EXPECT_FALSE(ReadBytes(iniFile).contains("s3cret"));

    TPostgresDBLogonOption fromRegistry;
    fromRegistry.LoadFromRegistry(QStringLiteral("db"));
    EXPECT_EQ(fromRegistry.Password(), QString());
    TPostgresDBLogonOption fromIni;
    fromIni.LoadFromIni(iniFile, QStringLiteral("TargetDB"));
    EXPECT_EQ(fromIni.Password(), QStringLiteral("s3cret"));
}

// A password with no PasswordEncrypted flag is taken as plain text. The flag set on a value that
// is not in stored form makes loading throw. A missing port falls back to 5432 for PostgreSQL.
TEST_F(DBLogonOption, APasswordWrittenByHandIsReadAsItStandsUnlessFlaggedAsStoredForm) {
    const QString iniFile = NewIniFile();
    TMyIniFile ini(iniFile);
    ini.WriteString(QStringLiteral("plain"), QStringLiteral("Password"), QStringLiteral("s3cret"));
    ini.WriteString(QStringLiteral("bad"), QStringLiteral("PasswordEncrypted"), QStringLiteral("1"));
    ini.WriteString(QStringLiteral("bad"), QStringLiteral("Password"), QStringLiteral("s3cret"));

    TPostgresDBLogonOption option;
    option.LoadFromIni(iniFile, QStringLiteral("plain"));
    EXPECT_EQ(option.Password(), QStringLiteral("s3cret"));
    EXPECT_FALSE(option.PasswordEncrypted());
    EXPECT_EQ(option.Port(), QStringLiteral("5432"));
    EXPECT_EQ(MessageOf([&] { option.LoadFromIni(iniFile, QStringLiteral("bad")); }),
              QStringLiteral("Error: not a Hex String"));
}

// UseUnicode is kept as text. A value that is not a Boolean is saved to the registry as 0 and read
// back from the ini as False. SSH values are written only while UseSSH is on.
TEST_F(DBLogonOption, UseUnicodeIsTextAndTheSSHValuesAreKeptOnlyForATunnel) {
    TSqliteDBLogonOption option;
    option.SetDatabase(QStringLiteral("/data/a.db"));
    option.SetUseUnicode(QStringLiteral("yes")); // no Boolean: stored as false
    option.SSHOption().SetSSHHost(QStringLiteral("gate"));
    option.SaveToRegistry(QStringLiteral("a"));
    const QString entry = option.GetEntryKey(QStringLiteral("a"));
    EXPECT_FALSE(RegValueExists(entry, QStringLiteral("SSHHost")));
    EXPECT_EQ(ReadRegString(entry, QStringLiteral("UseUnicode")), QStringLiteral("0"));

    option.SetUseSSH(true);
    option.SaveToRegistry(QStringLiteral("a"));
    const QString iniFile = NewIniFile();
    option.SaveToIni(iniFile, QStringLiteral("SourceDB"));
    EXPECT_EQ(ReadRegString(entry, QStringLiteral("SSHHost")), QStringLiteral("gate"));
    EXPECT_TRUE(TMyIniFile(iniFile).ValueExists(QStringLiteral("SourceDB"), QStringLiteral("SSHHost")));

    TSqliteDBLogonOption loaded;
    loaded.LoadFromIni(iniFile, QStringLiteral("SourceDB"));
    EXPECT_TRUE(loaded.UseSSH());
    EXPECT_EQ(loaded.SSHOption().SSHHost(), QStringLiteral("gate"));
    EXPECT_EQ(loaded.UseUnicode(), QStringLiteral("False"));

    // Removing the value shows that a registry load without it gives 0 rather than keeping the
    // previous False.
    DeleteRegValue(entry, QStringLiteral("UseUnicode"));
    loaded.LoadFromRegistry(QStringLiteral("a"));
    EXPECT_EQ(loaded.UseUnicode(), QStringLiteral("0")) << "the value is missing";
    // The log text shows UseSSH as -1 for true and 0 for false, and UseUnicode as the text it
    // holds.
    EXPECT_EQ(loaded.GetLogText(), QStringLiteral("DBType: SQLite, UseSSH: -1, UseUnicode: 0"));
    loaded.SetUseSSH(false);
    loaded.SetUseUnicode(QStringLiteral("True"));
    EXPECT_EQ(loaded.GetLogText(), QStringLiteral("DBType: SQLite, UseSSH: 0, UseUnicode: True"));
}

// Each part appears only when present: the user followed by @, then the server, the port unless it
// is 0, and the database, joined with colons. With only a user and a port this gives U@5432.
TEST(DBLogonOptionConnectionName, PartsAppearOnlyWhenPresent) {
    const struct {
        QString username;
        QString server;
        int port;
        QString database;
        QString expected;
    } cases[] = {
        {"U", "S", 1433, "D", "U@S:1433:D"},
        {"U", "S", 0, "", "U@S"},
        {"", "S", 0, "D", "S:D"},
        {"U", "", 5432, "", "U@5432"},
        {"", "", 0, "/data/a.db", "/data/a.db"},
        {"", "", 0, "", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TDBLogonOption::ConnectionName(c.username, c.server, c.port, c.database), c.expected);
}
