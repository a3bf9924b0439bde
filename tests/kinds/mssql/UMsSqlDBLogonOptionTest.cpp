/*
 * Checks how the SQL Server logon option is read from command-line keys, the registry, an ini file
 * and a connection, and how it is written back to each of them. ServerLogon builds a filled option
 * with SQL Server authentication and password saving on, which the later tests start from and
 * change. The registry and ini round trips, the validation messages and the settings passed to a
 * connection are compared field by field. Each round trip loads into another option object, so the
 * result reflects only what was stored.
 */
#include "kinds/mssql/UMsSqlDBLogonOption.h"

#include "LogonTestSupport.h"
#include "base/UMyIniFile.h"
#include "base/URegistry.h"
#include "db/access/UUniConnection.h"

#include <gtest/gtest.h>

using namespace tessaline;
using namespace tessaline::test;

namespace {

// The shared logon fixture is used unchanged; this class only gives the suite its name.
class MsSqlDBLogonOption : public LogonTest {};

// Every field is set except the port, so a test can change one field and compare the rest with
// known values.
TMsSqlDBLogonOption ServerLogon() {
    TMsSqlDBLogonOption option;
    option.LoadFromCmdParams(CmdParams({"mssql_username=sa", "mssql_password=secret", "mssql_server=db1",
                                        "mssql_database=sales", "mssql_auth=SQL Server Authentication"}));
    option.SetSavePassword(true);
    return option;
}

} // namespace

TEST_F(MsSqlDBLogonOption, CommandLineKeysWithShortFormsAndTheTextBack) {
    TMsSqlDBLogonOption option;
    // The long keys are matched regardless of case and their values are trimmed, so " sa " gives
    // "sa". The short keys password, server and database are accepted too, and the empty
    // mssql_server gives way to server=db1.
    option.LoadFromCmdParams(
        CmdParams({"MSSQL_USERNAME= sa ", "password=pw", "mssql_server=", "server=db1", "mssql_port=1434",
                   "database=sales", "mssql_auth=SQL Server Authentication"}));
    EXPECT_EQ(option.Username(), QStringLiteral("sa"));
    EXPECT_EQ(option.Password(), QStringLiteral("pw"));
    EXPECT_EQ(option.Server(), QStringLiteral("db1")) << "an empty long key gives way to the short one";
    EXPECT_EQ(option.Port(), QStringLiteral("1434"));
    EXPECT_EQ(option.Database(), QStringLiteral("sales"));
    // The value of the long auth key comes back lowercased, yet IsServerAuthentication still
    // accepts it.
    EXPECT_EQ(option.Authentication(), QStringLiteral("sql server authentication"));
    EXPECT_TRUE(TMsSqlDBLogonOption::IsServerAuthentication(option.Authentication()))
        << "what GetCmdLineText writes must log on again";

    // A second load resets every field rather than merging into the first: only auth is given, so
    // the server becomes empty.
    option.LoadFromCmdParams(CmdParams({"auth=Windows Authentication"}));
    EXPECT_EQ(option.Authentication(), QStringLiteral("Windows Authentication"))
        << "the short key keeps its case";
    EXPECT_EQ(option.Server(), QString()) << "every key is read again";

    // The port is written even when empty, as mssql_port="", every value is quoted, each pair is
    // preceded by a blank, and the authentication comes out in the lowercase read from the long
    // key.
    EXPECT_EQ(
        ServerLogon().GetCmdLineText(),
        QStringLiteral(" mssql_username=\"sa\" mssql_password=\"secret\" mssql_server=\"db1\" "
                       "mssql_port=\"\" mssql_database=\"sales\" mssql_auth=\"sql server authentication\""));
}

TEST_F(MsSqlDBLogonOption, ServerAuthenticationIsTheDisplayTextOrServerInAnyCase) {
    // Only the full display text or the word server counts, in any letter case; "SQL Server" alone
    // and an empty text do not.
    for (const char *text : {"SQL Server Authentication", "sql server authentication", "server", "Server"})
        EXPECT_TRUE(TMsSqlDBLogonOption::IsServerAuthentication(QString::fromLatin1(text))) << text;
    for (const char *text : {"Windows Authentication", "windows", "", "SQL Server"})
        EXPECT_FALSE(TMsSqlDBLogonOption::IsServerAuthentication(QString::fromLatin1(text))) << text;
}

TEST_F(MsSqlDBLogonOption, WindowsAuthenticationKeepsNoCredentialsInTheRegistryButTheIniKeepsThem) {
    // Switching to Windows authentication before saving leaves the registry entry with no user
    // name, no password and Save Password "0". Loading that entry still gives the server and the
    // authentication, but the ini file saved from the same option keeps both credentials.
    TMsSqlDBLogonOption option = ServerLogon();
    option.SetAuthentication(TMsSqlDBLogonOption::WindowsAuthentication);
    option.SaveToRegistry(QStringLiteral("db1"));
    const QString entry = option.GetEntryKey(QStringLiteral("db1"));
    EXPECT_EQ(ReadRegString(entry, QStringLiteral("Username")), QString());
    EXPECT_EQ(ReadRegString(entry, QStringLiteral("Password")), QString());
    EXPECT_EQ(ReadRegString(entry, QStringLiteral("Save Password")), QStringLiteral("0"));

    TMsSqlDBLogonOption loaded;
    loaded.LoadFromRegistry(QStringLiteral("db1"));
    EXPECT_EQ(loaded.Authentication(), TMsSqlDBLogonOption::WindowsAuthentication);
    EXPECT_EQ(loaded.Server(), QStringLiteral("db1"));
    EXPECT_EQ(loaded.Username(), QString());
    EXPECT_FALSE(loaded.SavePassword());

    const QString iniFile = NewIniFile();
    option.SaveToIni(iniFile, QStringLiteral("SourceDB"));
    loaded.LoadFromIni(iniFile, QStringLiteral("SourceDB"));
    EXPECT_EQ(loaded.Username(), QStringLiteral("sa"));
    EXPECT_EQ(loaded.Password(), QStringLiteral("secret"));

    // Saving the server-authentication option over the same registry entry stores the credentials
    // again, so the next load reads them back.
    ServerLogon().SaveToRegistry(QStringLiteral("db1"));
    loaded.LoadFromRegistry(QStringLiteral("db1"));
    EXPECT_EQ(loaded.Username(), QStringLiteral("sa"));
    EXPECT_EQ(loaded.Password(), QStringLiteral("secret"));
}

TEST_F(MsSqlDBLogonOption, IniPortDefaultsTo1433AndValidationNamesTheFirstGap) {
    // An ini section that holds only Server loads the port as 1433.
    const QString iniFile = NewIniFile();
    TMyIniFile(iniFile).WriteString(QStringLiteral("SourceDB"), QStringLiteral("Server"),
                                    QStringLiteral("db1"));
    TMsSqlDBLogonOption option;
    option.LoadFromIni(iniFile, QStringLiteral("SourceDB"));
    EXPECT_EQ(option.Port(), QStringLiteral("1433"));

    // Each row leaves out one of server, database and authentication. Validation checks them in
    // that order and reports the first one that is empty.
    const struct {
        QStringList arguments;
        QString message;
    } cases[] = {
        {{"mssql_database=sales", "mssql_auth=server"}, "Please choose Server."},
        {{"mssql_server=db1", "mssql_auth=server"}, "Please choose Database."},
        {{"mssql_server=db1", "mssql_database=sales"}, "Please choose Authentication."},
    };
    for (const auto &c : cases) {
        option.LoadFromCmdParams(CmdParams(c.arguments));
        EXPECT_FALSE(option.Validate());
        EXPECT_EQ(option.ErrorMessage(), c.message);
    }
    // With Windows authentication and no user name at all the option is still valid.
    option.LoadFromCmdParams(
        CmdParams({"mssql_server=db1", "mssql_database=sales", "auth=Windows Authentication"}));
    EXPECT_TRUE(option.Validate()) << "the user name is not needed";
}

TEST_F(MsSqlDBLogonOption, ConnectionSettingsFollowTheAuthentication) {
    // Each case starts from ServerLogon with the given port and authentication text. An empty or
    // non-numeric port becomes 1433, so "x1" gives 1433, while " 1500 " is trimmed to 1500. Any
    // authentication that is not server authentication, an empty text included, sets auWindows and
    // clears the stale user name and password placed on the connection.
    const struct {
        QString port;
        QString authentication;
        int expectedPort;
        QString expectedOption;
        QString expectedUser;
    } cases[] = {
        {"1434", "SQL Server Authentication", 1434, "auServer", "sa"},
        {"", "server", 1433, "auServer", "sa"},
        {"x1", "sql server authentication", 1433, "auServer", "sa"},
        {" 1500 ", "Windows Authentication", 1500, "auWindows", ""},
        {"1433", "", 1433, "auWindows", ""},
    };
    for (const auto &c : cases) {
        TMsSqlDBLogonOption option = ServerLogon();
        option.SetPort(c.port);
        option.SetAuthentication(c.authentication);
        TUniConnection connection;
        connection.SetUsername(QStringLiteral("stale"));
        connection.SetPassword(QStringLiteral("stale"));
        option.ApplyToConnection(connection);
        EXPECT_EQ(connection.Server(), QStringLiteral("db1"));
        EXPECT_EQ(connection.Port(), c.expectedPort) << qPrintable(c.port);
        EXPECT_EQ(connection.Database(), QStringLiteral("sales"));
        EXPECT_EQ(connection.SpecificOption(QStringLiteral("Authentication")), c.expectedOption)
            << qPrintable(c.authentication);
        EXPECT_EQ(connection.Username(), c.expectedUser);
        EXPECT_EQ(connection.Password(), c.expectedUser.isEmpty() ? QString() : QStringLiteral("secret"));

        // Reading the connection back maps auServer to the server display text and anything else
        // to Windows. The connection name is user@server:port:database, e.g. sa@db1:1434:sales,
        // without the "user@" part when there is no user.
        TMsSqlDBLogonOption loaded;
        loaded.LoadFromConnection(connection);
        EXPECT_EQ(loaded.Port(), QString::number(c.expectedPort));
        EXPECT_EQ(loaded.Authentication(), c.expectedOption == u"auServer"
                                               ? TMsSqlDBLogonOption::ServerAuthentication
                                               : TMsSqlDBLogonOption::WindowsAuthentication);
        EXPECT_EQ(loaded.GetConnectionName(connection),
                  (c.expectedUser.isEmpty() ? QString() : QStringLiteral("sa@")) + QStringLiteral("db1:") +
                      QString::number(c.expectedPort) + QStringLiteral(":sales"));
    }
    // A connection holding only a server reads back port 1433, yet its name is just the server,
    // with no port or database.
    TUniConnection connection;
    connection.SetServer(QStringLiteral("db1"));
    TMsSqlDBLogonOption loaded;
    loaded.LoadFromConnection(connection);
    EXPECT_EQ(loaded.Port(), QStringLiteral("1433")) << "a connection without port";
    EXPECT_EQ(loaded.GetConnectionName(connection), QStringLiteral("db1"));
}
