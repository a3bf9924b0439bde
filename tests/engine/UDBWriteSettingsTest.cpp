// The write strategy setting of config.ini.

#include "engine/UDBWriteSettings.h"

#include "base/UConfigIni.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace tessaline;

TEST(UDBWriteSettings, WriteModeComesFromDBWriteAndDefaultsToOneByOne) {
    const QString file = GetConfigIniFileName();
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile::remove(file);
    EXPECT_EQ(TDBWriteSettings::ReadWriteMode(), QStringLiteral("one_by_one"));
    struct TCase {
        const char *text;
        const char *mode;
    };
    for (const TCase &c : {TCase{"[DBWrite]\nWriteMode=batch_operate\n", "batch_operate"},
                           TCase{"[dbwrite]\nwritemode= Values_Array \n", "values_array"},
                           TCase{"[DBWrite]\nWriteMode=\n", "one_by_one"},
                           TCase{"[DBRead]\nWriteMode=loader\n", "one_by_one"}}) {
        QFile ini(file);
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(c.text);
        ini.close();
        EXPECT_EQ(TDBWriteSettings::ReadWriteMode(), QString::fromLatin1(c.mode)) << c.text;
    }
    QFile::remove(file);
}
