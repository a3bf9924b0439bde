/*
 * Tests TSSHConnectionOption: saving to and loading from registry entries and ini sections, the
 * default SSH port, moving settings into a TSSHConnection and back, and how a database logon
 * option applies and reads back its SSH part. The last test covers the static helpers of
 * TDBLogonOption that point a server text at the tunnel's local end. Tunnel builds an option with
 * every field set, differing only in whether the password is to be saved.
 */
#include "db/USSHConnectionOption.h"

#include "LogonTestSupport.h"
#include "app/UDBClassInit.h"
#include "base/UMyIniFile.h"
#include "base/URegistry.h"
#include "db/UPasswordCipher.h"
#include "db/USSHConnection.h"
#include "db/access/UUniConnection.h"
#include "kinds/postgres/UPostgresDBLogonOption.h"

#include <gtest/gtest.h>

using namespace tessaline;
using namespace tessaline::test;

namespace {

// An entry for this file alone; the first test deletes it at its end.
const QString Entry = QStringLiteral("Software\\Corvane\\SqlServerList\\ssh-test");

TSSHConnectionOption Tunnel(bool savePassword) {
    TSSHConnectionOption option;
    option.SetSSHHost(QStringLiteral("gate.example.com"));
    option.SetSSHPort(2222);
    option.SetSSHUserName(QStringLiteral("tunnel"));
    option.SetSSHPassword(QStringLiteral("ssh pw"));
    option.SetSSHSavePassword(savePassword);
    return option;
}

} // namespace

TEST(SSHConnectionOption, RegistryKeepsThePasswordOnlyWhenAskedTheIniAlways) {
    // Saved with SavePassword off, the registry entry gets an empty SSHPassword, while the ini
    // section keeps the password anyway in its stored form.
    Tunnel(false).SaveToRegistry(Entry);
    const QString iniFile = NewIniFile();
    TMyIniFile ini(iniFile);
    Tunnel(false).SaveToIni(ini, QStringLiteral("SourceDB"));

    EXPECT_EQ(ReadRegString(Entry, QStringLiteral("SSHPassword")), QString());
    EXPECT_EQ(ReadRegInteger(Entry, QStringLiteral("SSHPort"), 0), 2222);
    // The ini section holds these keys in this order, SSHPasswordEncrypted before SSHPassword.
    EXPECT_EQ(ini.ReadSection(QStringLiteral("SourceDB")),
              (QStringList{"SSHHost", "SSHPort", "SSHUserName", "SSHSavePassword", "SSHPasswordEncrypted",
                           "SSHPassword"}));
    EXPECT_EQ(ini.ReadString(QStringLiteral("SourceDB"), QStringLiteral("SSHPassword"), QString()),
              EncryptPassword(QStringLiteral("ssh pw")));

    TSSHConnectionOption loaded;
    loaded.LoadFromRegistry(Entry);
    EXPECT_EQ(loaded.SSHHost(), QStringLiteral("gate.example.com"));
    EXPECT_EQ(loaded.SSHPort(), 2222);
    EXPECT_EQ(loaded.SSHUserName(), QStringLiteral("tunnel"));
    EXPECT_EQ(loaded.SSHPassword(), QString());
    // Loading from the registry reports the password as encrypted even when no password was kept.
    EXPECT_TRUE(loaded.SSHPasswordEncrypted());

    Tunnel(true).SaveToRegistry(Entry);
    loaded.LoadFromRegistry(Entry);
    EXPECT_EQ(loaded.SSHPassword(), QStringLiteral("ssh pw"));
    EXPECT_TRUE(loaded.SSHSavePassword());
    // The ini section was written with SavePassword off, so loading it turns the flag off but
    // still brings the password.
    loaded.LoadFromIni(TMyIniFile(iniFile), QStringLiteral("SourceDB"));
    EXPECT_EQ(loaded.SSHPassword(), QStringLiteral("ssh pw"));
    EXPECT_FALSE(loaded.SSHSavePassword());
    DeleteRegKey(Entry);
}

TEST(SSHConnectionOption, AnIniSectionWithoutPortReadsPort22) {
    const QString iniFile = NewIniFile();
    TMyIniFile ini(iniFile);
    ini.WriteString(QStringLiteral("SourceDB"), QStringLiteral("SSHHost"), QStringLiteral("gate"));
    TSSHConnectionOption option;
    option.SetSSHPort(2222);
    option.LoadFromIni(ini, QStringLiteral("SourceDB"));
    // A missing SSHPort key resets the port to 22 instead of keeping the 2222 set before.
    EXPECT_EQ(option.SSHPort(), 22);
    EXPECT_FALSE(option.SSHSavePassword());
    EXPECT_FALSE(option.SSHPasswordEncrypted());
}

TEST(SSHConnectionOption, MovesItsSettingsIntoTheTunnelAndBack) {
    TSSHConnection tunnel;
    Tunnel(true).ApplyToConnection(tunnel);
    EXPECT_EQ(tunnel.Host(), QStringLiteral("gate.example.com"));
    EXPECT_EQ(tunnel.Port(), 2222);
    EXPECT_EQ(tunnel.User(), QStringLiteral("tunnel"));
    EXPECT_EQ(tunnel.Password(), QStringLiteral("ssh pw"));
    // Forwarded connections go to the SSH host; nothing is opened by applying settings.
    EXPECT_EQ(tunnel.DestinationHost(), QStringLiteral("gate.example.com"));
    EXPECT_EQ(tunnel.AuthenticationKind(), QStringLiteral("Password"));
    EXPECT_EQ(tunnel.LocalPort(), 4217);
    EXPECT_FALSE(tunnel.IsConnected());

    tunnel.SetHost(QStringLiteral("other"));
    tunnel.SetPort(22);
    TSSHConnectionOption loaded;
    // LoadFromConnection copies host, port, user and password back from the tunnel object.
    loaded.LoadFromConnection(tunnel);
    EXPECT_EQ(loaded.SSHHost(), QStringLiteral("other"));
    EXPECT_EQ(loaded.SSHPort(), 22);
    EXPECT_EQ(loaded.SSHUserName(), QStringLiteral("tunnel"));
    EXPECT_EQ(loaded.SSHPassword(), QStringLiteral("ssh pw"));
}

TEST(SSHConnectionOption, ALogonSectionWithUseSSHButNoPortTunnelsToPort22) {
    InitDBClasses();
    const QString iniFile = NewIniFile();
    {
        TMyIniFile ini(iniFile);
        // The section has UseSSH but neither an SSH port nor a database port.
        ini.WriteString(QStringLiteral("TargetDB"), QStringLiteral("UseSSH"), QStringLiteral("1"));
        ini.WriteString(QStringLiteral("TargetDB"), QStringLiteral("SSHHost"), QStringLiteral("gate"));
        ini.WriteString(QStringLiteral("TargetDB"), QStringLiteral("SSHUserName"), QStringLiteral("u"));
    }
    TPostgresDBLogonOption option;
    option.LoadFromIni(iniFile, QStringLiteral("TargetDB"));
    ASSERT_TRUE(option.UseSSH());
    TUniConnection connection;
    TSSHConnection tunnel;
    // ApplyTo fills in the connection and the tunnel without opening either; the database port
    // falls back to 5432.
    option.ApplyTo(connection, tunnel);
    EXPECT_EQ(tunnel.Host(), QStringLiteral("gate"));
    EXPECT_EQ(tunnel.Port(), 22);
    EXPECT_EQ(connection.Port(), 5432);

    // A closed tunnel leaves the option describing the connection as it stands.
    connection.SetServer(QStringLiteral("db"));
    // With the tunnel not connected, LoadFrom turns UseSSH off and takes the server from the
    // connection.
    option.LoadFrom(connection, tunnel);
    EXPECT_FALSE(option.UseSSH());
    EXPECT_EQ(option.Server(), QStringLiteral("db"));
}

TEST(SSHConnectionOption, ServerTextsPointedThroughATunnel) {
    struct TCase {
        QString server;
        QString through;
        int port;
    };
    // Only a text of the form host:port:rest is rewritten, to the given host and local port with
    // the rest kept and blanks around the port dropped; a bare host, an empty text or host:port
    // with nothing after gives just the local host, and PortOfServerText gives 0 for those.
    const TCase cases[] = {
        {QStringLiteral("db.example.com"), QStringLiteral("127.0.0.1"), 0},
        {QStringLiteral(""), QStringLiteral("127.0.0.1"), 0},
        {QStringLiteral("db:1521:ORCL"), QStringLiteral("127.0.0.1:4218:ORCL"), 1521},
        {QStringLiteral("db: 1522 :svc:x"), QStringLiteral("127.0.0.1:4218:svc:x"), 1522},
        {QStringLiteral("db:1521"), QStringLiteral("127.0.0.1"), 0},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.server.toStdString());
        EXPECT_EQ(TDBLogonOption::ServerAt(c.server, QStringLiteral("127.0.0.1"), 4218), c.through);
        EXPECT_EQ(TDBLogonOption::PortOfServerText(c.server), c.port);
    }
}
