/*
 * Tests the logging pieces: the level prefixes, the file appender's stamped CRLF lines and level
 * filter, the memory appender's size cap and line form, and how loggers looked up by name pass
 * each line to the appenders attached to them. Each test attaches local appenders to a named
 * logger, logs, and detaches them before checking what arrived, because the logger returned by
 * TLog::GetLogger outlives the test while the appenders do not. The failure cases check that an
 * appender that cannot write neither throws through the logger nor keeps the line from the
 * appenders after it.
 */
#include "log/ULog.h"

#include "TestSupport.h"
#include "base/UException.h"
#include "log/ULogAppender.h"

#include <gtest/gtest.h>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

using namespace tessaline;
using tessaline::test::NewTempFolder;
using tessaline::test::ReadBytes;

namespace {

// "[yyyy-mm-dd hh:mm:ss:zzz] "
const QString StampPattern = QStringLiteral(R"(\[\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}:\d{3}\] )");

//! A file name in a fresh folder below the regular file "file", which not even root can create.
QString PathBelowAFile(const QString &name) {
    const QString folder = NewTempFolder(QStringLiteral("log"));
    QFile file(folder + QStringLiteral("/file"));
    // Opening for writing creates the empty regular file, so the returned path treats a file as a
    // folder and no file can be opened there.
    file.open(QIODevice::WriteOnly);
    return file.fileName() + u'/' + name;
}

} // namespace

TEST(LogLevel, PrefixesEndWithTab) {
    EXPECT_EQ(LogLevelPrefix(TLogLevel::Debug), QStringLiteral("[debug]\t"));
    EXPECT_EQ(LogLevelPrefix(TLogLevel::Info), QStringLiteral("[info]\t"));
    EXPECT_EQ(LogLevelPrefix(TLogLevel::Warn), QStringLiteral("[warn]\t"));
    EXPECT_EQ(LogLevelPrefix(TLogLevel::Error), QStringLiteral("[error]\t"));
    EXPECT_EQ(LogLevelPrefix(TLogLevel::Fatal), QStringLiteral("[fatal]\t"));
}

TEST(FileLogAppender, WritesStampedPrefixedLinesWithCrLfAndFiltersByLevel) {
    const QString file = NewTempFolder(QStringLiteral("log")) + QStringLiteral("/run.log");
    TFileLogAppender appender(file);
    // At info level the appender drops Debug lines, so "not written" must never reach the file.
    appender.SetLevelInfo();
    TLogger &logger = TLog::GetLogger(QStringLiteral("file-test"));
    logger.AddAppender(&appender);
    logger.Debug(QStringLiteral("not written"));
    logger.Info(QStringLiteral("start execute sql."));
    // The non-ASCII text is read back with fromUtf8, so it matches only if the appender writes
    // UTF-8.
    logger.Error(QStringLiteral("exception: Größe ✓"));
    // After removal the logger no longer writes to this file, so the "after removal" line must be
    // missing.
    logger.RemoveAppender(&appender);
    logger.Info(QStringLiteral("after removal"));

    const QString text = QString::fromUtf8(ReadBytes(file));
    // Anchored with ^ and $, the pattern admits exactly two lines, each made of bracketed stamp,
    // space, prefix, text and CRLF; the debug line or the post-removal line would break the match.
    const QRegularExpression expected(QStringLiteral("^") + StampPattern +
                                      QStringLiteral(R"(\[info\]\tstart execute sql\.\r\n)") + StampPattern +
                                      QStringLiteral("\\[error\\]\\texception: Größe ✓\\r\\n$"));
    EXPECT_TRUE(expected.match(text).hasMatch()) << text.toStdString();
}

TEST(FileLogAppender, EmptyOrUnwritableFileWritesNothingAndNeverThrows) {
    // An empty file name turns Append into a no-op rather than an error.
    TFileLogAppender silent{QString()};
    EXPECT_NO_THROW(silent.Append(QStringLiteral("[info]\tnothing")));

    // Paths that cannot be written even by root: below a regular file, a folder, below a missing folder.
    const QString belowAFile = PathBelowAFile(QStringLiteral("run.log"));
    const QString folder = NewTempFolder(QStringLiteral("log"));
    // The three paths are a file taken for a folder, the folder itself, and a path below folders
    // that do not exist.
    for (const QString &path : {belowAFile, folder, folder + QStringLiteral("/missing/dir/run.log")}) {
        SCOPED_TRACE(path.toStdString());
        TFileLogAppender broken(path);
        EXPECT_NO_THROW(broken.Append(QStringLiteral("[info]\tx")));
        // The shared routine still reports the failure to callers that write a file of their own.
        EXPECT_THROW(AppendLogLine(path, QStringLiteral("[info]\tx")), Exception);
    }
    // The appender must not have replaced the blocking file with a folder.
    EXPECT_TRUE(QFileInfo(belowAFile.section(u'/', 0, -2)).isFile());
    // Nor may it have created the missing folders or any file in the folder.
    EXPECT_TRUE(QDir(folder).isEmpty());
}

namespace {

//! An appender whose every write fails.
class TThrowingAppender : public TLogAppender {
public:
    // Every call throws, standing for an appender whose disk is full.
    void Append(const QString &) override { throw Exception(QStringLiteral("disk full")); }
};

//! Logs when it goes, as a connection or a tunnel does.
class TLogsOnDestruction {
public:
    explicit TLogsOnDestruction(TLogger &logger) : m_logger(logger) {}
    // Destructors are noexcept by default, so an exception escaping Error here would call
    // std::terminate; the test passes only if the logger swallows it.
    ~TLogsOnDestruction() { m_logger.Error(QStringLiteral("closing")); }

private:
    TLogger &m_logger;
};

} // namespace

TEST(Logger, AnAppenderThatFailsLosesTheLineWithoutThrowingOrKeepingItFromTheOthers) {
    TFileLogAppender unwritable(PathBelowAFile(QStringLiteral("exception.log")));
    TThrowingAppender throwing;
    TMemoryLogAppender memory;
    // The memory appender comes last, so it shows that the two failing appenders before it do not
    // stop the line.
    const std::vector<TLogAppender *> appenders = {&unwritable, &throwing, &memory};
    TLogger &logger = TLog::GetLogger(QStringLiteral("failing-appenders"));
    for (TLogAppender *appender : appenders)
        logger.AddAppender(appender);

    EXPECT_NO_THROW(logger.Error(QStringLiteral("first")));
    // A destructor that logs through them ends normally instead of terminating the program.
    { TLogsOnDestruction object(logger); }
    for (TLogAppender *appender : appenders)
        logger.RemoveAppender(appender);

    // Exactly two lines: "first", then the destructor's "closing", each kept despite both earlier
    // failures.
    ASSERT_EQ(memory.Lines().size(), 2);
    // A memory line is the stamp, a tab, the prefix and the text, hence the tab before "[error]".
    EXPECT_TRUE(memory.Lines().at(0).endsWith(QStringLiteral("\t[error]\tfirst")));
    EXPECT_TRUE(memory.Lines().at(1).endsWith(QStringLiteral("\t[error]\tclosing")));
}

TEST(Log, LoggerNamesIgnoreCaseAndLoggerWithoutAppendersDoesNothing) {
    // Names compare case-insensitively, so both lookups return the same logger object.
    EXPECT_EQ(&TLog::GetLogger(QStringLiteral("cmdline")), &TLog::GetLogger(QStringLiteral("CmdLine")));
    EXPECT_EQ(&TLog::CmdLine(), &TLog::GetLogger(QStringLiteral("CMDLINE")));
    EXPECT_EQ(&TLog::Global(), &TLog::GetLogger(QStringLiteral("global")));
    // A logger with no appenders drops the line without error.
    EXPECT_NO_THROW(TLog::GetLogger(QStringLiteral("empty")).Error(QStringLiteral("x")));
}

TEST(Log, DebugMessageReachesDebugMemoryLogButNotErrorLevelFile) {
    // The memory log is installed once; later calls return the same appender, and it receives the
    // Global logger's lines.
    TMemoryLogAppender &memory = TLog::InstallDebugMemoryLog();
    EXPECT_EQ(&memory, TLog::DebugMemoryLog());
    EXPECT_EQ(&memory, &TLog::InstallDebugMemoryLog()) << "installed once";
    const QString file = NewTempFolder(QStringLiteral("log")) + QStringLiteral("/exception.log");
    TFileLogAppender exceptionLog(file);
    // At error level the file keeps out the debug line that the memory log still records.
    exceptionLog.SetLevelError();
    TLog::Global().AddAppender(&exceptionLog);
    TLog::Global().Debug(QStringLiteral("debug-only message"));
    TLog::Global().Error(QStringLiteral("error message"));
    TLog::Global().RemoveAppender(&exceptionLog);

    const QString memoryText = memory.GetText();
    EXPECT_TRUE(memoryText.contains(QStringLiteral("\t[debug]\tdebug-only message\r\n")));
    EXPECT_TRUE(memoryText.contains(QStringLiteral("\t[error]\terror message\r\n")));
    const QString fileText = QString::fromUtf8(ReadBytes(file));
    EXPECT_FALSE(fileText.contains(QStringLiteral("debug-only")));
    // In the file the bracketed stamp is followed by a space before the prefix, unlike the memory
    // log's tab.
    EXPECT_TRUE(fileText.contains(QStringLiteral("] [error]\terror message\r\n")));
}

TEST(MemoryLogAppender, CapIsCheckedOnEvery1001stAppend) {
    // The cap is 1024 characters of text.
    TMemoryLogAppender appender(1024);
    const QString line(100, QLatin1Char('x'));
    for (int i = 1; i <= 1000; ++i)
        appender.Append(line);
    // 1000 lines of over 100 characters each are far above the cap, yet all of them are kept,
    // since no check has run yet.
    EXPECT_EQ(appender.Lines().size(), 1000) << "no check before the 1,001st append";

    appender.Append(QStringLiteral("last"));
    const QString text = appender.GetText();
    // The 1,001st append trims the text to exactly 1024 characters: a run of dots marks the cut
    // and the newest line stays at the end.
    EXPECT_EQ(text.size(), 1024);
    EXPECT_TRUE(text.startsWith(QStringLiteral("......")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("\tlast\r\n")));

    // The counter starts again: the next check is 1,001 appends later.
    for (int i = 1; i <= 1000; ++i)
        appender.Append(line);
    // These 1000 appends go unchecked, so the text grows past the cap again; the next append is
    // the 1,001st and trims it.
    EXPECT_GT(appender.GetText().size(), 1024);
    appender.Append(line);
    EXPECT_EQ(appender.GetText().size(), 1024);
}

TEST(MemoryLogAppender, LineIsStampTabTextAndZeroCapNeverTrims) {
    // A cap of 0 means no limit: all 2000 lines are kept.
    TMemoryLogAppender appender(0);
    const QString line(100, QLatin1Char('y'));
    for (int i = 0; i < 2000; ++i)
        appender.Append(line);
    EXPECT_EQ(appender.Lines().size(), 2000);
    // In Lines the stamp has no brackets and no CRLF follows, though GetText ends each line with
    // CRLF.
    const QRegularExpression form(QStringLiteral(R"(^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}:\d{3}\ty{100}$)"));
    EXPECT_TRUE(form.match(appender.Lines().first()).hasMatch()) << appender.Lines().first().toStdString();
    appender.Clear();
    EXPECT_TRUE(appender.GetText().isEmpty());
}
