/*
 * Checks the folder helpers against the home folder that TestHome returns. The per-application
 * data folder lies under .local/share, is created on request and ends with a separator. The
 * documents folders are only computed, not created, and ForceFolders creates nested folders. A
 * data folder that cannot be created raises Exception with its quoted native path.
 */
#include "base/UFolders.h"

#include "TestSupport.h"
#include "base/UException.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace tessaline;
using tessaline::test::TestHome;

TEST(Folders, AppDataFolderIsCreatedBelowTheDataLocationAndEndsWithASeparator) {
    const QString folder = GetAppDataFolder(QStringLiteral("Tessaline"));
    EXPECT_EQ(QDir::fromNativeSeparators(folder), TestHome() + QStringLiteral("/.local/share/Tessaline/"));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(GetExceptionLogFile(QStringLiteral("Tessaline")), folder + QStringLiteral("exception.log"));
}

// A plain file placed where the folder should be makes its creation fail.
TEST(Folders, AppDataFolderThatCannotBeCreatedThrowsWithTheQuotedPath) {
    // A file where the folder should be.
    const QString dataHome = TestHome() + QStringLiteral("/.local/share");
    QDir().mkpath(dataHome);
    QFile blocker(dataHome + QStringLiteral("/Blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    try {
        GetAppDataFolder(QStringLiteral("Blocked"));
        FAIL() << "no exception";
    } catch (const Exception &e) {
        // The expected path uses native separators and a trailing separator, the same form that
        // GetAppDataFolder returns on success.
        const QString expected =
            QDir::toNativeSeparators(dataHome + QStringLiteral("/Blocked")) + QDir::separator();
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot create \"") + expected + QLatin1Char('"'));
    }
}

TEST(Folders, DocumentsAndProductDocumentsFolders) {
    EXPECT_EQ(QDir::fromNativeSeparators(GetDocumentsFolder()), TestHome() + QStringLiteral("/Documents"));
    const QString product = GetProductDocumentsFolder();
    EXPECT_EQ(QDir::fromNativeSeparators(product), TestHome() + QStringLiteral("/Documents/Tessaline"));
    EXPECT_FALSE(QFileInfo::exists(product)) << "created by those who write there";

    // Both missing levels, a and b, must be made in one call.
    ForceFolders(product + QDir::separator() + QStringLiteral("a") + QDir::separator() + QStringLiteral("b"));
    EXPECT_TRUE(QFileInfo(product + QStringLiteral("/a/b")).isDir());
    // ForceFolders is expected to return quietly even when the path cannot be made.
    EXPECT_NO_THROW(ForceFolders(QStringLiteral("/proc/cannot/be/made")));
}
