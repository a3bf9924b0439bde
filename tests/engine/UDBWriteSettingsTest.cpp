// The write strategy setting of config.ini.

#include "engine/UDBWriteSettings.h"

#include "base/UConfigIni.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace tessaline;

// ReadWriteMode reads WriteMode from the DBWrite section of the file named by
// GetConfigIniFileName, and gives an empty string when there is no file.
TEST(UDBWriteSettings, WriteModeComesFromDBWriteAndIsEmptyWhenUnset) {
    const QString file = GetConfigIniFileName();
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile::remove(file);
    EXPECT_EQ(TDBWriteSettings::ReadWriteMode(), QString());
    struct TCase {
        const char *text;
        const char *mode;
    };
    // Section and key match in any case, and the value is trimmed and lowercased; an empty value,
    // or the key placed under another section, gives an empty mode.
    for (const TCase &c : {TCase{"[DBWrite]\nWriteMode=batch_operate\n", "batch_operate"},
                           TCase{"[dbwrite]\nwritemode= Values_Array \n", "values_array"},
                           TCase{"[DBWrite]\nWriteMode=\n", ""}, TCase{"[DBRead]\nWriteMode=loader\n", ""}}) {
        QFile ini(file);
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(c.text);
        ini.close();
        EXPECT_EQ(TDBWriteSettings::ReadWriteMode(), QString::fromLatin1(c.mode)) << c.text;
    }
    QFile::remove(file);
}

TEST(UDBWriteSettings, CommandLineWinsOverConfigIni) {
    // The configured mode is kept first, so clearing the command-line value at 342 can be checked
    // to bring it back.
    const QString configured = TDBWriteSettings::WriteMode();
    // A command-line mode is trimmed and lowercased like the file value, and WriteModeOrigin names
    // it as the source.
    TDBWriteSettings::SetCommandLineWriteMode(QStringLiteral(" Values_Array "));
    EXPECT_EQ(TDBWriteSettings::WriteMode(), QStringLiteral("values_array"));
    EXPECT_EQ(TDBWriteSettings::WriteModeOrigin(), QStringLiteral("write_mode= of the command line"));
    TDBWriteSettings::SetCommandLineWriteMode(QString());
    EXPECT_EQ(TDBWriteSettings::WriteMode(), configured);
}
