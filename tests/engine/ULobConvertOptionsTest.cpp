/*
 * Tests the blob unload options: the numbered folder and file path a blob index maps to, the
 * creation of that folder, and that comparison and Assign take every option into account.
 */
#include "engine/ULobConvertOptions.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace tessaline;
using namespace tessaline::test;

TEST(BlobUnloadOptions, FilesGoToNumberedFoldersOfFolderFileCountFiles) {
    TBlobUnloadOptions options;
    options.FolderRoot = NewTempFolder(QStringLiteral("lob")) + QStringLiteral("/x");
    options.FolderFileCount = 1000;
    // With FolderFileCount 1000, blob 1234 goes to folder 1 and blob 999 to folder 0, and each
    // name is padded to eight digits.
    EXPECT_EQ(QDir::fromNativeSeparators(options.GetBlobFileBase(1234)),
              options.FolderRoot + "/00000001/00001234");
    EXPECT_EQ(QDir::fromNativeSeparators(options.GetBlobFileBase(999)),
              options.FolderRoot + "/00000000/00000999");
    options.EnsureBlobFolder(1234);
    EXPECT_TRUE(QDir(options.FolderRoot + QStringLiteral("/00000001")).exists());
}

TEST(BlobUnloadOptions, EqualityAndCopyCoverEveryOption) {
    TBlobUnloadOptions a;
    a.ExportBlob = true;
    a.ToSeparateFile = true;
    a.FolderRoot = QStringLiteral("r");
    a.FolderFileCount = 7;
    TBlobUnloadOptions b;
    EXPECT_FALSE(a == b);
    b.Assign(a);
    EXPECT_TRUE(a == b);
    b.FolderFileCount = 8;
    EXPECT_FALSE(a == b);
}
