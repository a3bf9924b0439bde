// File creation, the ".bak" copy, date placeholders in names, and the bytes of each encoding.

#include "engine/UFileWriter.h"

#include "WriterTestSupport.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QTemporaryDir>

using namespace tessaline;
using namespace tessaline::test;

namespace {

// The record hooks do nothing and BeforeWork only opens the file, so these tests reach nothing of
// TFlatFileWriter but its file handling and WriteText.
class TPlainWriter : public TFlatFileWriter {
public:
    void BeforeWork() override { OpenFile(); }
    void BeginRecord() override {}
    void SetValue(int, const QString &) override {}
    void Write() override {}
};

// Runs one full BeforeWork, WriteText, AfterWork cycle; the bytes are read only after AfterWork,
// so they show the file as the writer left it.
QByteArray WriteWith(const QString &fileName, const QString &encoding, const QString &text) {
    TPlainWriter writer;
    writer.SetFileName(fileName);
    writer.SetEncoding(encoding);
    writer.BeforeWork();
    writer.WriteText(text);
    writer.AfterWork();
    return ReadFileBytes(fileName);
}

} // namespace

TEST(UFileWriter, EachEncodingWritesItsMarkAndBytes) {
    QTemporaryDir dir;
    const QString text = QStringLiteral("a\u00e9");
    struct Case {
        const char *encoding;
        QByteArray expected;
    };
    // The text is "a" and U+00E9, which is C3 A9 in UTF-8. The UTF-16 cases hold zero bytes, so
    // their length of 6 is given explicitly; without it the array would end at the first zero.
    const std::vector<Case> cases = {
        {"UTF-8 + BOM", QByteArray("\xEF\xBB\xBF"
                                   "a\xC3\xA9")},
        {"UTF-8", QByteArray("a\xC3\xA9")},
        {"Unicode", QByteArray("\xFF\xFE"
                               "a\0\xE9\0",
                               6)},
        {"Unicode Big Endian", QByteArray("\xFE\xFF\0a\0\xE9", 6)},
        // The locale's encoding, UTF-8 here.
        {"ANSI", QByteArray("a\xC3\xA9")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.encoding);
        EXPECT_EQ(WriteWith(dir.filePath(QStringLiteral("e.txt")), QString::fromUtf8(c.encoding), text),
                  c.expected);
    }
}

// Each write moves the previous file to ".bak" and replaces any older ".bak", so only one earlier
// generation is kept. The first write also has to create both "sub" and "deeper".
TEST(UFileWriter, AnEarlierFileIsKeptAsBakAndMissingFoldersAreMade) {
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("sub/deeper/out.sql"));
    WriteWith(name, QStringLiteral("UTF-8"), QStringLiteral("first"));
    WriteWith(name, QStringLiteral("UTF-8"), QStringLiteral("second"));
    EXPECT_EQ(ReadFileBytes(name + QStringLiteral(".bak")), QByteArray("first"));
    WriteWith(name, QStringLiteral("UTF-8"), QStringLiteral("third"));
    EXPECT_EQ(ReadFileBytes(name + QStringLiteral(".bak")), QByteArray("second"));
    EXPECT_EQ(ReadFileBytes(name), QByteArray("third"));
}

// FileNameTemplate keeps "#yyyy#" as given, while FileName has it replaced by the current year;
// GetDesc shows the resolved name.
TEST(UFileWriter, DatePlaceholdersInTheNameAreReplaced) {
    QTemporaryDir dir;
    TPlainWriter writer;
    const QString name = dir.filePath(QStringLiteral("bad_#yyyy#.csv"));
    writer.SetFileName(name);
    EXPECT_EQ(writer.FileNameTemplate(), name);
    EXPECT_EQ(writer.FileName(), dir.filePath(QStringLiteral("bad_%1.csv").arg(QDate::currentDate().year())));
    EXPECT_EQ(writer.GetDesc(), QStringLiteral("To File: ") + writer.FileName());
}

// An existing regular file is used as a folder in the path, so the file cannot be created. Both
// opening and writing then throw.
TEST(UFileWriter, WritingToAFileThatCannotBeMadeFails) {
    QTemporaryDir dir;
    const QString blocker = dir.filePath(QStringLiteral("file"));
    WriteWith(blocker, QStringLiteral("UTF-8"), QStringLiteral("x"));
    TPlainWriter writer;
    writer.SetFileName(blocker + QStringLiteral("/inside.txt"));
    EXPECT_ANY_THROW(writer.BeforeWork());
    EXPECT_ANY_THROW(writer.WriteText(QStringLiteral("x")));
}
