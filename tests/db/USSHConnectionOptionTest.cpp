#include "db/USSHConnectionOption.h"

#include "LogonTestSupport.h"
#include "app/UMyIniFile.h"
#include "app/URegistry.h"
#include "db/UPasswordCipher.h"

#include <gtest/gtest.h>

using namespace tessaline;
using namespace tessaline::test;

namespace {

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
    Tunnel(false).SaveToRegistry(Entry);
    const QString iniFile = NewIniFile();
    TMyIniFile ini(iniFile);
    Tunnel(false).SaveToIni(ini, QStringLiteral("SourceDB"));

    EXPECT_EQ(ReadRegString(Entry, QStringLiteral("SSHPassword")), QString());
    EXPECT_EQ(ReadRegInteger(Entry, QStringLiteral("SSHPort"), 0), 2222);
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
    EXPECT_TRUE(loaded.SSHPasswordEncrypted());

    Tunnel(true).SaveToRegistry(Entry);
    loaded.LoadFromRegistry(Entry);
    EXPECT_EQ(loaded.SSHPassword(), QStringLiteral("ssh pw"));
    EXPECT_TRUE(loaded.SSHSavePassword());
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
    EXPECT_EQ(option.SSHPort(), 22);
    EXPECT_FALSE(option.SSHSavePassword());
    EXPECT_FALSE(option.SSHPasswordEncrypted());
}
