/*
 * Exercises TMyIniFile, an INI reader and writer that keeps the file's other lines as they are. On
 * reading, section and key names match without case and the first occurrence wins. Values are
 * trimmed, and one enclosing pair of quotes is removed. Lines before any section and lines without
 * '=' define nothing. On writing, only the affected line changes, new keys go after the last key
 * line of the first matching section and new sections go at the end, with CR LF line ends and the
 * file's own encoding and byte order mark. BeginUpdate and EndUpdate defer saving, and refused
 * names or values change nothing.
 */
#include "base/UMyIniFile.h"

#include "TestSupport.h"
#include "base/UException.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>

using namespace tessaline;
using tessaline::test::NewTempFolder;
using tessaline::test::ReadBytes;

namespace {

// The default null array means no file is written, so tests can use the missing-file path. A
// non-null empty array would create an empty file instead.
QString NewIniFile(const QByteArray &content = QByteArray()) {
    const QString fileName = NewTempFolder(QStringLiteral("ini")) + QStringLiteral("/a.uld");
    if (!content.isNull()) {
        QFile file(fileName);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    return fileName;
}

// A session file as people and older versions leave it: comments, blank lines, odd spacing,
// a repeated key and a repeated section.
const QByteArray Fixture = "; written by hand\r\n"
                           "orphan=before any section\r\n"
                           "\r\n"
                           "[Load]\r\n"
                           "  SourceTable =  dbo.Orders  \r\n"
                           "; the target\r\n"
                           "TargetTable=ORDERS\r\n"
                           "targettable=SHADOWED\r\n"
                           "Quoted=\"  padded  \"\r\n"
                           "Single='x'\r\n"
                           "Half=\"open\r\n"
                           "not a key line\r\n"
                           "\r\n"
                           "[SourceDB]\r\n"
                           "DBType=MsSql\r\n"
                           "[load]\r\n"
                           "Extra=hidden by the first [Load]\r\n";

} // namespace

TEST(MyIniFile, ReadsNamesWithoutCaseFirstOccurrenceTrimmedAndDequoted) {
    const TMyIniFile ini(NewIniFile(Fixture));
    const QString load = QStringLiteral("LOAD");
    // Names match without case, and blanks around both name and value are trimmed: "  SourceTable
    // =  dbo.Orders  " gives dbo.Orders.
    EXPECT_EQ(ini.ReadString(load, QStringLiteral("sourcetable"), QString()), QStringLiteral("dbo.Orders"));
    // TargetTable appears twice, spelled differently; the first line wins, so SHADOWED is never
    // seen.
    EXPECT_EQ(ini.ReadString(load, QStringLiteral("TargetTable"), QString()), QStringLiteral("ORDERS"));
    // The quotes are removed after trimming, so the blanks inside them survive.
    EXPECT_EQ(ini.ReadString(load, QStringLiteral("Quoted"), QString()), QStringLiteral("  padded  "));
    EXPECT_EQ(ini.ReadString(load, QStringLiteral("Single"), QString()), QStringLiteral("x"));
    // A lone opening quote is not a pair, so it stays in the value.
    EXPECT_EQ(ini.ReadString(load, QStringLiteral("Half"), QString()), QStringLiteral("\"open"));
    // Extra lives only in the second [load] section; only the first section of a name is searched,
    // so the default comes back.
    EXPECT_EQ(ini.ReadString(load, QStringLiteral("Extra"), QStringLiteral("dflt")), QStringLiteral("dflt"));
    // A comment line defines no key, even when its whole text is asked for.
    EXPECT_EQ(ini.ReadString(load, QStringLiteral("; the target"), QStringLiteral("dflt")),
              QStringLiteral("dflt"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("sourcedb"), QStringLiteral("dbtype"), QString()),
              QStringLiteral("MsSql"));
    // orphan comes before any section header, so it belongs to no section, not even one with an
    // empty name.
    EXPECT_FALSE(ini.ValueExists(QString(), QStringLiteral("orphan")));

    // Each section is listed once, spelled as in its first header, in file order; the later [load]
    // adds nothing.
    EXPECT_EQ(ini.ReadSections(), (QStringList{"Load", "SourceDB"}));
    // The shadowed targettable, the comment and "not a key line" are not listed.
    EXPECT_EQ(ini.ReadSection(load), (QStringList{"SourceTable", "TargetTable", "Quoted", "Single", "Half"}));
    const TNameValueList values = ini.ReadSectionValues(load);
    EXPECT_EQ(values.Count(), 5);
    EXPECT_EQ(values.Values(QStringLiteral("targettable")), QStringLiteral("ORDERS"));
    // The section name asked for is trimmed before matching, so " load " finds [Load].
    EXPECT_TRUE(ini.SectionExists(QStringLiteral(" load ")));
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("TargetDB")));
}

// Every value must read back unchanged, both from the writer's memory and from a fresh reader of
// the saved file. The cases cover blanks and quotes that reading would otherwise strip, INI
// special characters, non-BMP text and long values. maxValue has exactly MaxValueLength characters
// and ends in a quote, so the limit is tested together with quote handling.
TEST(MyIniFile, WhatIsWrittenIsReadBackExactly) {
    const QString longValue = QString(5000, u'x') + QStringLiteral("end");
    const QString maxValue = QString(TMyIniFile::MaxValueLength - 1, u'y') + u'"';
    const QString values[] = {
        QString(),
        QStringLiteral("plain"),
        QStringLiteral("  leading and trailing  "),
        QStringLiteral("\ttab"),
        QStringLiteral("\"quoted\""),
        QStringLiteral("'single'"),
        QStringLiteral("\"\""),
        QStringLiteral("\""),
        QStringLiteral("\"a\" and \"b\""),
        QStringLiteral("'mixed\""),
        QStringLiteral("a=b;c [d] #e"),
        QStringLiteral("Größe ✓ 𝄞"),
        QStringLiteral("C:\\data\\a.csv"),
        longValue,
        maxValue,
    };
    const QString fileName = NewIniFile();
    TMyIniFile writer(fileName);
    for (int i = 0; i < static_cast<int>(std::size(values)); ++i)
        writer.WriteString(QStringLiteral("Load"), QStringLiteral("Key%1").arg(i), values[i]);

    const TMyIniFile reader(fileName);
    for (int i = 0; i < static_cast<int>(std::size(values)); ++i) {
        const QString key = QStringLiteral("Key%1").arg(i);
        EXPECT_EQ(writer.ReadString(QStringLiteral("Load"), key, QStringLiteral("?")), values[i]) << i;
        EXPECT_EQ(reader.ReadString(QStringLiteral("Load"), key, QStringLiteral("?")), values[i]) << i;
    }
}

// A raw value longer than MaxValueLength is cut to exactly that length, and the cut does not
// disturb reading of the next line.
TEST(MyIniFile, ValuesLongerThanTheLimitAreCut) {
    const QByteArray value(TMyIniFile::MaxValueLength + 10, 'v');
    const TMyIniFile ini(NewIniFile("[Load]\r\nSQL=" + value + "\r\nNext=1\r\n"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Load"), QStringLiteral("SQL"), QString()).size(),
              TMyIniFile::MaxValueLength);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Load"), QStringLiteral("Next"), 0), 1);
}

TEST(MyIniFile, WritingChangesOneLineAndKeepsEveryOther) {
    const QString fileName = NewIniFile(Fixture);
    TMyIniFile ini(fileName);
    ini.WriteString(QStringLiteral("load"), QStringLiteral("TARGETTABLE"), QStringLiteral("NEW_ORDERS"));
    ini.WriteString(QStringLiteral("Load"), QStringLiteral("LoadType"), QStringLiteral("Append"));
    ini.WriteString(QStringLiteral("TargetDB"), QStringLiteral("DBType"), QStringLiteral("Oracle"));

    // The file must equal the fixture except for three changes. The TargetTable line takes the new
    // value but keeps its own spelling. LoadType goes after Half, the last key line of the first
    // [Load], and before the non-key line. [TargetDB] is appended after a blank line.
    QByteArray expected = Fixture;
    expected.replace("TargetTable=ORDERS\r\n", "TargetTable=NEW_ORDERS\r\n");
    expected.replace("not a key line\r\n", "LoadType=Append\r\nnot a key line\r\n");
    expected += "\r\n[TargetDB]\r\nDBType=Oracle\r\n";
    EXPECT_EQ(QString::fromUtf8(ReadBytes(fileName)), QString::fromUtf8(expected));

    ini.DeleteKey(QStringLiteral("LOAD"), QStringLiteral("half"));
    // EraseSection removes every section of the name, whatever its case, together with its
    // comments, blank and non-key lines. The blank line added before [TargetDB] sits inside the
    // second [load], so it goes too. Lines before the first section stay.
    ini.EraseSection(QStringLiteral("load"));
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("Load"))) << "every [Load] goes";
    const QByteArray remaining = "; written by hand\r\n"
                                 "orphan=before any section\r\n"
                                 "\r\n"
                                 "[SourceDB]\r\n"
                                 "DBType=MsSql\r\n"
                                 "[TargetDB]\r\n"
                                 "DBType=Oracle\r\n";
    EXPECT_EQ(QString::fromUtf8(ReadBytes(fileName)), QString::fromUtf8(remaining));
}

// Both k and K go, not only the first. The rewrite also turns the LF line ends into CR LF.
TEST(MyIniFile, DeleteKeyRemovesEveryLineOfTheKey) {
    const QString fileName = NewIniFile("[A]\nk=1\nK=2\nother=3\n");
    TMyIniFile ini(fileName);
    ini.DeleteKey(QStringLiteral("a"), QStringLiteral("k"));
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("A"), QStringLiteral("k")));
    EXPECT_EQ(ini.ReadString(QStringLiteral("A"), QStringLiteral("other"), QString()), QStringLiteral("3"));
    EXPECT_EQ(ReadBytes(fileName), QByteArray("[A]\r\nother=3\r\n"));
}

// Each call must throw Exception and leave the file and the in-memory lines as they were. The
// refused inputs are values with CR or LF; keys that are empty, hold '=' or a line break, or start
// with '[' or ';'; and sections with ']' or a line break. On reading, such text would start a new
// line, section or comment.
TEST(MyIniFile, LineBreaksAndUnfitNamesAreRefusedAndChangeNothing) {
    const QString fileName = NewIniFile("[Load]\r\nSQL=select 1\r\n");
    TMyIniFile ini(fileName);
    const struct {
        const char *section;
        const char *key;
        const char *value;
    } refused[] = {
        {"Load", "SQL", "select 1\r\n[Evil]\r\nKey=x"},
        {"Load", "SQL", "a\nb"},
        {"Load", "SQL", "a\rb"},
        {"Load", "Password\r\nAdmin", "1"},
        {"Load", "A=B", "1"},
        {"Load", "", "1"},
        {"Load", "[Evil]", "1"},
        {"Load", ";comment", "1"},
        {"Lo]ad", "Key", "1"},
        {"Lo\nad", "Key", "1"},
    };
    for (const auto &c : refused) {
        EXPECT_THROW(ini.WriteString(QString::fromUtf8(c.section), QString::fromUtf8(c.key),
                                     QString::fromUtf8(c.value)),
                     Exception)
            << c.key << " " << c.value;
    }
    // The message starts with the method name, the section in brackets and the key, so it names
    // the entry that was refused.
    try {
        ini.WriteString(QStringLiteral("Load"), QStringLiteral("SQL"), QStringLiteral("a\nb"));
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("TMyIniFile.WriteString: [Load] SQL")))
            << qPrintable(e.Message());
    }
    EXPECT_EQ(ReadBytes(fileName), QByteArray("[Load]\r\nSQL=select 1\r\n"));
    EXPECT_EQ(ini.ReadSections(), QStringList{"Load"});
}

// For UTF-16 LE, UTF-16 BE and UTF-8, the byte order mark decides how the file is decoded. A write
// re-encodes the whole file in the same encoding, with the same mark in front.
TEST(MyIniFile, ByteOrderMarkSelectsTheEncodingAndIsKeptOnWriting) {
    for (const auto encoding :
         {QStringConverter::Utf16LE, QStringConverter::Utf16BE, QStringConverter::Utf8}) {
        QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
        const QByteArray content = encoder.encode(QStringLiteral("[Load]\r\nTable=Größe\r\n"));
        const QString fileName = NewIniFile(content);
        TMyIniFile ini(fileName);
        EXPECT_EQ(ini.ReadString(QStringLiteral("Load"), QStringLiteral("Table"), QString()),
                  QStringLiteral("Größe"));

        ini.WriteString(QStringLiteral("Load"), QStringLiteral("Table"), QStringLiteral("Maß ✓"));
        QStringEncoder again(encoding, QStringConverter::Flag::WriteBom);
        EXPECT_EQ(ReadBytes(fileName), QByteArray(again.encode(QStringLiteral("[Load]\r\nTable=Maß ✓\r\n"))))
            << int(encoding);
    }
}

// Without a mark, the file is decoded and re-encoded with the local 8-bit codec, as toLocal8Bit
// does. The rewrite also turns the LF line ends into CR LF.
TEST(MyIniFile, FileWithoutMarkIsReadAndWrittenInTheSystemEncoding) {
    const QString fileName = NewIniFile(QStringLiteral("[Load]\nTable=Größe\n").toLocal8Bit());
    TMyIniFile ini(fileName);
    EXPECT_EQ(ini.ReadString(QStringLiteral("Load"), QStringLiteral("Table"), QString()),
              QStringLiteral("Größe"));
    ini.WriteString(QStringLiteral("Load"), QStringLiteral("Field"), QStringLiteral("Maß"));
    EXPECT_EQ(ReadBytes(fileName), QStringLiteral("[Load]\r\nTable=Größe\r\nField=Maß\r\n").toLocal8Bit());
}

// A missing file reads as empty and gives the defaults; only the first write creates it. Integers
// are written in decimal with their sign, and booleans as 1 or 0.
TEST(MyIniFile, MissingFileReadsDefaultsAndIsCreatedByTheFirstWrite) {
    const QString fileName = NewIniFile();
    TMyIniFile ini(fileName);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Load"), QStringLiteral("ErrorsToAllow"), 7), 7);
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("Load"), QStringLiteral("Flag"), true));
    EXPECT_TRUE(ini.ReadSections().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(fileName)) << "reading creates nothing";

    ini.WriteInteger(QStringLiteral("Load"), QStringLiteral("ErrorsToAllow"), -3);
    ini.WriteBool(QStringLiteral("Load"), QStringLiteral("Flag"), false);
    EXPECT_EQ(ReadBytes(fileName), QByteArray("[Load]\r\nErrorsToAllow=-3\r\nFlag=0\r\n"));
}

// ReadInteger trims blanks but needs the whole text to be an integer, so "4x" gives the default.
// ReadBool treats any nonzero integer as true and accepts TRUE in any case. Text that is neither
// an integer nor true or false gives the default, so "yes" follows it.
TEST(MyIniFile, IntegersAndBooleans) {
    const TMyIniFile ini(NewIniFile("[S]\nn= 42 \nbad=4x\nt=TRUE\none=1\nneg=-1\nzero=0\nword=yes\n"));
    const QString s = QStringLiteral("S");
    EXPECT_EQ(ini.ReadInteger(s, QStringLiteral("n"), 0), 42);
    EXPECT_EQ(ini.ReadInteger(s, QStringLiteral("bad"), 9), 9);
    EXPECT_TRUE(ini.ReadBool(s, QStringLiteral("t"), false));
    EXPECT_TRUE(ini.ReadBool(s, QStringLiteral("one"), false));
    EXPECT_TRUE(ini.ReadBool(s, QStringLiteral("neg"), false));
    EXPECT_FALSE(ini.ReadBool(s, QStringLiteral("zero"), true));
    EXPECT_TRUE(ini.ReadBool(s, QStringLiteral("word"), true));
    EXPECT_FALSE(ini.ReadBool(s, QStringLiteral("word"), false));
}

// Writes inside BeginUpdate only change memory, and reads see them at once. Updates nest by count,
// so the inner EndUpdate does not save. The outermost EndUpdate writes A and B in one save, after
// the existing header and in the order written.
TEST(MyIniFile, UpdateWritesTheFileOnceAtTheEnd) {
    const QString fileName = NewIniFile("[Load]\r\n");
    TMyIniFile ini(fileName);
    ini.BeginUpdate();
    ini.WriteString(QStringLiteral("Load"), QStringLiteral("A"), QStringLiteral("1"));
    ini.BeginUpdate();
    ini.WriteString(QStringLiteral("Load"), QStringLiteral("B"), QStringLiteral("2"));
    ini.EndUpdate();
    EXPECT_EQ(ReadBytes(fileName), QByteArray("[Load]\r\n")) << "still inside the outer update";
    EXPECT_EQ(ini.ReadString(QStringLiteral("Load"), QStringLiteral("B"), QString()), QStringLiteral("2"));
    ini.EndUpdate();
    EXPECT_EQ(ReadBytes(fileName), QByteArray("[Load]\r\nA=1\r\nB=2\r\n"));
}

// Saving does not create a missing parent folder, and the failed save surfaces as Exception.
TEST(MyIniFile, WriteIntoAMissingFolderThrows) {
    TMyIniFile ini(NewTempFolder(QStringLiteral("ini")) + QStringLiteral("/missing/a.uld"));
    EXPECT_THROW(ini.WriteString(QStringLiteral("Load"), QStringLiteral("A"), QStringLiteral("1")),
                 Exception);
}
