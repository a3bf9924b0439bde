#include "engine/UDBReadSettings.h"

#include "TestSupport.h"
#include "base/UConfigIni.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace tessaline;

// Each test runs in a process of its own, so the setting is read here for the first time.
TEST(DBReadSettings, AReadBufferOutOfRangeGivesTheDefaultAndIsReadOnce) {
    const QString fileName = GetConfigIniFileName();
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[DBRead]\nReadBuffer=70000\n");
    file.close();
    EXPECT_EQ(TDBReadSettings::ReadBuffer(), 50);

    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[DBRead]\nReadBuffer=100\n");
    file.close();
    EXPECT_EQ(TDBReadSettings::ReadBuffer(), 50) << "read once at start-up";
    QFile::remove(fileName);
}
