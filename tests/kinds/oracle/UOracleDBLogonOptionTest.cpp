/*
 * Checks the Oracle logon options: splitting a server text into protocol, host, port and SID, and
 * reading command-line parameters back from the text GetCmdLineText writes. It also covers loading
 * from an ini section with its validation messages, and applying the options to a TUniConnection
 * and reading them back. The last part covers turning a script folder into an offline target that
 * writes scripts instead of connecting. Command parameters, ini files, temporary folders and
 * captured exception messages come from the test-support helpers of the LogonTest fixture.
 */
#include "kinds/oracle/UOracleDBLogonOption.h"

#include "LogonTestSupport.h"
#include "app/UDBClassInit.h"
#include "base/UMyIniFile.h"
#include "db/UDBObjectFactory.h"
#include "db/UOfflineTarget.h"
#include "db/access/UUniConnection.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace tessaline;
using namespace tessaline::test;

namespace {

// An empty subclass, so TEST_F runs these tests with LogonTest's setup and helpers.
class OracleDBLogonOption : public LogonTest {};

} // namespace

TEST_F(OracleDBLogonOption, ServerStringIsTheAliasOrHostPortAndSid) {
    // A text without colons is an alias reached through the client (OCI). host:port:sid is TCP/IP,
    // a fourth segment is ignored, and a missing SID leaves the database empty.
    const struct {
        QString text;
        QString protocol;
        QString server;
        QString port;
        QString database;
    } cases[] = {
        {"ORCL", "OCI Connect", "", "", "ORCL"},
        {"ora1:1521:ORCL", "TCP/IP Connect", "ora1", "1521", "ORCL"},
        {"ora1:1521:ORCL:extra", "TCP/IP Connect", "ora1", "1521", "ORCL"},
        {"ora1:1521", "TCP/IP Connect", "ora1", "1521", ""},
    };
    TOracleDBLogonOption option;
    for (const auto &c : cases) {
        // Setting a server first shows that every parse overwrites it, so an alias clears an
        // earlier host.
        option.SetServer(QStringLiteral("old"));
        option.ParseServerString(c.text);
        EXPECT_EQ(option.Protocol(), c.protocol) << qPrintable(c.text);
        EXPECT_EQ(option.Server(), c.server);
        EXPECT_EQ(option.Port(), c.port);
        EXPECT_EQ(option.Database(), c.database);
    }
    // GetServerString follows the protocol: TCP/IP gives host:port:sid back, OCI gives only the
    // database.
    option.ParseServerString(QStringLiteral("ora1:1521:ORCL"));
    EXPECT_EQ(option.GetServerString(), QStringLiteral("ora1:1521:ORCL"));
    option.SetProtocol(TOracleDBLogonOption::OciConnect);
    EXPECT_EQ(option.GetServerString(), QStringLiteral("ORCL"));
}

TEST_F(OracleDBLogonOption, CommandLineReadsWhatGetCmdLineTextWrites) {
    TOracleDBLogonOption option;
    // Short keys and oracle_-prefixed keys are both read. A prefixed value is lowercased:
    // oracle_mode=SYSDBA gives "sysdba" and oracle_unicode=TRUE gives "true". A short key keeps
    // its case: unicode=True stays "True" and mode=SysOper stays "SysOper".
    option.LoadFromCmdParams(CmdParams({"username=scott", "oracle_password=tiger", "oracle_database=ORCL",
                                        "oracle_mode=SYSDBA", "unicode=True"}));
    EXPECT_EQ(option.Username(), QStringLiteral("scott"));
    EXPECT_EQ(option.Protocol(), TOracleDBLogonOption::OciConnect) << "an alias goes through the client";
    EXPECT_EQ(option.Database(), QStringLiteral("ORCL"));
    EXPECT_EQ(option.Mode(), QStringLiteral("sysdba"));
    EXPECT_EQ(option.UseUnicode(), QStringLiteral("True")) << "the short key keeps its case";
    // The written text starts with a space and uses only prefixed keys with quoted values, so
    // reading it back yields lowercased values.
    EXPECT_EQ(option.GetCmdLineText(), QStringLiteral(" oracle_username=\"scott\" oracle_password=\"tiger\" "
                                                      "oracle_database=\"ORCL\" oracle_mode=\"sysdba\" "
                                                      "oracle_unicode=\"True\""));

    option.LoadFromCmdParams(
        CmdParams({"oracle_database=ora1:1521:ORCL", "oracle_unicode=TRUE", "mode=SysOper"}));
    EXPECT_EQ(option.Protocol(), TOracleDBLogonOption::TcpIpConnect);
    EXPECT_EQ(option.GetServerString(), QStringLiteral("ora1:1521:ORCL"));
    EXPECT_EQ(option.UseUnicode(), QStringLiteral("true"));
    EXPECT_EQ(option.Mode(), QStringLiteral("SysOper"));
    // Loading an empty parameter set resets UseUnicode to "False" instead of keeping the earlier
    // "true".
    option.LoadFromCmdParams(CmdParams({}));
    EXPECT_EQ(option.UseUnicode(), QStringLiteral("False"));
}

TEST_F(OracleDBLogonOption, IniPortDefaultsTo1521AndValidationNamesTheFirstGap) {
    // The section holds only Database, so the port is left to its default.
    const QString iniFile = NewIniFile();
    TMyIniFile(iniFile).WriteString(QStringLiteral("TargetDB"), QStringLiteral("Database"),
                                    QStringLiteral("ORCL"));
    TOracleDBLogonOption option;
    option.LoadFromIni(iniFile, QStringLiteral("TargetDB"));
    EXPECT_EQ(option.Port(), QStringLiteral("1521"));

    const struct {
        QStringList arguments;
        QString message;
    } cases[] = {
        {{"oracle_password=tiger", "oracle_database=ORCL"}, "Please enter Username."},
        {{"oracle_username=scott", "oracle_database=ORCL"}, "Please enter Password."},
        {{"oracle_username=scott", "oracle_password=tiger", "oracle_database=ora1:1521"},
         "Please choose Database."},
    };
    // Validation checks username, then password, then database, and reports only the first gap;
    // "ora1:1521" has no SID, so its database is empty.
    for (const auto &c : cases) {
        option.LoadFromCmdParams(CmdParams(c.arguments));
        EXPECT_FALSE(option.Validate());
        EXPECT_EQ(option.ErrorMessage(), c.message);
    }
    // Short keys with an alias pass, since an alias needs no server or port.
    option.LoadFromCmdParams(CmdParams({"username=scott", "password=tiger", "database=ORCL"}));
    EXPECT_TRUE(option.Validate()) << "server and port are not needed";
}

TEST_F(OracleDBLogonOption, ConnectionSettings) {
    const struct {
        QString protocol;
        QString database;
        QString useUnicode;
        QString mode;
        QString server;
        QString direct;
        QString charLength;
        QString connectMode;
    } cases[] = {
        {"OCI Connect", "ORCL", "TRUE", "normal", "ORCL", "", "0", "cmNormal"},
        {"TCP/IP Connect", "ORCL", "False", "SYSDBA", "ora1:1521:ORCL", "True", "1", "cmSysDBA"},
        {"OCI Connect", "ora2:1522:XE", "0", "sysoper", "ora2:1522:XE", "True", "1", "cmSysOper"},
        {"", "ORCL", "true", "", "ora1:1521:ORCL", "True", "0", "cmNormal"},
    };
    for (const auto &c : cases) {
        TOracleDBLogonOption option;
        option.SetUsername(QStringLiteral("scott"));
        option.SetPassword(QStringLiteral("tiger"));
        option.SetServer(QStringLiteral("ora1"));
        option.SetPort(QStringLiteral("1521"));
        option.SetProtocol(c.protocol);
        option.SetDatabase(c.database);
        option.SetUseUnicode(c.useUnicode);
        option.SetMode(c.mode);
        TUniConnection connection;
        option.ApplyToConnection(connection);
        SCOPED_TRACE(c.database.toStdString());
        EXPECT_EQ(connection.Username(), QStringLiteral("scott"));
        EXPECT_EQ(connection.Password(), QStringLiteral("tiger"));
        EXPECT_EQ(connection.Server(), c.server);
        EXPECT_EQ(connection.SpecificOption(QStringLiteral("Direct")), c.direct);
        EXPECT_EQ(connection.SpecificOption(QStringLiteral("UseUnicode")), c.useUnicode);
        EXPECT_EQ(connection.SpecificOption(QStringLiteral("CharLength")), c.charLength);
        EXPECT_EQ(connection.SpecificOption(QStringLiteral("ConnectMode")), c.connectMode);

        TOracleDBLogonOption loaded;
        loaded.LoadFromConnection(connection);
        EXPECT_EQ(loaded.GetServerString(), c.server);
        // Reading back gives the mode lowercased, and "normal" when none was set, since the
        // connection then holds cmNormal.
        EXPECT_EQ(loaded.Mode(), c.mode.isEmpty() ? QStringLiteral("normal") : c.mode.toLower());
        EXPECT_EQ(loaded.UseUnicode(), c.useUnicode);
        EXPECT_EQ(loaded.Password(), QStringLiteral("tiger"));
    }
}

TEST_F(OracleDBLogonOption, AScriptFolderMakesTheTargetAFolderOfScripts) {
    // The connection is made through the object factory, so the database classes are registered
    // first.
    InitDBClasses();
    TOracleDBLogonOption option;
    const std::unique_ptr<TUniConnection> oracle =
        TDBObjectFactory::CreateConnection(QStringLiteral("Oracle"));
    TUniConnection &connection = *oracle;
    option.LoadFromCmdParams(CmdParams({"oracle_username=scott", "oracle_database=ORCL"}));
    // The check looks only at the parameters it is given, which here name no folder.
    EXPECT_FALSE(option.AsksForOfflineTarget(CmdParams({"oracle_database=ORCL"})));
    EXPECT_EQ(option.CreateOfflineTarget(connection), nullptr) << "a logon without a folder connects";
    EXPECT_FALSE(option.GetCmdLineText().contains(QLatin1String("script")));

    const QString folder = NewTempFolder(QStringLiteral("scripts"));
    const QStringList arguments{"oracle_script_folder=" + folder, "script_form=SQLLDR",
                                "oracle_script_commit=50"};
    // Once a folder is given, the short key script_form is read just as oracle_script_form would
    // be, and its value SQLLDR selects the loader form.
    EXPECT_TRUE(option.AsksForOfflineTarget(CmdParams(arguments)));
    option.LoadFromCmdParams(CmdParams(arguments));
    const TOracleScriptSettings settings = option.ScriptSettings();
    EXPECT_EQ(settings.Folder, folder);
    EXPECT_EQ(settings.DataForm, TOracleScriptSettings::LoaderForm);
    EXPECT_EQ(settings.CommitRows, 50);
    EXPECT_EQ(settings.TablesFile, QString());
    const std::unique_ptr<TOfflineTarget> target = option.CreateOfflineTarget(connection);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->Describe(), "Oracle scripts in " + folder);
    // Creating the target writes nothing yet, so a failed run leaves the folder untouched.
    EXPECT_TRUE(QDir(folder).isEmpty()) << "nothing is written before the run writes";
    // A batch file for the folder asks for no password and no database.
    EXPECT_TRUE(option.Validate()) << qPrintable(option.ErrorMessage());
    // No password is asked for when writing to a folder.
    EXPECT_FALSE(option.UsesPassword());
    EXPECT_TRUE(
        option.GetCmdLineText().endsWith(" oracle_script_folder=\"" + folder +
                                         "\" oracle_script_form=\"SQLLDR\" oracle_script_commit=\"50\" "
                                         "oracle_script_ddl=\"\""))
        << qPrintable(option.GetCmdLineText());

    // A session file's section keeps the settings under its own keys, and only for a folder.
    const QString iniFile = NewIniFile();
    // Script settings survive a save and load through the ini, stored under keys of their own such
    // as ScriptForm.
    option.SaveToIni(iniFile, QStringLiteral("TargetDB"));
    TOracleDBLogonOption loaded;
    loaded.LoadFromIni(iniFile, QStringLiteral("TargetDB"));
    EXPECT_EQ(loaded.ScriptSettings(), settings);
    EXPECT_EQ(
        TMyIniFile(iniFile).ReadString(QStringLiteral("TargetDB"), QStringLiteral("ScriptForm"), QString()),
        "SQLLDR");

    const struct {
        QStringList arguments;
        QString message;
    } faults[] = {
        {{"oracle_script_folder=/x", "oracle_script_form=csv"},
         "oracle_script_form \"csv\" is neither insert nor sqlldr"},
        {{"oracle_script_folder=/x", "oracle_script_commit=0"},
         "oracle_script_commit \"0\" is no number of rows above 0"},
        {{"oracle_script_folder=/x", "oracle_script_ddl=/no/such/tables.sql"},
         "Cannot read the table file /no/such/tables.sql"},
    };
    for (const auto &c : faults) {
        option.LoadFromCmdParams(CmdParams(c.arguments));
        // Validate rejects a bad form or commit count but passes when the table file is missing.
        // That file is read only when the target is created, where all three faults throw with the
        // message shown.
        EXPECT_EQ(option.Validate(), c.message.startsWith(QLatin1String("Cannot read")))
            << qPrintable(c.message);
        EXPECT_TRUE(MessageOf([&] { option.CreateOfflineTarget(connection); }).startsWith(c.message))
            << qPrintable(MessageOf([&] { option.CreateOfflineTarget(connection); }));
    }
    // LoadFromIni accepts a bad commit count without complaint; the fault surfaces only when
    // ScriptSettings is read, and the message names the ini key.
    TMyIniFile(iniFile).WriteString(QStringLiteral("TargetDB"), QStringLiteral("ScriptCommitRows"),
                                    QStringLiteral("x"));
    loaded.LoadFromIni(iniFile, QStringLiteral("TargetDB"));
    EXPECT_EQ(MessageOf([&] { loaded.ScriptSettings(); }),
              "ScriptCommitRows \"x\" is no number of rows above 0");
}
