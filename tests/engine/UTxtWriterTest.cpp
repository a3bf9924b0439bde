// Delimited rows of the bad-rows file: quoting, escaping, line breaks, header and bare numbers.

#include "engine/UTxtWriter.h"

#include "WriterTestSupport.h"
#include "engine/UTableStruct.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace tessaline;
using namespace tessaline::test;

// With the defaults, the delimiter is a comma and the quote is a double quote, doubled inside a
// value. The CRLF inside the value becomes one blank. An empty value is still written as a quoted
// empty field, and each row ends in CRLF.
TEST(UTxtWriter, QuotesAreDoubledAndLineBreaksFlattened) {
    QTemporaryDir dir;
    TTxtWriter writer;
    writer.SetFieldNames({QStringLiteral("a"), QStringLiteral("b")});
    EXPECT_EQ(WriteRows(writer, dir.filePath(QStringLiteral("bad.csv")),
                        {{QStringLiteral("a\"b\r\nc"), QString()}}),
              QByteArray("\"a\"\"b c\",\"\"\r\n"));
}

// The header row quotes the field names. The trailing delimiter puts a semicolon after the last
// field of every row. With line-break replacement off, the newline of a\nb stays inside the field.
TEST(UTxtWriter, HeaderTrailingDelimiterAndOtherQuotes) {
    QTemporaryDir dir;
    TTxtWriter writer;
    writer.SetFieldNames({QStringLiteral("x\"1"), QStringLiteral("y")});
    writer.SetWriteHeader(true);
    writer.SetTrailingDelimiter(true);
    writer.SetDelimiter(QStringLiteral(";"));
    writer.SetQuote(u'\'');
    writer.SetReplaceLineBreaks(false);
    EXPECT_EQ(WriteRows(writer, dir.filePath(QStringLiteral("t.csv")),
                        {{QStringLiteral("it's"), QStringLiteral("a\nb")}}),
              QByteArray("'x\"1';'y';\r\n'it's';'a\nb';\r\n"));
}

// The writer takes the source's names, table name and types. The types were set with names in
// another case and still apply. With QuoteAll off, the integer column goes bare while the string
// column is quoted even when it holds digits.
TEST(UTxtWriter, NumericColumnsGoBareWhenNotAllAreQuoted) {
    QTemporaryDir dir;
    TTableStruct source;
    source.SetTableName(QStringLiteral("src"));
    source.SetFieldNames({QStringLiteral("Id"), QStringLiteral("Name")});
    source.SetFieldType(QStringLiteral("ID"), ftInteger);
    source.SetFieldType(QStringLiteral("name"), ftString);
    TTxtWriter writer;
    writer.InitBySourceTableStruct(source);
    writer.SetQuoteAll(false);
    EXPECT_EQ(writer.GetFieldNames(), source.FieldNames());
    EXPECT_EQ(writer.TableName(), QStringLiteral("src"));
    EXPECT_EQ(WriteRows(writer, dir.filePath(QStringLiteral("n.csv")),
                        {{QStringLiteral("12"), QStringLiteral("12")}}),
              QByteArray("12,\"12\"\r\n"));
}
