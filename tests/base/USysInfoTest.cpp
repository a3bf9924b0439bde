/*
 * Checks the system-information helpers against independent sources: the kernel's uname record for
 * the OS name and word size, the Qt application version for the version texts, and the process
 * environment for variable lookup. The version test changes the application-wide version and puts
 * the earlier one back at its end, so later tests see it unchanged.
 */
#include "base/USysInfo.h"

#include <gtest/gtest.h>
#include <sys/utsname.h>

#include <QCoreApplication>

using namespace tessaline;

// The texts name what the kernel itself reports of the machine.
TEST(SysInfo, OperatingSystemTexts) {
    struct utsname machine {};
    // uname fills the record from the kernel; a nonzero return would leave texts to compare
    // against nothing, so the test stops there.
    ASSERT_EQ(uname(&machine), 0);
    const QString kernel = QString::fromLocal8Bit(machine.sysname);
    const QString release = QString::fromLocal8Bit(machine.release);
    const QString architecture = QString::fromLocal8Bit(machine.machine);
    const QString name = GetOSName();
    EXPECT_TRUE(name.contains(kernel, Qt::CaseInsensitive)) << qPrintable(name);
    EXPECT_TRUE(name.contains(release)) << qPrintable(name);
    // The kernel says "x86_64" or "aarch64" where Qt says "x86_64" or "arm64": the word size agrees.
    const bool wide = architecture.endsWith(QLatin1String("64"));
    EXPECT_EQ(Is64BitOS(), wide) << qPrintable(architecture);
    // The arch text has only two values: a kernel architecture ending in "64" must give x64,
    // anything else x86.
    EXPECT_EQ(GetOSArchText(), wide ? QStringLiteral("x64") : QStringLiteral("x86"));
}

TEST(SysInfo, VersionTexts) {
    const QString before = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(QString());
    // With no application version set, even the program's own file gives the placeholder
    // "x.x.x.x".
    EXPECT_EQ(GetFileVersionString(QCoreApplication::applicationFilePath()), QStringLiteral("x.x.x.x"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.2.3.4"));
    EXPECT_EQ(GetFileVersionString(QCoreApplication::applicationFilePath()), QStringLiteral("1.2.3.4"));
    // Only the running program's own path picks up the application version; another executable or
    // an empty path gives the placeholder while a version is set.
    EXPECT_EQ(GetFileVersionString(QStringLiteral("/bin/sh")), QStringLiteral("x.x.x.x"));
    EXPECT_EQ(GetFileVersionString(QString()), QStringLiteral("x.x.x.x"));
    const QString suffix = QSysInfo::WordSize == 64 ? QStringLiteral(" (x64)") : QStringLiteral(" (x86)");
    EXPECT_EQ(GetProgramVersionText(), QStringLiteral("1.2.3.4") + suffix);
    QCoreApplication::setApplicationVersion(before);
}

TEST(SysInfo, LocaleAndEnvironment) {
    EXPECT_FALSE(GetSystemLanguageName().isEmpty());
    EXPECT_EQ(GetDecimalSeparator().size(), 1);
    qputenv("TESSALINE_TEST_LONG", QByteArray(300, 'a'));
    // A 300-character value comes back cut to its first 255 characters, and an unset variable
    // gives an empty string rather than an error.
    EXPECT_EQ(GetEnvVar(QStringLiteral("TESSALINE_TEST_LONG")), QString(255, u'a'));
    EXPECT_EQ(GetEnvVar(QStringLiteral("TESSALINE_TEST_UNSET")), QString());
}
