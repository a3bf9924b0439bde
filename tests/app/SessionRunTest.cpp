/*
 * Runs the conversion program as a separate process against SQLite files and checks both what it
 * logs and what ends up in the target tables. The SessionRun fixture builds fresh source and
 * target databases in a new temporary folder. TSessionFiles then saves session files of each
 * convert type. Run starts the program with the given arguments and the fixture's log file, and
 * keeps the exit code. Filters such as Outline, LinesAtLevel and ValidateLines reduce the log to
 * the lines a test compares. The databases must exist before m_files, because m_files points the
 * application globals at their factories and options until it is destroyed.
 */
#include "SessionRunScenarios.h"
#include "app/UCmdLineProcessor.h"
#include "base/UStrUtils.h"
#include "session/ULogonBatchFileCreator.h"

#include <functional>
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

using namespace tessaline;
using namespace tessaline::test;

namespace {

class SessionRun : public ::testing::Test {
protected:
    // Every test starts from Fresh, so no test sees rows or session files that another test left
    // behind.
    void SetUp() override { Fresh(); }

    //! New source and target databases in a new folder.
    void Fresh() {
        // m_files holds references to the current databases, and its destructor puts the
        // application globals back. It is therefore dropped first, while the databases it refers
        // to still exist, and before they are replaced.
        m_files.reset();
        m_folder = NewTempFolder(QStringLiteral("session-run"));
        m_log = m_folder + QStringLiteral("/run.log");
        // Both sides are SQLite files in the new folder; the source file's path is also what the
        // source's command-line keys name.
        m_source = TRunDB::Sqlite(m_folder + QStringLiteral("/source.db"));
        m_target = TRunDB::Sqlite(m_folder + QStringLiteral("/target.db"));
        // Seed data: customers has 3 rows, and Bob's date is NULL so a NULL has to survive the
        // copy; 'Zoë' checks non-ASCII text. customers_old has 1 row and orders has 2.
        m_source->Run(
            QStringLiteral("create table customers (id integer primary key, name varchar(20), born date);"
                           "insert into customers values (1, 'Ann', '2001-02-03');"
                           "insert into customers values (2, 'Bob', NULL);"
                           "insert into customers values (3, 'Zoë', '1999-12-31');"
                           "create table customers_old (id integer, name varchar(20), born date);"
                           "insert into customers_old values (7, 'Old', '1980-01-01');"
                           "create table orders (id integer, amount numeric(10,2));"
                           "insert into orders values (10, 5.5);"
                           "insert into orders values (11, 7.25);"));
        // The target starts with just these two empty tables; several tests check that Tables()
        // still returns exactly them, to prove nothing was created.
        m_target->Run(QStringLiteral("create table clients (id integer, name varchar(20), born date);"
                                     "create table orders_copy (id integer, amount numeric(10,2));"));
        // Built last, after both connections are open, because it hands their factories and logon
        // options to the globals and to the batch-file creator.
        m_files = std::make_unique<TSessionFiles>(*m_source, *m_target);
    }
    // Every run writes to m_log, which RunProgram deletes first, so the lines returned belong to
    // this run alone. m_exitCode becomes -1 when the process does not end normally.
    QStringList Run(const QStringList &arguments) {
        return RunProgram(Program, arguments, m_log, QProcessEnvironment::systemEnvironment(), &m_exitCode);
    }

    // Uses the shared Columns list for both sides, so the source and destination columns match by
    // name and rows are appended.
    std::unique_ptr<TConvertSession> TableToTable(const QString &source, const QString &dest) {
        return m_files->TableToTable(source, dest, Columns);
    }
    std::unique_ptr<TConvertSession> TablesToTables(const QList<TItemMapItem> &items,
                                                    const QList<QPair<QString, QString>> &fieldsMaps) {
        return m_files->TablesToTables(items, fieldsMaps);
    }

    QString m_folder;
    QString m_log;
    //! The exit code of the last Run.
    int m_exitCode = -1;
    std::unique_ptr<TRunDB> m_source;
    std::unique_ptr<TRunDB> m_target;
    std::unique_ptr<TSessionFiles> m_files;
};

} // namespace

// Runs the parameterized SessionRunOn suite with SQLite as both source and target kind, and names
// the instance through RunKindsName.
INSTANTIATE_TEST_SUITE_P(Sqlite, SessionRunOn, ::testing::Values(TRunKinds{"Sqlite", "Sqlite"}),
                         RunKindsName);

// Both sides from the command line's keys: one SQLite file is source and target.
TEST_F(SessionRun, LogonsFromTheCommandLineKeys) {
    // Saved without the SourceDB and TargetDB sections, so both logons can only come from the
    // command line.
    const QString file = m_files->Save(*TableToTable(QStringLiteral("customers"), QStringLiteral("copy")),
                                       m_folder, QStringLiteral("job"), false);
    // The destination goes into the source file: only the source's keys are passed, so that one
    // file is both source and target.
    m_source->Run(QStringLiteral("create table copy (id integer, name varchar(20), born date)"));
    // The two kind names differ in case, yet both are logged as "Sqlite" further down. CmdKeys
    // adds sqlite_database= with the source file's path.
    const QStringList lines =
        Run(QStringList{QStringLiteral("source_kind=SQLite"), QStringLiteral("target_kind=sqlite"),
                        QStringLiteral("session=") + file} +
            m_source->CmdKeys());
    // Outline drops the kind, write-mode, per-item and exit-code lines, leaving the session path
    // followed by the convert markers and the record total of 3 customers.
    EXPECT_EQ(Outline(lines),
              QStringList({file, QStringLiteral("Start Convert"), QStringLiteral("Total Convert Records: 3"),
                           QStringLiteral("End Convert")}))
        << lines.join(u'\n').toStdString();
    // The log opens with the kinds in use and where they came from.
    EXPECT_EQ(lines.mid(0, 2),
              QStringList({QStringLiteral("[info]\tSource kind: Sqlite (from the argument source_kind)"),
                           QStringLiteral("[info]\tTarget kind: Sqlite (from the argument target_kind)")}));
    EXPECT_EQ(m_source->Rows(QStringLiteral("select * from copy order by id")), Customers);
    // The target file keeps only its two original tables, which shows that no side of the run
    // opened it.
    EXPECT_EQ(m_target->Tables(), QStringList({"clients", "orders_copy"})) << "the target file was used";
}

// Without a choice the target kind's own write mode loads; write_mode= chooses another, and a name
// that is no write mode stops the run before anything is loaded.
TEST_F(SessionRun, WriteModeIsTheKindsAndItemsRunOneByOneUnlessTheCommandLineChooses) {
    // Saved with logon sections, so the only arguments that vary below are the ones each case
    // adds.
    const QString file = m_files->Save(*TableToTable(QStringLiteral("customers"), QStringLiteral("clients")),
                                       m_folder, QStringLiteral("job"));
    // A null argument means the session runs with no extra key. exitCode and line give the exit
    // code expected and one log line that must appear.
    const struct {
        const char *argument;
        int exitCode;
        const char *line;
    } cases[] = {
        {nullptr, 0, "[info]\tWrite mode \"batch_operate\" (the default for SQLite targets)"},
        {"write_mode=One_By_One", 0, "[info]\tWrite mode \"one_by_one\" (write_mode= of the command line)"},
        {"write_mode=fastest", 2,
         "[error]\tunknown write_mode \"fastest\": give one_by_one, batch_operate, loader, values_array or "
         "simple_upsert"},
        // A session of one item runs it here, whatever "parallel" says; a count that is none stops the run.
        {"parallel=4", 0, "[info]\tWrite mode \"batch_operate\" (the default for SQLite targets)"},
        {"parallel=0", 2, "[error]\tparallel=\"0\": give the number of items to run at once, 1 or more"},
        {"parallel=many", 2,
         "[error]\tparallel=\"many\": give the number of items to run at once, 1 or more"},
    };
    // All cases run the same file against the same clients table, so rows from successful runs add
    // up from one case to the next.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.argument ? c.argument : "no write_mode");
        QStringList arguments{QStringLiteral("session=") + file};
        if (c.argument)
            arguments << QLatin1String(c.argument);
        // "One_By_One" is given in mixed case but logged as "one_by_one", so write-mode names are
        // matched regardless of case.
        const QStringList lines = Run(arguments);
        EXPECT_EQ(m_exitCode, c.exitCode) << lines.join(u'\n').toStdString();
        EXPECT_TRUE(lines.contains(QLatin1String(c.line))) << lines.join(u'\n').toStdString();
    }
    // Three cases end with exit code 0 (no key, One_By_One, parallel=4), and each appends 3
    // customers: 3 × 3 = 9. The three cases that exit with 2 add nothing.
    EXPECT_EQ(m_target->Rows(QStringLiteral("select count(*) from clients")),
              QStringList{QStringLiteral("9")})
        << "the three runs loaded three rows each, the refused ones none";
}

TEST_F(SessionRun, WorkspaceRunsItsSessionsInListOrder) {
    // The table session carries the logon sections.
    const QString table = m_files->Save(*TableToTable(QStringLiteral("customers"), QStringLiteral("clients")),
                                        m_folder, QStringLiteral("table"));
    // The query session is saved without logon sections. It selects only two columns, so born is
    // left NULL in its row.
    const QString query =
        m_files->Save(*m_files->QueryToTable(QStringLiteral("select 100 as id, 'query' as name"),
                                             QStringLiteral("clients"), Columns.mid(0, 2)),
                      m_folder, QStringLiteral("query"), false);
    // The workspace is a plain text list with one session path per line; the query is listed first
    // on purpose, to check that list order is followed.
    const QString list = m_folder + QStringLiteral("/nightly.txt");
    QFile file(list);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write((query + QStringLiteral("\n") + table + QStringLiteral("\n")).toUtf8());
    file.close();

    // The table session is named both in the list and by session=. The expected outline shows it
    // exactly once, in its list position after the query.
    const QStringList lines = Run({QStringLiteral("workspace=") + list, QStringLiteral("session=") + table});
    EXPECT_EQ(
        Outline(lines),
        QStringList({list, query, QStringLiteral("Start Convert"), QStringLiteral("Total Convert Records: 1"),
                     QStringLiteral("End Convert"), table, QStringLiteral("Start Convert"),
                     QStringLiteral("Total Convert Records: 3"), QStringLiteral("End Convert")}))
        << lines.join(u'\n').toStdString();
    // Ordering by rowid shows insertion order: the query's row 100 comes first, followed by the
    // three customers.
    EXPECT_EQ(m_target->Rows(QStringLiteral("select * from clients order by rowid")),
              QStringList{QStringLiteral("100|query|<null>")} + Customers);
}

TEST_F(SessionRun, BatchFileRunsTheSessionUnattended) {
    // A folder name with a space and a literal "$HOME", plus a session name with a space. The
    // batch file has to carry these paths to the program unchanged for the run to find its files.
    const QString folder = m_folder + QStringLiteral("/night jobs $HOME");
    ASSERT_TRUE(QDir().mkpath(folder));
    // Saved without logons: the logons reach the program only through what the batch file writes.
    const QString session =
        m_files->Save(*TableToTable(QStringLiteral("customers"), QStringLiteral("clients")), folder,
                      QStringLiteral("a b"), false);
    // The batch options take both sides' logon options. Create writes the batch file, which is set
    // to call Program with the session and log file given here.
    TLogonBatchOptions options(&m_source->Option(), &m_target->Option());
    options.SetProgramFile(Program);
    options.SetSessionFile(session);
    options.SetLogFile(folder + QStringLiteral("/a b.log"));
    options.SetBatchFile(folder + QStringLiteral("/run.sh"));
    options.Create();

    // QProcess::execute runs the batch file to completion and returns its exit code, just as a
    // scheduler would run it.
    EXPECT_EQ(QProcess::execute(options.BatchFile(), {}), 0);
    // The log is read from the path the batch file passed, not from m_log.
    const QStringList lines = LogLines(options.LogFile());
    EXPECT_EQ(Outline(lines),
              QStringList({session, QStringLiteral("Start Convert"),
                           QStringLiteral("Total Convert Records: 3"), QStringLiteral("End Convert")}))
        << lines.join(u'\n').toStdString();
    EXPECT_EQ(m_target->Rows(QStringLiteral("select * from clients order by id")), Customers);
}

// Texts become numbers and dates by the session's rules alone: a German environment, whose decimal
// separator is a comma and whose month names differ, changes nothing, and neither environment loses
// non-ASCII text on its way through the driver manager.
TEST_F(SessionRun, NumbersAndDatesDoNotFollowTheEnvironmentsLocale) {
    // All four columns are stored as text in the source. The target types numeric and timestamp
    // force amount and taken to be converted.
    const QStringList columns{QStringLiteral("id"), QStringLiteral("amount"), QStringLiteral("taken"),
                              QStringLiteral("note")};
    // "Okt" is no month in the C locale: that row is rejected under both.
    const QStringList expected{QStringLiteral("1|1234|2020-10-12 00:00:00|Zoë"),
                               QStringLiteral("2|1234.5|2021-03-04 00:00:00|Köln €")};
    // plain drops the variables that could select a locale and forces LANG and LC_ALL to C.
    QProcessEnvironment plain = QProcessEnvironment::systemEnvironment();
    // Copied before plain is changed, so german starts from the untouched system environment.
    QProcessEnvironment german = plain;
    for (const char *name : {"LC_CTYPE", "LC_NUMERIC", "LC_TIME", "LC_MESSAGES", "LANGUAGE"})
        plain.remove(QLatin1String(name));
    plain.insert(QStringLiteral("LANG"), QStringLiteral("C"));
    plain.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    for (const char *name : {"LANG", "LC_ALL", "LC_NUMERIC", "LC_TIME", "LC_CTYPE", "LANGUAGE"})
        german.insert(QLatin1String(name), QStringLiteral("de_DE.UTF-8"));
    // Fresh runs for each environment, so each run loads into an empty readings table and is
    // compared with the same two rows.
    for (const auto &[name, environment] : {std::pair{"C", plain}, std::pair{"de_DE.UTF-8", german}}) {
        SCOPED_TRACE(name);
        Fresh();
        // '1,234' becomes 1234, which means the comma is read as a thousands separator. A German
        // reading would give 1.234 or fail. Row 3 uses the German month "Okt" and is left out of
        // the expected rows.
        m_source->Run(QStringLiteral(
            "create table readings (id integer, amount varchar(20), taken varchar(30), note varchar(20));"
            "insert into readings values (1, '1,234', '12 Oct 2020', 'Zoë');"
            "insert into readings values (2, '1234.5', '04 Mar 2021', 'Köln €');"
            "insert into readings values (3, '-0.25', '12 Okt 2020', 'x');"));
        m_target->Run(QStringLiteral(
            "create table readings (id integer, amount numeric(10,2), taken timestamp, note varchar(20));"));
        const QString file = m_files->Save(
            *m_files->TableToTable(QStringLiteral("readings"), QStringLiteral("readings"), columns), m_folder,
            QStringLiteral("readings"));
        // Runs with the chosen environment and does not record an exit code; only the loaded rows
        // decide this test.
        const QStringList lines =
            RunProgram(Program, {QStringLiteral("session=") + file}, m_log, environment);
        EXPECT_EQ(m_target->Rows(QStringLiteral("select * from readings order by id")), expected)
            << lines.join(u'\n').toStdString();
    }
}

// A failing item is reported with its cause and counted; the other items still convert.
TEST_F(SessionRun, FailuresStayInsideTheirItem) {
    // Three items: customers into a table the run creates, ghost (which the source does not have)
    // into a created table, and orders into the existing orders_copy using OrdersFields as its
    // field map.
    const QString many =
        m_files->Save(*TablesToTables({{true, QStringLiteral("customers"), TItemMapItem::ToBeCreated},
                                       {true, QStringLiteral("ghost"), TItemMapItem::ToBeCreated},
                                       {true, QStringLiteral("orders"), QStringLiteral("orders_copy")}},
                                      {{QStringLiteral("orders"), OrdersFields}}),
                      m_folder, QStringLiteral("many"));
    QStringList lines = Run({QStringLiteral("session=") + many});
    // Only ghost's three error lines appear. The total of 5 records is 3 customers plus 2 orders,
    // and ItemsSummary(3, 2, …) adds the counts and the failed item's name as error lines.
    EXPECT_EQ(Outline(lines),
              QStringList({many, QStringLiteral("Start Convert"),
                           QStringLiteral("Load order: customers, ghost, orders_copy"),
                           QStringLiteral("[error]\tghost -> ghost: Convert Failed"),
                           QStringLiteral("[error]\tghost -> ghost: ConvertSessionExecutor.Convert "
                                          "ConvertSession.ConfigOne(1) Exception"),
                           QStringLiteral("[error]\tghost -> ghost: Can not create table ghost: the source "
                                          "table ghost has no columns"),
                           QStringLiteral("Total Convert Records: 5"), QStringLiteral("End Convert")}) +
                  ItemsSummary(3, 2, {QStringLiteral("ghost -> ghost")}))
        << lines.join(u'\n').toStdString();
    // The table the run created on the target takes the source table's name, customers.
    EXPECT_EQ(m_target->Rows(QStringLiteral("select * from customers order by id")), Customers);
    EXPECT_EQ(m_target->Rows(QStringLiteral("select * from orders_copy order by id")),
              QStringList({QStringLiteral("10|5.5"), QStringLiteral("11|7.25")}));
    // The failed item leaves no table behind.
    EXPECT_FALSE(m_target->Tables().contains(QStringLiteral("ghost")));
    EXPECT_EQ(m_exitCode, ExitItemsFailed);

    // A one-table session into a table the target does not have. The run does not create it, so
    // the error comes from SQLite itself.
    const QString one = m_files->Save(*TableToTable(QStringLiteral("customers"), QStringLiteral("nowhere")),
                                      m_folder, QStringLiteral("one"));
    lines = Run({QStringLiteral("session=") + one});
    EXPECT_EQ(Outline(lines),
              QStringList({one, QStringLiteral("Start Convert"), QStringLiteral("[error]\tConvert Failed"),
                           QStringLiteral(
                               "[error]\tConvertSessionExecutor.Convert GridDataConverter.Execute Exception"),
                           QStringLiteral("[error]\tno such table: nowhere (1)"),
                           QStringLiteral("Total Convert Records: 0"), QStringLiteral("End Convert")}))
        << lines.join(u'\n').toStdString();
    EXPECT_EQ(m_exitCode, ExitItemsFailed);
    // The last logged line gives the exit code, which is 1 here, the same as ExitItemsFailed.
    EXPECT_EQ(lines.last(), QStringLiteral("[info]\tExit code: 1"));
}

// Files that cannot run say why, and nothing is written: a session file whose content cannot be read
// fails as a session (exit code 1), a file that is no session file does not start (exit code 2).
TEST_F(SessionRun, SessionFilesThatCannotRun) {
    // A valid saved session whose DestFields value is then overwritten with text that cannot be
    // parsed.
    const QString broken =
        m_files->Save(*TableToTable(QStringLiteral("customers"), QStringLiteral("clients")), m_folder,
                      QStringLiteral("broken"));
    TMyIniFile ini(broken);
    ini.WriteString(QStringLiteral("Load"), QStringLiteral("DestFields"), QStringLiteral("id;;;|name"));
    // A copy of a valid session under a .txt name. Its content is good, but the program turns it
    // away as an invalid session file.
    const QString other = m_folder + QStringLiteral("/job.txt");
    ASSERT_TRUE(
        QFile::copy(m_files->Save(*TableToTable(QStringLiteral("customers"), QStringLiteral("clients")),
                                  m_folder, QStringLiteral("good")),
                    other));
    // expected is the whole log apart from the two kind lines; the exit-code line is added in the
    // comparison below.
    const struct {
        QString file;
        QStringList expected;
        int exitCode;
    } cases[] = {
        {broken,
         {QStringLiteral("[info]\t") + broken,
          QStringLiteral("[error]\t") + broken +
              QStringLiteral(": [Load] DestFields=id;;;|name cannot be read"),
          QStringLiteral("TTableDestOptions.LoadFromFile, Parse Fields Error.")},
         ExitItemsFailed},
        {other,
         {QStringLiteral("[info]\t") + other, QStringLiteral("[error]\tinvalid session file: ") + other},
         ExitCannotRun},
    };
    for (const auto &c : cases) {
        // Compares every line, so the run must log nothing beyond the file name, the error and the
        // exit code.
        EXPECT_EQ(WithoutKindLines(Run({QStringLiteral("session=") + c.file})),
                  c.expected + QStringList{QStringLiteral("[info]\tExit code: %1").arg(c.exitCode)});
        EXPECT_EQ(m_exitCode, c.exitCode);
        // clients stays empty after both cases, so neither failure wrote a row.
        EXPECT_EQ(m_target->Rows(QStringLiteral("select count(*) from clients")), QStringList{"0"});
    }
}

namespace {

//! One slip in a session file: what a hand makes of the file the program saved, and the line the
//! run then ends with, "<file>" standing for the file's path.
struct TBrokenFile {
    // Shown by SCOPED_TRACE together with the session type, so a failing case can be identified.
    const char *name;
    //! The session types it applies to, by extension.
    QStringList types;
    // Changes the saved file in place, after Save and before the run.
    std::function<void(const QString &file)> edit;
    QString error;
    // The warning lines expected, in order, with the same placeholders; empty means no warning at
    // all.
    QStringList warnings;
};

// Writes the key in the [Load] section, overwriting any earlier value; an empty value is what the
// "no query" case writes.
void SetKey(const QString &file, const QString &key, const QString &value) {
    TMyIniFile(file).WriteString(QStringLiteral("Load"), key, value);
}

//! Gives the key another name and keeps its value.
void RenameKey(const QString &file, const QString &key, const QString &slip) {
    // When the key is absent, the value read is an empty string, and the new key is written with
    // it.
    TMyIniFile ini(file);
    const QString value = ini.ReadString(QStringLiteral("Load"), key, QString());
    ini.DeleteKey(QStringLiteral("Load"), key);
    ini.WriteString(QStringLiteral("Load"), slip, value);
}

// Works on the raw text rather than through TMyIniFile, so it can rename the section header
// itself. Every "[Load]" in the file is replaced.
void RenameSection(const QString &file, const QString &name) {
    QFile ini(file);
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    QByteArray text = ini.readAll();
    ini.close();
    text.replace("[Load]", "[" + name.toUtf8() + "]");
    // Truncate matters because the new header can be shorter, and leftover bytes of the old text
    // would otherwise stay at the end. An ASSERT here only leaves this function, not the test.
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write(text);
}

// Unlike InfoLines, lines at other levels and lines with no level are dropped, and the "[level]\t"
// prefix is removed from the ones kept.
QStringList LinesAtLevel(const QStringList &lines, const QString &level) {
    QStringList found;
    const QString prefix = QLatin1Char('[') + level + QStringLiteral("]\t");
    for (const QString &line : lines)
        if (line.startsWith(prefix))
            found.append(line.mid(prefix.size()));
    return found;
}

//! The indented example block of the documentation file that holds the text, without its indent.
QString DocExample(const QString &doc, const QString &text) {
    const QStringList lines =
        QString::fromUtf8(ReadBytes(SourceDir() + QStringLiteral("/docs/") + doc)).split(u'\n');
    // Indexes outside the file count as outside a block, so the walks in both directions stop at
    // the file's first and last lines.
    const auto inBlock = [&](qsizetype i) {
        return i >= 0 && i < lines.size() && lines.at(i).startsWith(QStringLiteral("    "));
    };
    for (qsizetype at = 0; at < lines.size(); ++at) {
        if (!inBlock(at) || !lines.at(at).contains(text))
            continue;
        qsizetype first = at;
        while (inBlock(first - 1))
            --first;
        QStringList block;
        for (qsizetype i = first; inBlock(i); ++i)
            block.append(lines.at(i).mid(4));
        return block.join(u'\n');
    }
    ADD_FAILURE() << doc.toStdString() << " has no example with " << text.toStdString();
    return QString();
}

//! The table "numbers": ids 1 to 25, named "n1" and so on; with gaps every seventh name is NULL.
void FillNumbers(TRunDB &db, bool gaps) {
    // The recursive query produces i = 1 to 25. %1 becomes 1 or 0, which SQLite treats as true or
    // false. With gaps, ids 7, 14 and 21 get a NULL name, giving 3 NULLs; without gaps every name
    // is 'n' plus the id.
    db.Run(QStringLiteral("create table numbers (id integer, name varchar(20));"
                          "insert into numbers with recursive n(i) as (select 1 union all select i + 1 "
                          "from n where i < 25) select i, case when %1 and i % 7 = 0 then null "
                          "else 'n' || i end from n")
               .arg(gaps ? 1 : 0));
}

//! A trigger that drops every tenth row inserted into the table without an error.
void DropEveryTenthRow(TRunDB &db, const QString &table) {
    // One statement: the script splitter would cut the trigger's body at its ";".
    TUniQuery trigger(db.Factory().GetConnection());
    trigger.SetParamCheck(false);
    // raise(ignore) drops the row and lets the statement go on, so no error is raised. Among ids 1
    // to 25 this drops ids 10 and 20.
    trigger.SetSQL(QStringLiteral("create trigger drop_tenth_%1 before insert on %1 "
                                  "when new.id % 10 = 0 begin select raise(ignore); end")
                       .arg(table));
    trigger.Execute();
}

//! The "Validate: " lines of a run.
QStringList ValidateLines(const QStringList &lines) {
    // Keeps each whole line after its level is removed, "Validate: " included, as the expected
    // lines are written.
    QStringList found;
    for (const QString &line : InfoLines(lines))
        if (line.startsWith(QStringLiteral("Validate: ")))
            found.append(line);
    return found;
}

} // namespace

// A slip in a session file of any type stops the session before anything is written, with one
// error line naming the file, the section, the key and the value, and exit code 1.
TEST_F(SessionRun, BrokenSessionFilesStopBeforeWriting) {
    // The session types by file extension, as the makers below produce them: uld is one table, ulq
    // a query, ula tables to tables, and uls similar tables into one table.
    const QString all = QStringLiteral("uld ulq ula uls");
    const QString tables = QStringLiteral("uld ula uls");
    const QString oneDest = QStringLiteral("uld ulq uls");
    const std::vector<TBrokenFile> cases = {
        {"load type word",
         all.split(u' '),
         [](const QString &f) { SetKey(f, "LoadType", "Upsertt"); },
         "<file>: [Load] LoadType=Upsertt is not a load type (Append, Replace, Update, Upsert, Struct Only, "
         "or its number)",
         {}},
        {"load type number",
         all.split(u' '),
         [](const QString &f) { SetKey(f, "LoadType", "7"); },
         "<file>: [Load] LoadType=7 is not a load type (Append, Replace, Update, Upsert, Struct Only, or its "
         "number)",
         {}},
        {"misspelt load type",
         all.split(u' '),
         [](const QString &f) {
             // The key is renamed and then given another value, 3, so the error has to quote the
             // misspelt key with its own value.
             RenameKey(f, "LoadType", "LoadTyp");
             SetKey(f, "LoadTyp", "3");
         },
         "<file>: [Load] has no key LoadType; LoadTyp=3 looks like a slip of it",
         {}},
        {"errors to allow",
         all.split(u' '),
         [](const QString &f) { SetKey(f, "ErrorsToAllow", "fifty"); },
         "<file>: [Load] ErrorsToAllow=fifty is not a whole number",
         {}},
        {"negative row count",
         all.split(u' '),
         [](const QString &f) { SetKey(f, "SkipRows", "-2"); },
         "<file>: [Load] SkipRows=-2 is below 0",
         {}},
        {"rows type",
         all.split(u' '),
         [](const QString &f) { SetKey(f, "LoadRowsType", "some"); },
         "<file>: [Load] LoadRowsType=some is not All or Part",
         {}},
        {"column number",
         QStringList{"uld", "ulq"},
         [](const QString &f) { SetKey(f, "Columns", "1|two"); },
         "<file>: [Load] Columns=1|two is not a list of column numbers from 1 joined by \"|\"",
         {}},
        {"boolean",
         all.split(u' '),
         [](const QString &f) { SetKey(f, "MapColumns", "yes"); },
         "<file>: [Load] MapColumns=yes is not 1, 0, true or false",
         {}},
        {"convert type",
         all.split(u' '),
         [](const QString &f) { SetKey(f, "ConvertType", "TableToTabel"); },
         "<file>: [Load] ConvertType=TableToTabel is not a convert type (TableToTable, QueryToTable, "
         "TableSetToTableSet, TableSetToTable)",
         {}},
        {"misspelt source table",
         tables.split(u' '),
         [](const QString &f) { RenameKey(f, "SourceTable", "SourceTabel"); },
         "<file>: [Load] has no key SourceTable; SourceTabel=<source> looks like a slip of it",
         {}},
        {"misspelt dest table",
         oneDest.split(u' '),
         [](const QString &f) { RenameKey(f, "DestTable", "DestTabel"); },
         "<file>: [Load] has no key DestTable; DestTabel=clients looks like a slip of it",
         {}},
        {"no query",
         QStringList{"ulq"},
         [](const QString &f) { SetKey(f, "Sql", ""); },
         "<file>: [Load] has no key Sql",
         {}},
        {"misspelt section, one table",
         QStringList{"uld"},
         [](const QString &f) { RenameSection(f, "Lod"); },
         "<file>: [Load] has no key SourceTable",
         {"<file>: [Lod] is no section of a session file; it is ignored", "<file>: [Load] is missing"}},
        {"misspelt section, query",
         QStringList{"ulq"},
         [](const QString &f) { RenameSection(f, "Lod"); },
         "<file>: [Load] has no key Sql",
         {"<file>: [Lod] is no section of a session file; it is ignored", "<file>: [Load] is missing"}},
        {"misspelt section, many tables",
         QStringList{"ula", "uls"},
         [](const QString &f) { RenameSection(f, "Lod"); },
         "<file>: [Load] has no key SelectedItems",
         {"<file>: [Lod] is no section of a session file; it is ignored", "<file>: [Load] is missing"}},
    };
    // Each maker builds a fresh session of its type, so every case starts from a file the program
    // itself would save.
    const auto makers = std::vector<std::pair<QString, std::function<std::unique_ptr<TConvertSession>()>>>{
        {QStringLiteral("uld"),
         [this] { return TableToTable(QStringLiteral("customers"), QStringLiteral("clients")); }},
        {QStringLiteral("ulq"),
         [this] {
             return m_files->QueryToTable(QStringLiteral("select id, name from customers"),
                                          QStringLiteral("clients"), Columns.mid(0, 2));
         }},
        {QStringLiteral("ula"),
         [this] {
             return TablesToTables({{true, QStringLiteral("orders"), QStringLiteral("orders_copy")},
                                    {true, QStringLiteral("customers"), QStringLiteral("clients")}},
                                   {{QStringLiteral("orders"), OrdersFields}});
         }},
        {QStringLiteral("uls"),
         [this] {
             return m_files->SimilarTablesToTable(
                 {QStringLiteral("customers_old"), QStringLiteral("customers")}, QStringLiteral("clients"),
                 Columns);
         }},
    };
    // Rows already there, which a wrong load type would keep, double or delete.
    m_target->Run(QStringLiteral("insert into clients values (9, 'Kept', NULL);"
                                 "insert into orders_copy values (99, 1.5);"));
    // These snapshots include the rows inserted above; every broken run must leave both tables
    // exactly as they are here.
    const QStringList clients = m_target->Rows(QStringLiteral("select * from clients order by id"));
    const QStringList orders = m_target->Rows(QStringLiteral("select * from orders_copy order by id"));
    // Every case runs for each type it lists, and each run saves over the same "broken" file of
    // that type.
    for (const TBrokenFile &c : cases) {
        for (const auto &[type, make] : makers) {
            if (!c.types.contains(type))
                continue;
            SCOPED_TRACE(std::string(c.name) + " in ." + type.toStdString());
            const QString file = m_files->Save(*make(), m_folder, QStringLiteral("broken"));
            // Read before the edit, because an edit can rename SourceTable; it is empty when the
            // file has no such key.
            const QString source =
                TMyIniFile(file).ReadString(QStringLiteral("Load"), QStringLiteral("SourceTable"), QString());
            c.edit(file);
            const auto filled = [&](QString text) {
                return text.replace(QStringLiteral("<file>"), file)
                    .replace(QStringLiteral("<source>"), source);
            };
            const QStringList lines = Run({QStringLiteral("session=") + file});
            // Exactly one error line is expected, which is why the expected value is a
            // single-element list.
            EXPECT_EQ(LinesAtLevel(lines, QStringLiteral("error")), QStringList{filled(c.error)})
                << lines.join(u'\n').toStdString();
            QStringList warnings;
            for (const QString &warning : c.warnings)
                warnings.append(filled(warning));
            EXPECT_EQ(LinesAtLevel(lines, QStringLiteral("warn")), warnings);
            EXPECT_EQ(m_exitCode, ExitItemsFailed);
            EXPECT_FALSE(lines.contains(QStringLiteral("Start Convert"))) << "no item started";
            // With the three checks below, this shows the run wrote, deleted and created nothing
            // in the target.
            EXPECT_EQ(m_target->Rows(QStringLiteral("select * from clients order by id")), clients);
            EXPECT_EQ(m_target->Rows(QStringLiteral("select * from orders_copy order by id")), orders);
            EXPECT_EQ(m_target->Tables(), QStringList({"clients", "orders_copy"}));
        }
    }
}

// The example of the documentation, run as it stands there: its lines replace LoadType in a saved
// table session, and the run logs exactly the lines shown.
TEST_F(SessionRun, StrictReadingExampleOfTheDocumentation) {
    // Only the text between the "## Strict reading" heading and the next "## " heading is used.
    const QString text = QString::fromUtf8(ReadBytes(SourceDir() + QStringLiteral("/docs/session-files.md")));
    const QString part =
        TextBefore(TextAfter(text, QStringLiteral("\n## Strict reading\n")), QStringLiteral("\n## "));
    QStringList keyLines;
    QStringList logLines;
    // Of the indented lines, those beginning with "[" are the log lines the section shows; the
    // others are keys to put into the session file.
    for (const QString &line : part.split(u'\n')) {
        if (!line.startsWith(QStringLiteral("    ")))
            continue;
        (line.startsWith(QStringLiteral("    [")) ? logLines : keyLines).append(line.mid(4));
    }
    // The section must hold exactly two keys and two log lines; otherwise the test stops here
    // instead of comparing against the wrong text.
    ASSERT_EQ(keyLines.size(), 2);
    ASSERT_EQ(logLines.size(), 2);

    // A row that must survive the failed run and remain next to the customers after the later
    // successful one.
    m_target->Run(QStringLiteral("insert into clients values (9, 'Kept', NULL)"));
    // The session is saved as "orders" so its path can take the place of the section's example
    // path, /jobs/orders.uld.
    const QString file = m_files->Save(*TableToTable(QStringLiteral("customers"), QStringLiteral("clients")),
                                       m_folder, QStringLiteral("orders"));
    TMyIniFile ini(file);
    ini.DeleteKey(QStringLiteral("Load"), QStringLiteral("LoadType"));
    // section(u'=', 0, 0) is the key name, and section(u'=', 1) is everything after the first "=",
    // so a value that contains "=" stays whole.
    for (const QString &line : keyLines)
        ini.WriteString(QStringLiteral("Load"), line.section(u'=', 0, 0), line.section(u'=', 1));
    QStringList expected;
    for (const QString &line : logLines)
        expected.append(QString(line).replace(QStringLiteral("/jobs/orders.uld"), file));

    const QStringList lines = Run({QStringLiteral("session=") + file});
    QStringList logged;
    for (const QString &line : lines)
        if (line.startsWith(QStringLiteral("[warn]")) || line.startsWith(QStringLiteral("[error]")))
            logged.append(line);
    // Only warning and error lines are compared, and they must match the documentation's lines
    // exactly and in order.
    EXPECT_EQ(logged, expected) << lines.join(u'\n').toStdString();
    EXPECT_EQ(m_exitCode, ExitItemsFailed);
    EXPECT_EQ(m_target->Rows(QStringLiteral("select * from clients")), QStringList{"9|Kept|<null>"});

    // Without the slip, the unknown key is only a warning and the session runs.
    ini.DeleteKey(QStringLiteral("Load"), keyLines.first().section(u'=', 0, 0));
    const QStringList ran = Run({QStringLiteral("session=") + file});
    // The warning that remains is the first line the documentation shows, without its level
    // prefix.
    EXPECT_EQ(LinesAtLevel(ran, QStringLiteral("warn")),
              QStringList{TextAfter(expected.first(), QStringLiteral("\t"))});
    EXPECT_EQ(m_exitCode, 0) << ran.join(u'\n').toStdString();
    EXPECT_EQ(m_target->Rows(QStringLiteral("select * from clients order by id")),
              Customers + QStringList{"9|Kept|<null>"});
}

// Load types are read as words in any case, in every session type; numbers keep their meaning of
// the session type (Replace is 1 for one table and 0 in a many-table file).
TEST_F(SessionRun, LoadTypesAsWordsOrNumbers) {
    // Each case loads into clients after a 'Gone' row is inserted; a load type read as Replace
    // removes that row, leaving only the customers.
    const struct {
        const char *name;
        bool manyTables;
        QString loadType;
    } cases[] = {
        {"one table, word", false, QStringLiteral("rePLACE")},
        {"one table, number", false, QStringLiteral("1")},
        {"many tables, word", true, QStringLiteral("replace")},
        {"many tables, older number", true, QStringLiteral("0")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        // Fresh runs first, so each case starts with clients holding only this row.
        m_target->Run(QStringLiteral("insert into clients values (9, 'Gone', NULL)"));
        const QString file =
            c.manyTables
                ? m_files->Save(
                      *TablesToTables({{true, QStringLiteral("customers"), QStringLiteral("clients")}},
                                      {{QStringLiteral("customers"),
                                        QStringLiteral("-1;id;id;;0|-1;name;name;;0|-1;born;born;;0")}}),
                      m_folder, QStringLiteral("job"))
                : m_files->Save(*TableToTable(QStringLiteral("customers"), QStringLiteral("clients")),
                                m_folder, QStringLiteral("job"));
        SetKey(file, QStringLiteral("LoadType"), c.loadType);
        const QStringList lines = Run({QStringLiteral("session=") + file});
        EXPECT_EQ(m_exitCode, 0) << lines.join(u'\n').toStdString();
        EXPECT_EQ(m_target->Rows(QStringLiteral("select * from clients order by id")), Customers);
    }
}

// Selected column names choose the columns on their own when the positions are left out, in the
// order they are named.
TEST_F(SessionRun, ColumnNamesAloneChooseTheColumns) {
    // Naming the columns in the order name then id checks that the names, not the table's order,
    // decide which columns are used and in what order.
    const QString names = QStringLiteral("name|id");
    const QString fields = QStringLiteral("name;;;|id;;;");
    const struct {
        const char *name;
        std::function<std::unique_ptr<TConvertSession>()> make;
    } cases[] = {
        {"table", [this] { return TableToTable(QStringLiteral("customers"), QStringLiteral("clients")); }},
        {"query",
         [this] {
             return m_files->QueryToTable(QStringLiteral("select * from customers"),
                                          QStringLiteral("clients"), Columns);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        const QString file = m_files->Save(*c.make(), m_folder, QStringLiteral("job"));
        // An empty Columns value removes the positions, so only SelectedColumnNames is left to
        // choose the columns.
        SetKey(file, QStringLiteral("Columns"), QString());
        SetKey(file, QStringLiteral("SelectedColumnNames"), names);
        SetKey(file, QStringLiteral("DestFields"), fields);
        const QStringList lines = Run({QStringLiteral("session=") + file});
        EXPECT_EQ(m_exitCode, 0) << lines.join(u'\n').toStdString();
        // born is not selected, so it stays NULL in every row.
        EXPECT_EQ(m_target->Rows(QStringLiteral("select * from clients order by id")),
                  QStringList({"1|Ann|<null>", "2|Bob|<null>", "3|Zoë|<null>"}));
    }
}

// Counting the rows of each item catches a target that loses rows without an error: a trigger drops
// every tenth row. Rows rejected into the bad-rows file are accounted for; an item short of rows fails.
// The check is asked for by the command line, the session file or config.ini, in that order.
TEST_F(SessionRun, ValidationCountsTheRowsOfEachItem) {
    // With gaps, ids 7, 14 and 21 have a NULL name, and numbers_strict rejects them. The triggers
    // drop ids 10 and 20 from the copy and strict tables. numbers_kept starts with two old rows.
    const auto prepare = [this] {
        Fresh();
        // The strict copy rejects the rows without a name.
        FillNumbers(*m_source, true);
        m_target->Run(QStringLiteral("create table numbers_copy (id integer, name varchar(20));"
                                     "create table numbers_strict (id integer, name varchar(20) not null);"
                                     "create table numbers_kept (id integer, name varchar(20));"
                                     "insert into numbers_kept values (101, 'old');"
                                     "insert into numbers_kept values (102, 'old')"));
        DropEveryTenthRow(*m_target, QStringLiteral("numbers_copy"));
        DropEveryTenthRow(*m_target, QStringLiteral("numbers_strict"));
    };
    const QStringList numbers{QStringLiteral("id"), QStringLiteral("name")};
    // The config example is taken from the documentation and checked first, so the cases below use
    // exactly the example the docs show.
    const QString configExample = DocExample(QStringLiteral("config-ini.md"), QStringLiteral("[Convert]"));
    EXPECT_EQ(configExample, QStringLiteral("[Convert]\nValidate=1"));
    struct TCase {
        const char *name;
        QString dest;
        QString loadType;
        QStringList arguments;
        // 0 writes Validate=0 and 1 writes Validate=1; -1 deletes the key after saving.
        int sessionKey; // -1: not written
        QString config;
        QStringList expected;
        int exitCode;
        // With 5 skipped, the window covers ids 6 to 17, which is 12 rows. The trigger drops id
        // 10, so the target gets 11 and 1 row is missing.
        int skipRows = -1; // a row window of 12 rows after these
    };
    const QString validate = QStringLiteral("validate=1");
    const QString off = QStringLiteral("validate=0");
    // Runs the strict case again with batched writes, which must count rejected rows the same way:
    // 25 − 3 rejected − 2 dropped = 20.
    const QString batches = QStringLiteral("[DBWrite]\nWriteMode=batch_operate");
    const QString &append = TDestTableOptions::Append;
    // clang-format off
    const TCase cases[] = {
        {"lost rows, asked on the command line", "numbers_copy", append, {validate}, -1, {},
         {"Validate: numbers_copy source 25, target 23, 2 rows missing"}, ExitItemsFailed},
        {"an append counts the rows it adds", "numbers_kept", append, {}, 1, {},
         {"Validate: numbers_kept source 25, target 25"}, 0},
        {"a replace counts the table", "numbers_kept", TDestTableOptions::Replace, {}, -1, configExample,
         {"Validate: numbers_kept source 25, target 25"}, 0},
        {"the session file says more than config.ini", "numbers_copy", append, {}, 0, configExample, {}, 0},
        {"the command line says more than the session file", "numbers_copy", append, {off}, 1, {}, {}, 0},
        {"the row window is the source", "numbers_copy", append, {validate}, -1, {},
         {"Validate: numbers_copy source 12, target 11, 1 rows missing"}, ExitItemsFailed, 5},
        {"rejected rows are no missing rows", "numbers_strict", append, {validate}, -1, {},
         {"Validate: numbers_strict source 25, target 20, rejected 3, 2 rows missing"}, ExitItemsFailed},
        {"rejected rows in batches", "numbers_strict", append, {validate}, -1, batches,
         {"Validate: numbers_strict source 25, target 20, rejected 3, 2 rows missing"}, ExitItemsFailed},
        // Rows changed in place say nothing by their count.
        {"an update is not counted", "numbers_kept", TDestTableOptions::Update, {validate}, -1, {},
         {"Validate: numbers_kept not counted"}, 0},
    };
    // clang-format on
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        prepare();
        // Removed before every case, so one case's config.ini cannot decide the next case's
        // outcome.
        QFile::remove(GetConfigIniFileName());
        if (!c.config.isEmpty())
            WriteConfig(c.config);
        auto session = m_files->TableToTable(QStringLiteral("numbers"), c.dest, numbers);
        auto &dest = dynamic_cast<TTableDestOptions &>(session->DestSetOptions().DestOptions());
        dest.SetLoadType(c.loadType);
        // The key the Update case changes rows by; the other load types are given it too, but the
        // cases above do not rely on it.
        dest.SetUpdateKey(QStringLiteral("id"));
        if (c.skipRows >= 0) {
            session->RowsSelectOptions().SetLoadRowsType(QStringLiteral("Part"));
            session->RowsSelectOptions().SetSkipRows(c.skipRows);
            session->RowsSelectOptions().SetLoadRows(12);
        }
        // false is written for both 0 and -1; for -1 the key is then deleted below, so the file
        // says nothing about validation.
        session->MiscOptions().SetValidate(c.sessionKey == 1);
        const QString file = m_files->Save(*session, m_folder, QStringLiteral("numbers"));
        if (c.sessionKey < 0)
            TMyIniFile(file).DeleteKey(QStringLiteral("Load"), QStringLiteral("Validate"));
        if (c.sessionKey == 1) {
            // The saved file must contain the documentation's session example with CRLF line
            // endings.
            EXPECT_TRUE(
                QString::fromUtf8(ReadBytes(file))
                    .contains(DocExample(QStringLiteral("session-files.md"), QStringLiteral("Validate=1"))
                                  .replace(u'\n', QStringLiteral("\r\n"))));
        }
        const QStringList lines = Run(QStringList{QStringLiteral("session=") + file} + c.arguments);
        EXPECT_EQ(ValidateLines(lines), c.expected) << lines.join(u'\n').toStdString();
        EXPECT_EQ(m_exitCode, c.exitCode);
    }
    // Removed again at the end, so later tests start without a config.ini.
    QFile::remove(GetConfigIniFileName());
}

// In a run of many items the one short of rows fails and the others succeed; a table the run
// creates is counted too.
TEST_F(SessionRun, ValidationFailsOnlyTheItemShortOfRows) {
    // Without gaps all 25 names are set, so only the trigger's two dropped rows make this item
    // fall short.
    FillNumbers(*m_source, false);
    m_target->Run(QStringLiteral("create table numbers_copy (id integer, name varchar(20))"));
    DropEveryTenthRow(*m_target, QStringLiteral("numbers_copy"));
    const QString file = m_files->Save(
        *TablesToTables({{true, QStringLiteral("customers"), TItemMapItem::ToBeCreated},
                         {true, QStringLiteral("numbers"), QStringLiteral("numbers_copy")}},
                        {{QStringLiteral("numbers"), QStringLiteral("-1;id;id;;0|-1;name;name;;0")}}),
        m_folder, QStringLiteral("numbers"));
    // The example of the command-line documentation, its folder this test's.
    QStringList arguments = DocExample(QStringLiteral("command-line.md"), QStringLiteral("validate=1"))
                                .replace(QStringLiteral("/jobs"), m_folder)
                                .split(u' ', Qt::SkipEmptyParts);
    // The first word is the program's name, which Run does not pass as an argument.
    ASSERT_EQ(arguments.takeFirst(), QStringLiteral("tessaline"));
    // The example's logfile= path becomes m_log, so the logfile= that Run adds points at the same
    // file.
    for (const QString &argument : arguments)
        if (argument.startsWith(QStringLiteral("logfile=")))
            m_log = argument.mid(8);
    // The example has to name the very file saved above, which ties the example's paths to the
    // "numbers" session in this folder.
    ASSERT_TRUE(arguments.contains(QStringLiteral("session=") + file)) << arguments.join(u' ').toStdString();
    const QStringList lines = Run(arguments);
    const QString example = DocExample(QStringLiteral("command-line.md"), QStringLiteral("Validate: "));
    EXPECT_EQ(ValidateLines(lines), example.split(u'\n')) << lines.join(u'\n').toStdString();
    // A failed item is listed by its source connection's name and table, not by a source ->
    // destination pair.
    const QString item = QStringLiteral("DB: ") +
                         m_source->Option().GetConnectionName(*m_source->Factory().GetConnection()) +
                         QStringLiteral(", Table: numbers");
    const QStringList outline = Outline(lines);
    // The last six outline lines are the four count lines, the failed-tables header and the one
    // failed item.
    EXPECT_EQ(outline.mid(outline.size() - 6), ItemsSummary(2, 1, {item})) << lines.join(u'\n').toStdString();
    EXPECT_EQ(m_exitCode, ExitItemsFailed);
    // 25 source rows minus the trigger's ids 10 and 20 leaves 23.
    EXPECT_EQ(m_target->Rows(QStringLiteral("select count(*) from numbers_copy")), QStringList{"23"});
}

// A stop (SIGTERM, as a scheduler or Ctrl+C sends one) while several items run in processes of their
// own ends each running item between rows: every item that started reports the rows its table holds,
// the run's total is what the tables hold, "Stopped" is said once and the run fails.
TEST_F(SessionRun, StopEndsEveryRunningItemBetweenRows) {
    const QStringList tables{"big1", "big2", "big3"};
    for (const QString &table : tables) {
        // 400000 rows per table, written one by one, is enough that the run is still loading when
        // it is stopped.
        m_source->Run(QStringLiteral("create table %1 (id integer primary key, name varchar(40));"
                                     "insert into %1 with recursive n(i) as (select 1 union all select i + 1 "
                                     "from n where i < 400000) select i, 'row ' || i from n")
                          .arg(table));
        m_target->Run(
            QStringLiteral("create table %1 (id integer primary key, name varchar(40))").arg(table));
    }
    QList<TItemMapItem> items;
    for (const QString &table : tables)
        items.append({true, table, table});
    const QString file = m_files->Save(*TablesToTables(items, {}), m_folder, QStringLiteral("stop"));

    QFile::remove(m_log);
    QProcess process;
    process.setProgram(Program);
    // Two of the three items run at once, so the stop reaches two running item processes while the
    // third has not started.
    process.setArguments({QStringLiteral("session=") + file, QStringLiteral("parallel=2"),
                          QStringLiteral("write_mode=one_by_one"), QStringLiteral("logfile=") + m_log});
    process.start();
    ASSERT_TRUE(process.waitForStarted());
    // Stopped once both processes are loading.
    QElapsedTimer waited;
    waited.start();
    // Waits up to 60 seconds for the "Parallel items: " line, then 1.5 seconds more so both items
    // are loading rows when the stop arrives.
    while (waited.elapsed() < 60000 && process.state() == QProcess::Running &&
           LogLines(m_log).filter(QStringLiteral("Parallel items: ")).isEmpty())
        QThread::msleep(20);
    QThread::msleep(1500);
    ASSERT_EQ(process.state(), QProcess::Running) << "the run ended before it could be stopped";
    // On Unix, terminate sends SIGTERM.
    process.terminate();
    ASSERT_TRUE(process.waitForFinished(60000));
    const QStringList lines = LogLines(m_log);
    const QString log = lines.join(u'\n');
    EXPECT_EQ(process.exitCode(), ExitItemsFailed) << log.toStdString();
    // Although several item processes were stopped, "Stopped" appears once.
    EXPECT_EQ(lines.count(QStringLiteral("[warn]\tStopped")), 1) << log.toStdString();

    qint64 held = 0;
    for (const QString &table : tables) {
        const qint64 rows =
            m_target->Rows(QStringLiteral("select count(*) from %1").arg(table)).value(0).toLongLong();
        held += rows;
        // An item that ran says its rows in its block, after the line naming its table.
        const qsizetype at = lines.indexOf(QStringLiteral("[info]\tFrom Table: ") + table);
        // An item that never started has no block, and its table must still be empty.
        if (at < 0) {
            EXPECT_EQ(rows, 0) << table.toStdString();
            continue;
        }
        ASSERT_LT(at + 2, lines.size());
        EXPECT_TRUE(lines.at(at + 2).contains(QStringLiteral("\t%1 records ").arg(rows)))
            << table.toStdString() << ": " << lines.at(at + 2).toStdString();
    }
    // Fewer rows than the three full tables, which shows the stop ended the items before they
    // finished.
    EXPECT_LT(held, 3 * 400000);
    // The run's total must equal the rows the three tables actually hold, so no item counted a row
    // it did not write.
    EXPECT_TRUE(lines.contains(QStringLiteral("[info]\tTotal Convert Records: %1").arg(held)))
        << log.toStdString();
}
