#include "session/ULogonBatchFileCreator.h"

#include "TestSupport.h"
#include "base/UException.h"
#include "base/UMyIniFile.h"
#include "db/UPasswordCipher.h"
#include "kinds/mssql/UMsSqlDBLogonOption.h"
#include "kinds/oracle/UOracleDBLogonOption.h"
#include "kinds/postgres/UPostgresDBLogonOption.h"
#include "kinds/sqlite/USqliteDBLogonOption.h"

#include <gtest/gtest.h>
#include <optional>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

using namespace tessaline;
using namespace tessaline::test;

namespace {

// Fills every setting a valid logon of this kind needs; tests then clear one setting to get a
// specific validation message.
void FillMsSql(TMsSqlDBLogonOption &option, const QString &password = QStringLiteral("pa55 word")) {
    option.SetUsername(QStringLiteral("sa"));
    option.SetPassword(password);
    option.SetServer(QStringLiteral("db1\\SQLEXPRESS"));
    option.SetPort(QStringLiteral("1433"));
    option.SetDatabase(QStringLiteral("sales"));
    option.SetAuthentication(TMsSqlDBLogonOption::ServerAuthentication);
}

// The password comes from the caller so tests can try quotes in it or an empty one.
void FillPostgres(TPostgresDBLogonOption &option, const QString &password) {
    option.SetUsername(QStringLiteral("app"));
    option.SetPassword(password);
    option.SetServer(QStringLiteral("127.0.0.1"));
    option.SetPort(QStringLiteral("5432"));
    option.SetDatabase(QStringLiteral("shop"));
}

// A failed ASSERT here returns only from this void helper, so the calling test goes on and fails
// later on the file's content.
void WriteFile(const QString &fileName, const QByteArray &bytes) {
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

//! A program that records the arguments it was started with, NUL-separated, in "<its path>.args", and
//! the locale its character set comes from in "<its path>.locale".
QString NewStandInProgram(const QString &folder) {
    // mkpath also creates the parent folders, whose names hold shell metacharacters.
    QDir().mkpath(folder);
    // The blank in "stand in" makes any unquoted use of the path in the script split it into two
    // words.
    const QString program = folder + QStringLiteral("/stand in");
    // $0 is the path the script was started with, so both record files land beside the program
    // wherever it is started from.
    WriteFile(program, "#!/bin/sh\nprintf '%s\\0' \"$@\" > \"$0.args\"\n"
                       "printf '%s' \"${LC_ALL:-${LC_CTYPE:-${LANG:-}}}\" > \"$0.locale\"\n");
    // Without the owner execute bit the generated script could not exec the program.
    QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner);
    return program;
}

QStringList RecordedArguments(const QString &program) {
    // Every argument ends with a NUL, so the split leaves one empty string after the last
    // argument, which is removed below. An empty argument in the middle is kept.
    QStringList arguments = QString::fromUtf8(ReadBytes(program + QStringLiteral(".args"))).split(QChar(0));
    if (!arguments.isEmpty() && arguments.last().isEmpty())
        arguments.removeLast();
    return arguments;
}

class LogonBatchFileCreator : public ::testing::Test {
protected:
    // The dialog runner is static, shared by all creators. Clearing it after each test keeps the
    // lambda from Shown, which holds a reference to a local that no longer exists, from being
    // called by later tests.
    void TearDown() override { TLogonBatchFileCreator::SetDialogRunner(nullptr); }

    //! The options the dialog would be shown with, or none when no dialog was shown.
    std::optional<TLogonBatchOptions> Shown(const std::function<void(TLogonBatchFileCreator &)> &call,
                                            TDBLogonOption *source, TDBLogonOption *dest) {
        std::optional<TLogonBatchOptions> shown;
        // The runner copies the options when the dialog would open, so the test sees what the
        // creator prepared without a real dialog.
        TLogonBatchFileCreator::SetDialogRunner([&shown](TLogonBatchOptions &options) { shown = options; });
        TLogonBatchFileCreator creator(source, dest);
        call(creator);
        return shown;
    }
};

} // namespace

TEST(LogonBatchOptions, ValidateReportsTheFirstMissingSettingInOrder) {
    struct {
        const char *name;
        bool sourceValid, targetValid;
        QString session, log, batch;
        QString expected; // empty: valid
    } const cases[] = {
        {"source logon first", false, false, "", "", "", "Please choose Server."},
        {"then target logon", true, false, "", "", "", "Please enter Username."},
        {"then session file", true, true, "", "", "", "Please enter sessoin file name."},
        {"then log file", true, true, "/j/a.uld", "", "", "Please enter log file name."},
        {"then batch file", true, true, "/j/a.uld", "/j/a.log", "", "Please enter batch file name."},
        {"all there", true, true, "/j/a.uld", "/j/a.log", "/j/a.sh", ""},
    };
    // Each case satisfies one more condition than the one before it. The expected message is the
    // first failure in the order source logon, target logon, session, log, batch, and it is
    // compared verbatim.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TMsSqlDBLogonOption source;
        FillMsSql(source);
        // With no server the source fails first, ahead of the still empty target.
        if (!c.sourceValid)
            source.SetServer(QString());
        TOracleDBLogonOption target;
        // Left unfilled, the target's first missing setting is its username.
        if (c.targetValid) {
            target.SetUsername(QStringLiteral("scott"));
            target.SetPassword(QStringLiteral("tiger"));
            target.SetDatabase(QStringLiteral("ORCL"));
        }
        TLogonBatchOptions options(&source, &target);
        options.SetSessionFile(c.session);
        options.SetLogFile(c.log);
        options.SetBatchFile(c.batch);
        // Validate returns true exactly when the message is empty.
        EXPECT_EQ(options.Validate(), c.expected.isEmpty());
        EXPECT_EQ(options.ErrorMessage(), c.expected);
    }
}

TEST(LogonBatchOptions, ValidateWithoutLogonsNeedsOnlyTheFilesAndForgetsAnEarlierFailure) {
    // With no logon objects only the three file names are checked, and the first Validate fails on
    // the empty session file and sets a message.
    TLogonBatchOptions options(nullptr, nullptr);
    EXPECT_FALSE(options.Validate());
    options.SetSessionFile(QStringLiteral("/j/a.uld"));
    options.SetLogFile(QStringLiteral("/j/a.log"));
    options.SetBatchFile(QStringLiteral("/j/a.sh"));
    // A later successful Validate must clear that earlier message.
    EXPECT_TRUE(options.Validate());
    EXPECT_EQ(options.ErrorMessage(), QString());
}

// Blanks, quotes, $, backquotes and a command substitution in every path: none of them may change
// what the script runs.
TEST(LogonBatchOptions, CreateStoresBothLogonsAndAScriptThatStartsTheProgramWithExactlyTheTwoPaths) {
    // The folder and program names hold blanks, quotes, $, backquotes, a command substitution and
    // a semicolon. Any unquoted or double-quoted expansion in the script would split the path or
    // run a command.
    const QString folder =
        NewTempFolder(QStringLiteral("batch")) + QStringLiteral("/my jobs $HOME `id` 'q' \"d\"");
    const QString program = NewStandInProgram(folder + QStringLiteral("/bin $(touch pwned) ;"));
    const QString session = folder + QStringLiteral("/it's a $x.uld");
    const QString log = folder + QStringLiteral("/it's a $x.log");
    const QString batch = folder + QStringLiteral("/run it.sh");
    // The session file already has a Load key that must survive. It also has a SourceDB key that
    // the new logon does not write, which must be gone afterwards.
    WriteFile(session, "[Load]\r\nSourceTable=orders\r\n[SourceDB]\r\nSSHPassword=0011\r\n");
    // The old batch file is longer than the new script, so a tail left over from it would show in
    // the line count below.
    WriteFile(batch, "old content that is much longer than the new script, line after line\n");

    TMsSqlDBLogonOption source;
    FillMsSql(source);
    TPostgresDBLogonOption target;
    FillPostgres(target, QStringLiteral("s3cret"));
    TLogonBatchOptions options(&source, &target);
    options.SetProgramFile(program);
    options.SetSessionFile(session);
    options.SetLogFile(log);
    options.SetBatchFile(batch);
    options.Create();

    const TMyIniFile ini(session);
    EXPECT_EQ(ini.ReadString("Load", "SourceTable", ""), "orders");
    EXPECT_EQ(ini.ReadString("SourceDB", "DBType", ""), "SQL Server");
    EXPECT_EQ(ini.ReadString("SourceDB", "Server", ""), "db1\\SQLEXPRESS");
    EXPECT_FALSE(ini.ValueExists("SourceDB", "SSHPassword")) << "a key of an earlier logon stayed";
    EXPECT_EQ(ini.ReadString("TargetDB", "DBType", ""), "PostgreSQL");
    EXPECT_EQ(ini.ReadString("TargetDB", "Database", ""), "shop");
    // Passwords are stored encrypted with a flag. DecryptPassword recovers them, and the raw file
    // must contain neither plain password.
    EXPECT_EQ(ini.ReadString("SourceDB", "PasswordEncrypted", ""), "1");
    EXPECT_EQ(DecryptPassword(ini.ReadString("SourceDB", "Password", "")), "pa55 word");
    EXPECT_EQ(DecryptPassword(ini.ReadString("TargetDB", "Password", "")), "s3cret");
    const QByteArray sessionBytes = ReadBytes(session);
    EXPECT_FALSE(sessionBytes.contains("pa55 word"));
    EXPECT_FALSE(sessionBytes.contains("s3cret"));

    const QString script = QString::fromUtf8(ReadBytes(batch));
    EXPECT_TRUE(script.startsWith("#!/bin/sh\n"));
    // Exactly one line starts with exec and the script has three line ends in all, with no
    // carriage returns.
    EXPECT_EQ(script.count(QStringLiteral("\nexec ")), 1) << script.toStdString();
    EXPECT_EQ(script.count(u'\n'), 3) << script.toStdString();
    EXPECT_FALSE(script.contains(u'\r'));
    // Create sets the execute bit, so QProcess::execute can start the script directly.
    EXPECT_TRUE(QFileInfo(batch).isExecutable());

    EXPECT_EQ(QProcess::execute(batch, {}), 0);
    EXPECT_EQ(RecordedArguments(program), QStringList({"session=" + session, "logfile=" + log}));
    // The command substitution in the program folder name must not have run, either in that folder
    // or in the current one.
    EXPECT_FALSE(QFileInfo::exists(folder + "/bin $(touch pwned) ;/pwned"));
    EXPECT_FALSE(QFileInfo::exists("pwned"));
}

// The program itself, started by the script with no logon argument, logs both sides on from the
// sections that Create stored.
TEST(LogonBatchOptions, TheProgramStartedByTheScriptLogsOnFromTheSessionFile) {
    // Both logons here are file databases in a folder whose name holds a quote and a $.
    const QString folder = NewTempFolder(QStringLiteral("batch-program")) + QStringLiteral("/it's $here");
    QDir().mkpath(folder);
    const QString session = folder + QStringLiteral("/a b.uld");
    const QString log = folder + QStringLiteral("/a b.log");
    WriteFile(session, "[Load]\r\nSourceTable=orders\r\n");
    TSqliteDBLogonOption source;
    source.SetDatabase(folder + QStringLiteral("/source db.sqlite"));
    TSqliteDBLogonOption target;
    target.SetDatabase(folder + QStringLiteral("/target db.sqlite"));
    TLogonBatchOptions options(&source, &target);
    // TESSALINE_PROGRAM is a compile-time path to the built program, so this run goes through the
    // real logon code.
    options.SetProgramFile(QStringLiteral(TESSALINE_PROGRAM));
    options.SetSessionFile(session);
    options.SetLogFile(log);
    options.SetBatchFile(folder + QStringLiteral("/run.sh"));
    options.Create();

    // Logged on and ran the session; its one item has no destination table, so it failed (code 1).
    EXPECT_EQ(QProcess::execute(options.BatchFile(), {}), 1);
    const QString text = QString::fromUtf8(ReadBytes(log));
    EXPECT_TRUE(text.contains(QStringLiteral("[info]\t") + session)) << text.toStdString();
    // Either text in the log would mean the program failed to log on from the stored sections.
    EXPECT_FALSE(text.contains(QStringLiteral("Can not logon"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Can not via"))) << text.toStdString();
    // The test never creates either database file itself, so both existing afterwards shows that
    // something opened each side.
    EXPECT_TRUE(QFileInfo::exists(source.Database()));
    EXPECT_TRUE(QFileInfo::exists(target.Database()));
}

TEST(LogonBatchOptions, CreateNamesTheSessionFileTheLogonsWentInto) {
    // The test changes the process's current folder and restores it before any expectation that
    // could end the test early.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(NewTempFolder(QStringLiteral("batch-relative"))));
    const QString folder = QDir::currentPath();
    const QString program = NewStandInProgram(folder + QStringLiteral("/bin"));
    TSqliteDBLogonOption source;
    source.SetDatabase(QStringLiteral("/data/shop.db"));
    // A null destination logon means only a SourceDB section is written.
    TLogonBatchOptions options(&source, nullptr);
    options.SetProgramFile(program);
    options.SetSessionFile(QStringLiteral("a.uld"));
    options.SetLogFile(QStringLiteral("a.log"));
    options.SetBatchFile(QStringLiteral("a.sh"));
    // The three names are relative and are resolved against the current folder when Create runs.
    options.Create();
    QDir::setCurrent(previous);

    EXPECT_TRUE(TMyIniFile(folder + "/a.uld").SectionExists("SourceDB"));
    EXPECT_FALSE(TMyIniFile(folder + "/a.uld").SectionExists("TargetDB"));
    // Started from another folder, as a scheduler does.
    EXPECT_EQ(QProcess::execute(folder + "/a.sh", {}), 0);
    // Started from another folder, the program still receives absolute paths under the test
    // folder.
    EXPECT_EQ(RecordedArguments(program),
              QStringList({"session=" + folder + "/a.uld", "logfile=" + folder + "/a.log"}));
}

// cron starts jobs with the C locale: the script gives the program a UTF-8 character set unless its
// caller's locale has one.
TEST(LogonBatchOptions, TheScriptStartsTheProgramWithAUtf8Locale) {
    const QString folder = NewTempFolder(QStringLiteral("batch-locale"));
    const QString program = NewStandInProgram(folder + QStringLiteral("/bin"));
    TLogonBatchOptions options(nullptr, nullptr);
    options.SetProgramFile(program);
    options.SetSessionFile(folder + "/a.uld");
    options.SetLogFile(folder + "/a.log");
    options.SetBatchFile(folder + "/a.sh");
    options.Create();
    // The program keeps the caller's locale only when the first of LC_ALL, LC_CTYPE and LANG that
    // is set names UTF-8, in either spelling; otherwise it gets C.UTF-8. For example,
    // LANG=de_DE.UTF-8 with LC_ALL=C yields C.UTF-8, because LC_ALL is read first.
    const struct {
        QStringList environment;
        const char *expected;
    } cases[] = {
        {{}, "C.UTF-8"},
        {{"LANG=C"}, "C.UTF-8"},
        {{"LANG=de_DE.UTF-8"}, "de_DE.UTF-8"},
        {{"LANG=de_DE.UTF-8", "LC_ALL=C"}, "C.UTF-8"},
        {{"LC_CTYPE=C.utf8", "LANG=C"}, "C.utf8"},
        {{"LC_ALL=en_US.ISO-8859-1"}, "C.UTF-8"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.environment.join(u' ').toStdString());
        QProcess script;
        // The environment is replaced entirely, with only a PATH for the shell's tools, so no
        // inherited locale variable can reach a case.
        script.setEnvironment(QStringList{"PATH=/usr/bin:/bin"} + c.environment);
        script.start(options.BatchFile(), {});
        ASSERT_TRUE(script.waitForFinished());
        EXPECT_EQ(script.exitCode(), 0);
        EXPECT_EQ(QString::fromUtf8(ReadBytes(program + QStringLiteral(".locale"))), c.expected);
    }
}

TEST(LogonBatchOptions, CreateRefusesInvalidOptionsAndWritesNothing) {
    const QString folder = NewTempFolder(QStringLiteral("batch-invalid"));
    TMsSqlDBLogonOption source;
    FillMsSql(source);
    source.SetDatabase(QString());
    TLogonBatchOptions options(&source, nullptr);
    options.SetSessionFile(folder + "/a.uld");
    options.SetLogFile(folder + "/a.log");
    options.SetBatchFile(folder + "/a.sh");
    try {
        options.Create();
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), "Please choose Database.");
    }
    // Validation fails before anything is written, so the folder holds no session, log or batch
    // file.
    EXPECT_TRUE(QDir(folder).isEmpty());
}

TEST(LogonBatchOptions, ABatchFileThatCannotBeWrittenRaises) {
    const QString folder = NewTempFolder(QStringLiteral("batch-unwritable"));
    TLogonBatchOptions options(nullptr, nullptr);
    options.SetSessionFile(folder + "/a.uld");
    options.SetLogFile(folder + "/a.log");
    options.SetBatchFile(folder + "/no such folder/a.sh");
    // The batch file's folder does not exist, so writing the script fails and Create must throw
    // the library Exception.
    EXPECT_THROW(options.Create(), Exception);
}

// ShellQuote must turn any text into one shell word that comes back unchanged, including the empty
// text, quotes, a newline and non-ASCII letters.
TEST(LogonBatchOptions, ShellQuotingKeepsEveryTextOneLiteralWord) {
    const QStringList texts = {"plain",
                               "",
                               "a b",
                               "it's",
                               "''",
                               "$HOME",
                               "`id`",
                               "$(id)",
                               "a\"b",
                               "back\\slash",
                               "semi;colon && echo x",
                               "*",
                               "line\nbreak",
                               "Köln 山田"};
    for (const QString &text : texts) {
        SCOPED_TRACE(text.toStdString());
        QProcess shell;
        // printf '%s' prints its single argument without a newline or escape handling, so the
        // output equals the text only if the quoting kept it one literal word.
        shell.start("/bin/sh", {"-c", "printf '%s' " + ShellQuote(text)});
        ASSERT_TRUE(shell.waitForFinished());
        EXPECT_EQ(QString::fromUtf8(shell.readAllStandardOutput()), text);
    }
}

TEST(LogonBatchOptions, WindowsBatchLineQuotesEveryPathAndLeavesNoVariableToExpand) {
    // The expected line has the quoted program, two blanks, then session= and logfile= with quoted
    // paths, ending in CRLF.
    EXPECT_EQ(WindowsBatchText("C:\\Apps\\Tessaline.exe", "session", "D:\\jobs\\a.uld", "D:\\jobs\\a.log"),
              "\"C:\\Apps\\Tessaline.exe\"  session=\"D:\\jobs\\a.uld\" logfile=\"D:\\jobs\\a.log\"\r\n");
    // Percent signs are doubled, so neither "100%" nor "%PATH%" is expanded when the batch line
    // runs.
    EXPECT_EQ(WindowsBatchText("C:\\T.exe", "session", "D:\\100% %PATH%\\a.uld", "D:\\a.log"),
              "\"C:\\T.exe\"  session=\"D:\\100%% %%PATH%%\\a.uld\" logfile=\"D:\\a.log\"\r\n");
}

TEST_F(LogonBatchFileCreator, CreateBatchFileForPresetsTheLogAndBatchFilesBesideTheSession) {
    // The batch extension depends on the platform, so the expected names are built from it.
    const QString ext = BatchFileExtension();
    struct {
        QString session, log, batch;
    } const cases[] = {
        {"/jobs/a.uld", "/jobs/a.log", "/jobs/a" + ext},
        {"D:\\jobs\\a.uld", "D:\\jobs\\a.log", "D:\\jobs\\a" + ext},
        // Only the file name's own extension is replaced.
        {"/data.uld/a.uld", "/data.uld/a.log", "/data.uld/a" + ext},
        {"/jobs/a.b.ulq", "/jobs/a.b.log", "/jobs/a.b" + ext},
        // Without an extension the files get one rather than the session file's own name.
        {"/my.jobs/a", "/my.jobs/a.log", "/my.jobs/a" + ext},
        {"/jobs/.uld", "/jobs/.uld.log", "/jobs/.uld" + ext},
    };
    TMsSqlDBLogonOption source;
    FillMsSql(source);
    TSqliteDBLogonOption target;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.session.toStdString());
        const auto shown =
            Shown([&c](TLogonBatchFileCreator &creator) { creator.CreateBatchFileFor(c.session); }, &source,
                  &target);
        // The runner must have been called, meaning the dialog would have been shown.
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->SessionFile(), c.session);
        EXPECT_EQ(shown->LogFile(), c.log);
        EXPECT_EQ(shown->BatchFile(), c.batch);
        // The options point at the very logon objects passed to the creator.
        EXPECT_EQ(shown->SourceOption(), &source);
        EXPECT_EQ(shown->DestOption(), &target);
    }
}

TEST_F(LogonBatchFileCreator, CreateBatchFileStartsEmptyAndNothingHappensWithoutADialog) {
    const auto shown =
        Shown([](TLogonBatchFileCreator &creator) { creator.CreateBatchFile(); }, nullptr, nullptr);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->ArgKey(), "session");
    EXPECT_EQ(shown->SessionFile(), QString());
    EXPECT_EQ(shown->LogFile(), QString());
    EXPECT_EQ(shown->BatchFile(), QString());

    // With no runner installed, both calls must return without showing anything and without
    // throwing.
    TLogonBatchFileCreator::SetDialogRunner(nullptr);
    TLogonBatchFileCreator creator(nullptr, nullptr);
    creator.CreateBatchFile();
    creator.CreateBatchFileFor("/jobs/a.uld");
}

TEST(LogonBatchOptions, PanelsShowTheKindAndTheCommandLineWithThePasswordHidden) {
    TMsSqlDBLogonOption msSql;
    FillMsSql(msSql);
    TPostgresDBLogonOption quoted;
    FillPostgres(quoted, QStringLiteral("ab\"cd"));
    TPostgresDBLogonOption empty;
    FillPostgres(empty, QString());
    TSqliteDBLogonOption sqlite;
    sqlite.SetDatabase(QStringLiteral("/data/shop.db"));

    TLogonBatchOptions options(&msSql, &sqlite);
    EXPECT_EQ(options.SourcePanelTitle(), "SQL Server (Source DB)");
    // The panel text is the logon's command-line text, with the password value replaced by six
    // asterisks and the rest unchanged.
    EXPECT_EQ(options.SourcePanelText(), " mssql_username=\"sa\" mssql_password=\"******\" "
                                         "mssql_server=\"db1\\SQLEXPRESS\" mssql_port=\"1433\" "
                                         "mssql_database=\"sales\" mssql_auth=\"SQL Server Authentication\"");
    // A logon without a password key shows its text unchanged.
    EXPECT_EQ(options.TargetPanelTitle(), "SQLite (Target DB)");
    EXPECT_EQ(options.TargetPanelText(), sqlite.GetCmdLineText());

    const QString hiddenPostgres = " pg_username=\"app\" pg_password=\"******\" pg_server=\"127.0.0.1\" "
                                   "pg_port=\"5432\" pg_database=\"shop\"";
    // A double quote inside the password must not leave its tail in view.
    EXPECT_EQ(TLogonBatchOptions(&quoted, nullptr).SourcePanelText(), hiddenPostgres);
    // An empty password is hidden in the same way, so the panel does not show whether one was set.
    EXPECT_EQ(TLogonBatchOptions(nullptr, &empty).TargetPanelText(), hiddenPostgres);

    const TLogonBatchOptions none(nullptr, nullptr);
    EXPECT_EQ(none.SourcePanelTitle(), QString());
    EXPECT_EQ(none.SourcePanelText(), QString());
    EXPECT_EQ(none.TargetPanelTitle(), QString());
    EXPECT_EQ(none.TargetPanelText(), QString());
}
