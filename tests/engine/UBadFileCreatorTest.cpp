// The bad-rows file: its exact CSV form, when it is made, kept, moved aside and removed, and where it
// goes when its own folder cannot take it.

#include "engine/UBadFileCreator.h"

#include "RowLoopTestSupport.h"
#include "TestSupport.h"
#include "base/UFolders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace tessaline;
using namespace tessaline::test;

namespace {

// Columns A and B. The reader is opened so that its current row is the first one when the creator
// reads it.
std::unique_ptr<TMemoryReader> Reader(const QString &badFile, QList<QStringList> rows) {
    auto reader =
        std::make_unique<TMemoryReader>(QStringList{QStringLiteral("A"), QStringLiteral("B")}, rows);
    reader->SetBadFileName(badFile);
    reader->Open();
    return reader;
}

void WriteFile(const QString &fileName, const QByteArray &bytes) {
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST(UBadFileCreator, RowsAreQuotedWithABomAndTheHeaderOnlyWhenTheReaderHasOne) {
    const QString folder = NewTempFolder(QStringLiteral("bad"));
    for (bool header : {false, true}) {
        const QString fileName = folder + QStringLiteral("/t_bad.csv");
        // The first value holds a quote and CR LF, and the second is null. In the file, the quote
        // is doubled, CR LF becomes a single space and null is written as "".
        auto reader = Reader(fileName, {{QStringLiteral("a\"b\r\nc"), QString()}, {QStringLiteral("x"), {}}});
        reader->SetHasHeaderRow(header);
        TBadFileCreator creator;
        creator.Init(reader.get());
        creator.StartCreate();
        creator.WriteCurrentRow();
        // Three values against two columns keep only the first two; the single value on the next
        // line is padded with "".
        creator.WriteRow({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("cut")});
        creator.WriteRow({QStringLiteral("only")});
        // Written unquoted after the rows, as its own CRLF-ended line.
        creator.AppendText(QStringLiteral("failed rows text"));
        EXPECT_TRUE(creator.HasRows());
        creator.Finish();
        // The file is a UTF-8 BOM, then the header only when the reader has one, then the rows,
        // every line ending in CRLF.
        const QByteArray expected =
            QByteArray("\xEF\xBB\xBF") + (header ? "\"A\",\"B\"\r\n" : "") +
            "\"a\"\"b c\",\"\"\r\n\"1\",\"2\"\r\n\"only\",\"\"\r\nfailed rows text\r\n";
        EXPECT_EQ(ReadBytes(fileName), expected) << header;
    }
}

TEST(UBadFileCreator, NoRejectedRowLeavesNoFileAndAnOlderFileBecomesTheBackup) {
    const QString folder = NewTempFolder(QStringLiteral("bad"));
    const QString fileName = folder + QStringLiteral("/t_bad.csv");
    // The file left by an earlier run is what should end up as the .bak copy once this run's file
    // is written.
    WriteFile(fileName, "older run");
    auto reader = Reader(fileName, {{QStringLiteral("1"), QStringLiteral("2")}});

    TBadFileCreator creator;
    creator.Init(reader.get());
    creator.StartCreate();
    creator.WriteCurrentRow();
    creator.Finish();
    EXPECT_EQ(ReadBytes(fileName + QStringLiteral(".bak")), QByteArray("older run"));
    EXPECT_EQ(ReadBytes(fileName), QByteArray("\xEF\xBB\xBF\"1\",\"2\"\r\n"));

    // The next item of the same name rejects nothing: no stale file remains to be mistaken for its own.
    creator.Init(reader.get());
    creator.StartCreate();
    creator.Finish();
    EXPECT_FALSE(creator.HasRows());
    EXPECT_FALSE(QFile::exists(fileName));
}

TEST(UBadFileCreator, AFolderThatCannotBeMadeSendsTheFileToTheDocumentsFolder) {
    const QString folder = NewTempFolder(QStringLiteral("bad"));
    // "plain" is a file, so the folder "plain/sub" cannot be made. The creator keeps only the file
    // name and writes it to the product documents folder.
    WriteFile(folder + QStringLiteral("/plain"), "a file, not a folder");
    auto reader = Reader(folder + QStringLiteral("/plain/sub/orders_bad.csv"), {{QStringLiteral("1"), {}}});

    TBadFileCreator creator;
    creator.Init(reader.get());
    creator.StartCreate();
    creator.WriteCurrentRow();
    creator.Finish();
    const QString expected = QDir(GetProductDocumentsFolder()).filePath(QStringLiteral("orders_bad.csv"));
    EXPECT_EQ(creator.FileName(), expected);
    EXPECT_EQ(ReadBytes(expected), QByteArray("\xEF\xBB\xBF\"1\",\"\"\r\n"));
    // Removed by hand because the documents folder is not a temp folder and outlives the test.
    QFile::remove(expected);
}
