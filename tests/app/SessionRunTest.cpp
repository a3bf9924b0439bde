#include "SessionRunScenarios.h"
#include "app/UCmdLineProcessor.h"
#include "session/ULogonBatchFileCreator.h"

#include <functional>
#include <gtest/gtest.h>

#include <QDir>

using namespace tessaline;
using namespace tessaline::test;

namespace {

class SessionRun : public ::testing::Test {
protected:
    void SetUp() override { Fresh(); }

    //! New source and target databases in a new folder.
    void Fresh() {
        m_files.reset();
        m_folder = NewTempFolder(QStringLiteral("session-run"));
        m_log = m_folder + QStringLiteral("/run.log");
        m_source = TRunDB::Sqlite(m_folder + QStringLiteral("/source.db"));
        m_target = TRunDB::Sqlite(m_folder + QStringLiteral("/target.db"));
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
        m_target->Run(QStringLiteral("create table clients (id integer, name varchar(20), born date);"
                                     "create table orders_copy (id integer, amount numeric(10,2));"));
        m_files = std::make_unique<TSessionFiles>(*m_source, *m_target);
    }
    QStringList Run(const QStringList &arguments) {
        return RunProgram(Program, arguments, m_log, QProcessEnvironment::systemEnvironment(), &m_exitCode);
    }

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

INSTANTIATE_TEST_SUITE_P(Sqlite, SessionRunOn, ::testing::Values(TRunKinds{"Sqlite", "Sqlite"}),
                         RunKindsName);

// Both sides from the command line's keys: one SQLite file is source and target.
TEST_F(SessionRun, LogonsFromTheCommandLineKeys) {
    const QString file = m_files->Save(*TableToTable(QStringLiteral("customers"), QStringLiteral("copy")),
                                       m_folder, QStringLiteral("job"), false);
    m_source->Run(QStringLiteral("create table copy (id integer, name varchar(20), born date)"));
    const QStringList lines =
        Run(QStringList{QStringLiteral("source_kind=SQLite"), QStringLiteral("target_kind=sqlite"),
                        QStringLiteral("session=") + file} +
            m_source->CmdKeys());
    EXPECT_EQ(Outline(lines),
              QStringList({file, QStringLiteral("Start Convert"), QStringLiteral("Total Convert Records: 3"),
                           QStringLiteral("End Convert")}))
        << lines.join(u'\n').toStdString();
    // The log opens with the kinds in use and where they came from.
    EXPECT_EQ(lines.mid(0, 2),
              QStringList({QStringLiteral("[info]\tSource kind: Sqlite (from the argument source_kind)"),
                           QStringLiteral("[info]\tTarget kind: Sqlite (from the argument target_kind)")}));
    EXPECT_EQ(m_source->Rows(QStringLiteral("select * from copy order by id")), Customers);
    EXPECT_EQ(m_target->Tables(), QStringList({"clients", "orders_copy"})) << "the target file was used";
}

TEST_F(SessionRun, WorkspaceRunsItsSessionsInListOrder) {
    const QString table = m_files->Save(*TableToTable(QStringLiteral("customers"), QStringLiteral("clients")),
                                        m_folder, QStringLiteral("table"));
    const QString query =
        m_files->Save(*m_files->QueryToTable(QStringLiteral("select 100 as id, 'query' as name"),
                                             QStringLiteral("clients"), Columns.mid(0, 2)),
                      m_folder, QStringLiteral("query"), false);
    const QString list = m_folder + QStringLiteral("/nightly.txt");
    QFile file(list);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write((query + QStringLiteral("\n") + table + QStringLiteral("\n")).toUtf8());
    file.close();

    const QStringList lines = Run({QStringLiteral("workspace=") + list, QStringLiteral("session=") + table});
    EXPECT_EQ(
        Outline(lines),
        QStringList({list, query, QStringLiteral("Start Convert"), QStringLiteral("Total Convert Records: 1"),
                     QStringLiteral("End Convert"), table, QStringLiteral("Start Convert"),
                     QStringLiteral("Total Convert Records: 3"), QStringLiteral("End Convert")}))
        << lines.join(u'\n').toStdString();
    EXPECT_EQ(m_target->Rows(QStringLiteral("select * from clients order by rowid")),
              QStringList{QStringLiteral("100|query|<null>")} + Customers);
}

TEST_F(SessionRun, BatchFileRunsTheSessionUnattended) {
    const QString folder = m_folder + QStringLiteral("/night jobs $HOME");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString session =
        m_files->Save(*TableToTable(QStringLiteral("customers"), QStringLiteral("clients")), folder,
                      QStringLiteral("a b"), false);
    TLogonBatchOptions options(&m_source->Option(), &m_target->Option());
    options.SetProgramFile(Program);
    options.SetSessionFile(session);
    options.SetLogFile(folder + QStringLiteral("/a b.log"));
    options.SetBatchFile(folder + QStringLiteral("/run.sh"));
    options.Create();

    EXPECT_EQ(QProcess::execute(options.BatchFile(), {}), 0);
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
    const QStringList columns{QStringLiteral("id"), QStringLiteral("amount"), QStringLiteral("taken"),
                              QStringLiteral("note")};
    // "Okt" is no month in the C locale: that row is rejected under both.
    const QStringList expected{QStringLiteral("1|1234|2020-10-12 00:00:00|Zoë"),
                               QStringLiteral("2|1234.5|2021-03-04 00:00:00|Köln €")};
    QProcessEnvironment plain = QProcessEnvironment::systemEnvironment();
    QProcessEnvironment german = plain;
    for (const char *name : {"LC_CTYPE", "LC_NUMERIC", "LC_TIME", "LC_MESSAGES", "LANGUAGE"})
        plain.remove(QLatin1String(name));
    plain.insert(QStringLiteral("LANG"), QStringLiteral("C"));
    plain.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    for (const char *name : {"LANG", "LC_ALL", "LC_NUMERIC", "LC_TIME", "LC_CTYPE", "LANGUAGE"})
        german.insert(QLatin1String(name), QStringLiteral("de_DE.UTF-8"));
    for (const auto &[name, environment] : {std::pair{"C", plain}, std::pair{"de_DE.UTF-8", german}}) {
        SCOPED_TRACE(name);
        Fresh();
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
        const QStringList lines =
            RunProgram(Program, {QStringLiteral("session=") + file}, m_log, environment);
        EXPECT_EQ(m_target->Rows(QStringLiteral("select * from readings order by id")), expected)
            << lines.join(u'\n').toStdString();
    }
}

// A failing item is reported with its cause and counted; the other items still convert.
TEST_F(SessionRun, FailuresStayInsideTheirItem) {
    const QString many =
        m_files->Save(*TablesToTables({{true, QStringLiteral("customers"), TItemMapItem::ToBeCreated},
                                       {true, QStringLiteral("ghost"), TItemMapItem::ToBeCreated},
                                       {true, QStringLiteral("orders"), QStringLiteral("orders_copy")}},
                                      {{QStringLiteral("orders"), OrdersFields}}),
                      m_folder, QStringLiteral("many"));
    QStringList lines = Run({QStringLiteral("session=") + many});
    EXPECT_EQ(Outline(lines),
              QStringList({many, QStringLiteral("Start Convert"),
                           QStringLiteral("Load order: customers, ghost, orders_copy"),
                           QStringLiteral("[error]\tghost -> ghost: Convert Failed"),
                           QStringLiteral("[error]\tghost -> ghost: ConvertSessionExecutor.Convert "
                                          "ConvertSession.ConfigOne(1) Exception"),
                           QStringLiteral("[error]\tghost -> ghost: no such table: ghost (1)"),
                           QStringLiteral("Total Convert Records: 5"), QStringLiteral("End Convert")}) +
                  ItemsSummary(3, 2, {QStringLiteral("ghost -> ghost")}))
        << lines.join(u'\n').toStdString();
    EXPECT_EQ(m_target->Rows(QStringLiteral("select * from customers order by id")), Customers);
    EXPECT_EQ(m_target->Rows(QStringLiteral("select * from orders_copy order by id")),
              QStringList({QStringLiteral("10|5.5"), QStringLiteral("11|7.25")}));
    EXPECT_FALSE(m_target->Tables().contains(QStringLiteral("ghost")));
    EXPECT_EQ(m_exitCode, ExitItemsFailed);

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
    EXPECT_EQ(lines.last(), QStringLiteral("[info]\tExit code: 1"));
}

// Files that cannot run say why, and nothing is written.
TEST_F(SessionRun, SessionFilesThatCannotRun) {
    const QString broken =
        m_files->Save(*TableToTable(QStringLiteral("customers"), QStringLiteral("clients")), m_folder,
                      QStringLiteral("broken"));
    TMyIniFile ini(broken);
    ini.WriteString(QStringLiteral("Load"), QStringLiteral("DestFields"), QStringLiteral("id;;;|name"));
    const QString other = m_folder + QStringLiteral("/job.txt");
    ASSERT_TRUE(
        QFile::copy(m_files->Save(*TableToTable(QStringLiteral("customers"), QStringLiteral("clients")),
                                  m_folder, QStringLiteral("good")),
                    other));
    const struct {
        QString file;
        QStringList expected;
    } cases[] = {
        {broken,
         {QStringLiteral("[info]\t") + broken,
          QStringLiteral("[error]\tTTableDestOptions.LoadFromFile, Parse Fields Error.")}},
        {other,
         {QStringLiteral("[info]\t") + other, QStringLiteral("[error]\tinvalid session file: ") + other}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(WithoutKindLines(Run({QStringLiteral("session=") + c.file})),
                  c.expected + QStringList{QStringLiteral("[info]\tExit code: 2")});
        EXPECT_EQ(m_exitCode, ExitCannotRun);
        EXPECT_EQ(m_target->Rows(QStringLiteral("select count(*) from clients")), QStringList{"0"});
    }
}
