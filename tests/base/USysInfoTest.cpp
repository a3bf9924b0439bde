#include "base/USysInfo.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLocale>
#include <QSysInfo>

using namespace tessaline;

TEST(SysInfo, OperatingSystemTexts) {
    const QString name = GetOSName();
    EXPECT_TRUE(name.contains(QSysInfo::kernelType())) << qPrintable(name);
    EXPECT_TRUE(name.contains(QSysInfo::currentCpuArchitecture())) << qPrintable(name);
    EXPECT_EQ(Is64BitOS(), QSysInfo::currentCpuArchitecture().contains(QLatin1String("64")));
    EXPECT_EQ(GetOSArchText(), Is64BitOS() ? QStringLiteral("x64") : QStringLiteral("x86"));
}

TEST(SysInfo, VersionTexts) {
    const QString before = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(QString());
    EXPECT_EQ(GetFileVersionString(QCoreApplication::applicationFilePath()), QStringLiteral("x.x.x.x"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.2.3.4"));
    EXPECT_EQ(GetFileVersionString(QCoreApplication::applicationFilePath()), QStringLiteral("1.2.3.4"));
    EXPECT_EQ(GetFileVersionString(QStringLiteral("/bin/sh")), QStringLiteral("x.x.x.x"));
    EXPECT_EQ(GetFileVersionString(QString()), QStringLiteral("x.x.x.x"));
    const QString suffix = QSysInfo::WordSize == 64 ? QStringLiteral(" (x64)") : QStringLiteral(" (x86)");
    EXPECT_EQ(GetProgramVersionText(), QStringLiteral("1.2.3.4") + suffix);
    QCoreApplication::setApplicationVersion(before);
}

TEST(SysInfo, LocaleAndEnvironment) {
    EXPECT_FALSE(GetSystemLanguageName().isEmpty());
    EXPECT_EQ(GetDecimalSeparator(), QLocale::system().decimalPoint());
    qputenv("TESSALINE_TEST_LONG", QByteArray(300, 'a'));
    EXPECT_EQ(GetEnvVar(QStringLiteral("TESSALINE_TEST_LONG")), QString(255, u'a'));
    EXPECT_EQ(GetEnvVar(QStringLiteral("TESSALINE_TEST_UNSET")), QString());
}
