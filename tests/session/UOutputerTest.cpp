/*
 * Tests three outputers that report a conversion. TLogConvertOutputer follows a TConvertStatus and
 * writes time-stamped, level-tagged lines to its own log file. TProgressConvertOutputer passes
 * messages to its OnMessage callback and drives a progress monitor. TProgressBatchOutputer counts
 * the items of a batch. Each status test calls Start, then sets texts and fires DoError, DoNotice
 * or DoProgress, then sets the result and calls Finish. It then checks what was written or
 * displayed.
 */
#include "session/UOutputer.h"

#include "TestSupport.h"
#include "engine/UConvertStatus.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace tessaline {
namespace {

// The log lines of a file without their time stamps.
QStringList LoggedTexts(const QString &fileName) {
    QStringList texts;
    const QString all = QString::fromUtf8(test::ReadBytes(fileName));
    // The pattern is anchored, so only a leading "[...] " stamp goes. A level tag such as
    // "[error]" is followed by a tab, not a space, so it is kept for the assertions.
    static const QRegularExpression stamp(QStringLiteral("^\\[[^\\]]*\\] "));
    for (QString line : all.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        texts.append(line.remove(stamp));
    return texts;
}

//! A command-line outputer that follows a status and writes a log file of its own.
class TLogConvertOutputerTest : public ::testing::Test {
protected:
    // The log file and status are given before Attach. The tests only drive the status after
    // SetUp, so every event they fire reaches an attached outputer.
    void SetUp() override {
        outputer.SetLogFile(log);
        outputer.SetStatus(&status);
        outputer.Attach();
    }

    // gtest builds a new fixture for each test, so each test logs into a fresh temporary folder
    // and reads only its own lines.
    const QString log = test::NewTempFolder(QStringLiteral("outputer")) + QStringLiteral("/run.log");
    TConvertStatus status;
    TLogConvertOutputer outputer;
};

TEST_F(TLogConvertOutputerTest, WritesErrorsNoticesAndTheItemResult) {

    status.Start();
    status.SetLastErrorText(QStringLiteral("Write Data Error, at:  Row 3\r\nboom"));
    // An error text with a CRLF inside becomes two log lines. Only the first line carries the
    // "[error]" tag.
    status.DoError();
    status.SetNoticeText(QStringLiteral("Maxinum error count (1) exceeded. "));
    // A notice is logged at error level, as the third expected line shows.
    status.DoNotice();
    // Progress writes nothing to the log: six lines are expected, and none comes from this call.
    status.DoProgress();
    status.SetReaderDesc(QStringLiteral("From Table: main.t"));
    status.SetWriterDesc(QStringLiteral("To Table: \"public\".\"t\""));
    status.SetConvertedRows(8);
    status.SetErrorCount(2);
    status.Finish();

    const QStringList texts = LoggedTexts(log);
    // On failure, the streamed join prints every logged line, which shows what was written
    // instead.
    ASSERT_EQ(texts.size(), 6) << texts.join(QLatin1Char('\n')).toStdString();
    // Every line names its level, so that a search for errors finds each failure.
    EXPECT_EQ(texts.at(0), QStringLiteral("[error]\tWrite Data Error, at:  Row 3"));
    EXPECT_EQ(texts.at(1), QStringLiteral("boom"));
    EXPECT_EQ(texts.at(2), QStringLiteral("[error]\tMaxinum error count (1) exceeded. "));
    EXPECT_EQ(texts.at(3), QStringLiteral("[info]\tFrom Table: main.t"));
    EXPECT_EQ(texts.at(4), QStringLiteral("[info]\tTo Table: \"public\".\"t\""));
    // With 2 rows that could not be converted, the result line is logged at error level and ends
    // with their count. The elapsed time is always hh:mm:ss, followed by a period.
    EXPECT_TRUE(
        QRegularExpression(
            QStringLiteral("^\\[error\\]\t8 records    Elapsed: \\d\\d:\\d\\d:\\d\\d\\.  2 rows can not "
                           "convert\\.$"))
            .match(texts.at(5))
            .hasMatch())
        << texts.at(5).toStdString();
}

TEST_F(TLogConvertOutputerTest, ItemWithoutErrorsOrDescriptionsIsOneLine) {
    status.Start();
    status.SetConvertedRows(5);
    // A reader description with no writer description and no errors still yields only the result
    // line, at info level.
    status.SetReaderDesc(QStringLiteral("From Table: t"));
    status.Finish();
    const QStringList texts = LoggedTexts(log);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts.at(0).startsWith(QStringLiteral("[info]\t5 records    Elapsed: ")));
    EXPECT_FALSE(texts.at(0).contains(QStringLiteral("can not convert")));
}

TEST_F(TLogConvertOutputerTest, ErrorLinesNameTheItemOfASessionOfMany) {
    // While an item label is set, error lines get it as a prefix, followed by ": ".
    outputer.SetItemLabel(QStringLiteral("orders -> ORDERS"));
    status.Start();
    status.SetLastErrorText(QStringLiteral("Write Data Error, at:  Row 3"));
    status.DoError();
    // Lines given straight to Output default to info level and carry no label, even while the
    // label is set.
    outputer.Output(QStringLiteral("Start Convert"));
    outputer.SetItemLabel(QString());
    outputer.Output(QStringLiteral("Convert Failed"), TLogLevel::Error);
    EXPECT_EQ(LoggedTexts(log), (QStringList{"[error]\torders -> ORDERS: Write Data Error, at:  Row 3",
                                             "[info]\tStart Convert", "[error]\tConvert Failed"}));
}

TEST(TProgressConvertOutputerTest, FollowsTheItemAndShowsItsResultAndNote) {
    TConvertStatus status;
    TProgressConvertOutputer outputer;
    QStringList messages;
    outputer.OnMessage = [&](const QString &line) { messages.append(line); };
    outputer.SetStatus(&status);
    outputer.Attach();

    // With 250 rows, the monitor's step is 3, so the display only moves on counts divisible by 3.
    status.SetTotalRows(250);
    status.Start();
    EXPECT_EQ(outputer.Monitor().Step(), 3);
    status.SetConvertedRows(125);
    status.DoProgress();
    // 125 is not a multiple of 3, so the bar stays at 0. 126 is a multiple (42 × 3), and 126 of
    // 250 shows as "50 %".
    EXPECT_EQ(outputer.Monitor().Display().BarPosition, 0); // 125 is off the step of 3
    status.SetConvertedRows(126);
    status.DoProgress();
    EXPECT_EQ(outputer.Monitor().Display().PercentText, QStringLiteral("50 %"));

    status.SetLastErrorText(QStringLiteral("Set Value Error"));
    status.DoError();
    status.SetNoticeText(QStringLiteral("Maxinum error count (1) exceeded. "));
    status.SetReaderDesc(QStringLiteral("From Table: a"));
    status.SetWriterDesc(QStringLiteral("To Table: b"));
    status.SetErrorCount(2);
    status.SetConvertedRows(248);
    status.Finish();

    // Only the error text and the result line reach OnMessage. The notice reaches the display's
    // note instead, after "Error, please see log.    ".
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages.at(0), QStringLiteral("Set Value Error"));
    EXPECT_TRUE(messages.at(1).startsWith(QStringLiteral("248 records,    Elapsed: ")));
    EXPECT_TRUE(messages.at(1).endsWith(
        QStringLiteral(".    From Table: a,    To Table: b.    2 rows can not convert.")));
    EXPECT_EQ(outputer.Monitor().Display().InfoText, messages.at(1));
    EXPECT_EQ(outputer.Monitor().Display().NoteText,
              QStringLiteral("Error, please see log.    Maxinum error count (1) exceeded. "));
}

// An item whose status is "Failed" is not counted as done, but "Partly" is. So 3 items give 2
// done, and the bar stands at 2.
TEST(TProgressBatchOutputerTest, CountsItemsThatDidNotFail) {
    TProgressBatchOutputer outputer(QStringLiteral("tables"));
    outputer.Reset();
    outputer.SetTotal(3);
    const struct {
        const char *Item;
        const char *Status;
    } items[] = {{"a", "Success"}, {"b", "Failed"}, {"c", "Partly"}};
    for (const auto &item : items) {
        outputer.StartItem(QString::fromLatin1(item.Item));
        outputer.SetItemStatus(QString::fromLatin1(item.Status));
        outputer.SetItemRecords(10);
        outputer.SetItemDest(QString::fromLatin1(item.Item).toUpper());
    }
    // The argument is the records total that ends the info text, 20 here, not the sum of the 10
    // records set per item.
    outputer.Finish(20);
    EXPECT_EQ(outputer.DoneItems(), 2);
    EXPECT_EQ(outputer.Monitor().Display().BarPosition, 2);
    EXPECT_TRUE(outputer.Monitor().Display().InfoText.startsWith(QStringLiteral("2 tables / 3 tables")));
    EXPECT_TRUE(outputer.Monitor().Display().InfoText.endsWith(QStringLiteral("    Total Records: 20")));
}

} // namespace
} // namespace tessaline
