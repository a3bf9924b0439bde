/*
 * Exercises the text-file helpers on real files in fresh temporary folders: writing replaces the
 * content and ends it with CRLF, appending adds a line with its own CRLF, and reading turns every
 * line ending into CRLF and picks the encoding from a byte order mark. It also checks that an
 * empty file name makes writing do nothing, that failures throw Exception or, through
 * TryWriteTextFile, come back as a message naming the file, and how FileNameWithoutExt cuts off an
 * extension.
 */
#include "base/UTextFiles.h"

#include "TestSupport.h"
#include "base/UException.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringEncoder>

using namespace tessaline;
using tessaline::test::NewTempFolder;
using tessaline::test::ReadBytes;

namespace {

// Writes raw bytes with no conversion, so the read tests see exactly the line endings and
// encodings they set up; a failed open marks the test failed and returns from the helper without
// writing.
void WriteBytes(const QString &fileName, const QByteArray &bytes) {
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST(TextFiles, WriteReplacesAppendAddsAndReadGivesCrLfLines) {
    const QString fileName = NewTempFolder(QStringLiteral("text")) + QStringLiteral("/list.txt");
    WriteTextFile(QStringLiteral("first"), fileName);
    // This write replaces "first" entirely, as the expected bytes show no trace of it.
    WriteTextFile(QStringLiteral("a.uld\r\nb.uld"), fileName);
    AppendTextLine(QStringLiteral("c – ü.uld"), fileName);
    // Text goes to disk in the local 8-bit encoding, so the expected bytes pass through
    // toLocal8Bit too.
    EXPECT_EQ(ReadBytes(fileName), QStringLiteral("a.uld\r\nb.uld\r\nc – ü.uld\r\n").toLocal8Bit());
    EXPECT_EQ(ReadTextFile(fileName), QStringLiteral("a.uld\r\nb.uld\r\nc – ü.uld\r\n"));

    WriteBytes(fileName, "unix\nmac\rdos\r\nlast");
    // LF, CR and CRLF each become CRLF, while a last line with no ending stays without one.
    EXPECT_EQ(ReadTextFile(fileName), QStringLiteral("unix\r\nmac\r\ndos\r\nlast"));
}

TEST(TextFiles, ByteOrderMarkSelectsTheEncoding) {
    const QString fileName = NewTempFolder(QStringLiteral("text")) + QStringLiteral("/script.sql");
    for (const auto encoding :
         {QStringConverter::Utf16LE, QStringConverter::Utf16BE, QStringConverter::Utf8}) {
        // WriteBom puts the byte order mark first; that mark is all the reader has to tell UTF-16
        // LE, UTF-16 BE and UTF-8 apart.
        QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
        WriteBytes(fileName, encoder.encode(QStringLiteral("select 'Größe'\nGO\n")));
        EXPECT_EQ(ReadTextFile(fileName), QStringLiteral("select 'Größe'\r\nGO\r\n")) << int(encoding);
    }
}

TEST(TextFiles, EmptyFileNamesDoNothingAndFailuresAreReported) {
    EXPECT_NO_THROW(WriteTextFile(QStringLiteral("x"), QString()));
    EXPECT_NO_THROW(AppendTextLine(QStringLiteral("x"), QString()));

    const QString missing = NewTempFolder(QStringLiteral("text")) + QStringLiteral("/no/such/file.txt");
    EXPECT_THROW(WriteTextFile(QStringLiteral("x"), missing), Exception);
    EXPECT_THROW(AppendTextLine(QStringLiteral("x"), missing), Exception);
    EXPECT_THROW(ReadTextFile(missing), Exception);
    // TryWriteTextFile returns the failure as text instead of throwing, and an empty string on
    // success.
    const QString message = TryWriteTextFile(QStringLiteral("x"), missing);
    EXPECT_TRUE(message.contains(missing)) << qPrintable(message);

    const QString fine = NewTempFolder(QStringLiteral("text")) + QStringLiteral("/ok.csv");
    EXPECT_EQ(TryWriteTextFile(QString(), fine), QString());
    // Even empty text is written as one line ending.
    EXPECT_EQ(ReadBytes(fine), QByteArray("\r\n"));
}

TEST(TextFiles, FileNameWithoutExt) {
    const struct {
        const char *path;
        const char *expected;
    } cases[] = {
        {"/data/orders.uld", "orders"},
        {"orders", "orders"},
        {"/data/a.txt.b.txt", "a.txt.b"}, // only the last extension, wherever the same text stands
        {"/data.d/orders", "orders"},
        {"archive.tar.gz", "archive.tar"},
        {"/data/", ""},
    };
    // E.g. "archive.tar.gz" loses only ".gz", a dot in a folder name is not taken as an extension,
    // and a path ending in "/" gives an empty name.
    for (const auto &c : cases)
        EXPECT_EQ(FileNameWithoutExt(QString::fromUtf8(c.path)), QString::fromUtf8(c.expected)) << c.path;
}
