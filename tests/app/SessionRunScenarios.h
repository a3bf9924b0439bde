// Session files run by the program itself from the command line, with sides of any kinds: SQLite
// files in a folder of their own and two schemas of the throw-away PostgreSQL server. The test
// programs include these tests and instantiate them with the kinds of their sides.
#pragma once

#include "SessionRunSupport.h"
#include "app/UCmdLineProcessor.h"
#include "base/UConfigIni.h"
#include "base/UFolders.h"
#include "fixtures/UPostgresTestServer.h"

#include <functional>
#include <gtest/gtest.h>

#include <QDir>

namespace tessaline::test {

inline const QString Program = QStringLiteral(TESSALINE_PROGRAM);
inline const QString SourceSchema = QStringLiteral("run_source");
inline const QString TargetSchema = QStringLiteral("run_target");
inline const QStringList Columns{QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("born")};
inline const QStringList Customers{QStringLiteral("1|Ann|2001-02-03"), QStringLiteral("2|Bob|<null>"),
                                   QStringLiteral("3|Zoë|1999-12-31")};
inline const QString OrdersFields = QStringLiteral("-1;id;id;;0|-1;amount;amount;;0");
// Rows 2 and 4 name no real date.
inline const QString EventsFields = QStringLiteral("-1;id;id;;0|-1;happened;happened;yyyy-mm-dd;0");
inline const QStringList GoodEvents{QStringLiteral("1|2020-02-28"), QStringLiteral("3|2020-02-29"),
                                    QStringLiteral("5|<null>"), QStringLiteral("6|1999-12-31")};

//! The outline of a run of the session file; notes are the lines said before the first item.
inline QStringList Outlined(const QString &file, int total, const QStringList &summary = {},
                            const QStringList &notes = {}) {
    return QStringList({file, QStringLiteral("Start Convert")}) + notes +
           QStringList(
               {QStringLiteral("Total Convert Records: %1").arg(total), QStringLiteral("End Convert")}) +
           summary;
}

//! Writes config.ini of the program's data folder; the program started next reads it.
inline void WriteConfig(const QString &text) {
    QFile file(GetConfigIniFileName());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
}

//! The sides of the runs: SQLite files in a new folder and two schemas of the test server, which
//! are dropped and made anew for each run (other test programs share the server's public schema).
class TSessionRunSides : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = NewTempFolder(QStringLiteral("session-run"));
        m_log = m_folder + QStringLiteral("/run.log");
    }
    void TearDown() override {
        Release();
        QFile::remove(GetConfigIniFileName());
    }

    void Release() {
        m_files.reset();
        m_source.reset();
        m_target.reset();
    }
    std::unique_ptr<TRunDB> Postgres(const QString &schema) const {
        return TRunDB::Postgres(m_server.Host(), m_server.Port(), m_server.Database(), m_server.User(),
                                m_server.Password(), schema);
    }
    std::unique_ptr<TRunDB> Side(const QString &kind, const QString &name, const QString &schema) const {
        if (kind == QLatin1String("Sqlite")) {
            const QString file = m_folder + QLatin1Char('/') + name + QStringLiteral(".db");
            QFile::remove(file);
            return TRunDB::Sqlite(file);
        }
        return Postgres(schema);
    }

    //! New, filled sides of the kinds ("Sqlite" or "Postgres").
    void Fresh(const QString &sourceKind, const QString &targetKind) {
        Release();
        if (sourceKind == QLatin1String("Postgres") || targetKind == QLatin1String("Postgres"))
            m_server.RunSql(QStringLiteral("drop schema if exists %1 cascade; create schema %1;"
                                           "drop schema if exists %2 cascade; create schema %2;")
                                .arg(SourceSchema, TargetSchema));
        m_source = Side(sourceKind, QStringLiteral("source"), SourceSchema);
        m_target = Side(targetKind, QStringLiteral("target"), TargetSchema);
        const auto s = [this](const char *table) { return m_source->Table(QLatin1String(table)); };
        m_source->Run(QStringLiteral("create table %1 (id integer primary key, name varchar(20), born date);"
                                     "insert into %1 values (1, 'Ann', '2001-02-03');"
                                     "insert into %1 values (2, 'Bob', NULL);"
                                     "insert into %1 values (3, 'Zoë', '1999-12-31');"
                                     "create table %2 (id integer, name varchar(20), born date);"
                                     "insert into %2 values (7, 'Old', '1980-01-01');"
                                     "create table %3 (id integer, amount numeric(10,2));"
                                     "insert into %3 values (10, 5.5);"
                                     "insert into %3 values (11, 7.25);"
                                     "create table %4 (id integer, happened varchar(20));"
                                     "insert into %4 values (1, '2020-02-28');"
                                     "insert into %4 values (2, '2020-02-30');"
                                     "insert into %4 values (3, '2020-02-29');"
                                     "insert into %4 values (4, 'soon');"
                                     "insert into %4 values (5, NULL);"
                                     "insert into %4 values (6, '1999-12-31')")
                          .arg(s("customers"), s("customers_old"), s("orders"), s("events")));
        m_target->Run(QStringLiteral("create table %1 (id integer, name varchar(20), born date);"
                                     "create table %2 (id integer, amount numeric(10,2));"
                                     "create table %3 (id integer, happened date)")
                          .arg(m_target->Table(QStringLiteral("clients")),
                               m_target->Table(QStringLiteral("orders_copy")),
                               m_target->Table(QStringLiteral("events_copy"))));
        m_files = std::make_unique<TSessionFiles>(*m_source, *m_target);
    }

    QStringList Run(const QStringList &arguments) {
        return RunProgram(Program, arguments, m_log, QProcessEnvironment::systemEnvironment(), &m_exitCode);
    }
    //! The target table's rows ordered by id.
    QStringList TargetRows(const QString &table) {
        return m_target->Rows(QStringLiteral("select * from %1 order by id").arg(m_target->Table(table)));
    }

    TPostgresTestServer m_server;
    QString m_folder;
    QString m_log;
    //! The exit code of the last Run.
    int m_exitCode = -1;
    std::unique_ptr<TRunDB> m_source;
    std::unique_ptr<TRunDB> m_target;
    std::unique_ptr<TSessionFiles> m_files;
};

struct TRunKinds {
    const char *source;
    const char *target;
};

inline std::string RunKindsName(const ::testing::TestParamInfo<TRunKinds> &info) {
    return std::string(info.param.source) + "To" + info.param.target;
}

//! Runs between sides of the kinds of the parameter; skipped when a side needs the PostgreSQL
//! fixture and it is not running.
class SessionRunOn : public TSessionRunSides, public ::testing::WithParamInterface<TRunKinds> {
protected:
    void SetUp() override {
        const bool postgres =
            QLatin1String(GetParam().source) == QLatin1String("Postgres") || TargetIsPostgres();
        if (postgres && !m_server.Available())
            GTEST_SKIP() << "the PostgreSQL fixture is not running";
        TSessionRunSides::SetUp();
    }
    bool TargetIsPostgres() const { return QLatin1String(GetParam().target) == QLatin1String("Postgres"); }
};

// Every session type, run by the program with the logons of the session's own sections.
TEST_P(SessionRunOn, EachSessionTypeConvertsExactlyItsRows) {
    const QString amount = TargetIsPostgres() ? QStringLiteral("5.50") : QStringLiteral("5.5");
    struct TCase {
        const char *name;
        std::function<std::unique_ptr<TConvertSession>()> make;
        QStringList records;
        QStringList summary;
        QList<QPair<QString, QStringList>> tables; // target table, its rows by id
        QStringList notes = {};
    };
    const std::vector<TCase> cases = {
        {"table to table",
         [this] {
             return m_files->TableToTable(QStringLiteral("customers"), QStringLiteral("clients"), Columns);
         },
         {QStringLiteral("3 records    Elapsed: <t>")},
         {},
         {{QStringLiteral("clients"), Customers}}},
        {"query to table",
         [this] {
             return m_files->QueryToTable(QStringLiteral("select id, name from %1 where id > 1")
                                              .arg(m_source->Table(QStringLiteral("customers"))),
                                          QStringLiteral("clients"), Columns.mid(0, 2));
         },
         {QStringLiteral("2 records    Elapsed: <t>")},
         {},
         {{QStringLiteral("clients"), {QStringLiteral("2|Bob|<null>"), QStringLiteral("3|Zoë|<null>")}}}},
        {"tables to tables, created and existing",
         [this] {
             return m_files->TablesToTables(
                 {{true, QStringLiteral("customers"), TItemMapItem::ToBeCreated},
                  {true, QStringLiteral("orders"), QStringLiteral("orders_copy")},
                  {true, QStringLiteral("customers_old"), TItemMapItem::ToBeCreated.toLower()}},
                 {{QStringLiteral("orders"), OrdersFields}});
         },
         {QStringLiteral("3 records    Elapsed: <t>"), QStringLiteral("2 records    Elapsed: <t>"),
          QStringLiteral("1 records    Elapsed: <t>")},
         ItemsSummary(3, 3),
         {{QStringLiteral("customers"), Customers},
          {QStringLiteral("orders_copy"), {QStringLiteral("10|") + amount, QStringLiteral("11|7.25")}},
          {QStringLiteral("customers_old"), {QStringLiteral("7|Old|1980-01-01")}},
          {QStringLiteral("clients"), {}}},
         {QStringLiteral("Load order: customers, orders_copy, customers_old")}},
        {"similar tables to one table",
         [this] {
             return m_files->SimilarTablesToTable(
                 {QStringLiteral("customers_old"), QStringLiteral("customers")}, QStringLiteral("clients"),
                 Columns);
         },
         {QStringLiteral("1 records    Elapsed: <t>"), QStringLiteral("3 records    Elapsed: <t>")},
         ItemsSummary(2, 2),
         {{QStringLiteral("clients"), Customers + QStringList{QStringLiteral("7|Old|1980-01-01")}}}},
    };
    {
        for (const TCase &c : cases) {
            SCOPED_TRACE(c.name);
            Fresh(QString::fromLatin1(GetParam().source), QString::fromLatin1(GetParam().target));
            const QString file = m_files->Save(*c.make(), m_folder, QStringLiteral("job"));
            const QStringList lines = Run({QStringLiteral("session=") + file});
            int total = 0;
            for (const QString &records : c.records)
                total += records.section(u' ', 0, 0).toInt();
            EXPECT_EQ(Outline(lines), Outlined(file, total, c.summary, c.notes))
                << lines.join(u'\n').toStdString();
            EXPECT_EQ(RecordLines(lines), c.records);
            EXPECT_EQ(m_exitCode, 0) << "every item succeeded";
            // Tables created across kinds log the type each column gets; between tables of one kind the
            // types are copied.
            if (QLatin1String(GetParam().source) != QLatin1String(GetParam().target) &&
                c.name == QLatin1String("tables to tables, created and existing"))
                EXPECT_TRUE(lines.contains(QStringLiteral("[info]\t") + TypeMapLine + GetParam().source +
                                           QStringLiteral(" integer => ") + GetParam().target +
                                           QStringLiteral(" bigint")))
                    << lines.join(u'\n').toStdString();
            EXPECT_EQ(lines.mid(0, 2),
                      QStringList(
                          {QStringLiteral("[info]\tSource kind: %1 (from the section SourceDB of the session "
                                          "file)")
                               .arg(QLatin1String(GetParam().source)),
                           QStringLiteral("[info]\tTarget kind: %1 (from the section TargetDB of the session "
                                          "file)")
                               .arg(QLatin1String(GetParam().target))}));
            for (const auto &[table, rows] : c.tables)
                EXPECT_EQ(TargetRows(table), rows) << table.toStdString();
        }
    }
}

// A table the run creates with an identity key gets the source's keys; afterwards the application's
// first row without a key must get a new one, not the counter's first value (a duplicate key), also
// after a load of no rows.
TEST_P(SessionRunOn, CreatedIdentityKeysGoOnPastTheLoadedKeys) {
    Fresh(QString::fromLatin1(GetParam().source), QString::fromLatin1(GetParam().target));
    const QString key = m_source->Kind() == QLatin1String("Sqlite")
                            ? QStringLiteral("integer primary key")
                            : QStringLiteral("integer generated by default as identity primary key");
    m_source->Run(QStringLiteral("create table %1 (id %3, title varchar(20));"
                                 "insert into %1 values (1, 'a');"
                                 "insert into %1 values (2, 'b');"
                                 "insert into %1 values (5, 'c');"
                                 "create table %2 (id %3, title varchar(20))")
                      .arg(m_source->Table(QStringLiteral("tickets")),
                           m_source->Table(QStringLiteral("no_tickets")), key));
    const QString file = m_files->Save(
        *m_files->TablesToTables({{true, QStringLiteral("tickets"), TItemMapItem::ToBeCreated},
                                  {true, QStringLiteral("no_tickets"), TItemMapItem::ToBeCreated}},
                                 {}),
        m_folder, QStringLiteral("tickets"));
    const QStringList lines = Run({QStringLiteral("session=") + file});
    ASSERT_EQ(m_exitCode, 0) << lines.join(u'\n').toStdString();
    for (const char *table : {"tickets", "no_tickets"}) {
        EXPECT_NO_THROW(m_target->Run(QStringLiteral("insert into %1 (title) values ('new')")
                                          .arg(m_target->Table(QLatin1String(table)))))
            << table;
    }
    EXPECT_EQ(TargetRows(QStringLiteral("tickets")), QStringList({"1|a", "2|b", "5|c", "6|new"}));
    EXPECT_EQ(TargetRows(QStringLiteral("no_tickets")), QStringList{"1|new"});
}

// Tables to tables into existing tables with foreign keys, listed in the session against the keys:
// regions <- countries <- cities <- shops <- departments, and departments <-> employees. A cycle
// loads only where one of its keys can wait: employees.department_id is nullable and empty in the
// rows, while every department names its head. (A DEFERRABLE key would not do, since each item
// commits its own rows before the next one starts.) The session lists employees before departments,
// which is the order that works, and a table to be created between them, which has no keys yet.
TEST_P(SessionRunOn, TablesLoadInTheOrderOfTheirForeignKeys) {
    Fresh(QString::fromLatin1(GetParam().source), QString::fromLatin1(GetParam().target));
    const auto s = [this](const char *table) { return m_source->Table(QLatin1String(table)); };
    const auto t = [this](const char *table) { return m_target->Table(QLatin1String(table)); };
    m_source->Run(
        QStringLiteral(
            "create table %1 (id integer primary key, name varchar(20));"
            "insert into %1 values (1, 'North'); insert into %1 values (2, 'South');"
            "create table %2 (id integer primary key, region_id integer, name varchar(20));"
            "insert into %2 values (10, 1, 'Norway'); insert into %2 values (11, 2, 'Chile');"
            "insert into %2 values (12, 1, 'Sweden');"
            "create table %3 (id integer primary key, country_id integer, name varchar(20));"
            "insert into %3 values (100, 10, 'Oslo'); insert into %3 values (101, 11, 'Santiago');"
            "insert into %3 values (102, 12, 'Lund'); insert into %3 values (103, 10, 'Bergen');"
            "create table %4 (id integer primary key, city_id integer, name varchar(20));"
            "insert into %4 values (1000, 100, 'Karl Johan'); insert into %4 values (1001, 101, 'Centro');"
            "insert into %4 values (1002, 103, 'Bryggen');"
            "create table %5 (id integer primary key, department_id integer, name varchar(20));"
            "insert into %5 values (7, NULL, 'Ann'); insert into %5 values (8, NULL, 'Bob');"
            "insert into %5 values (9, NULL, 'Cy');"
            "create table %6 (id integer primary key, shop_id integer, head_id integer);"
            "insert into %6 values (1, 1000, 7); insert into %6 values (2, 1001, 8);"
            "create table %7 (id integer, note varchar(20)); insert into %7 values (1, 'hello')")
            .arg(s("regions"), s("countries"), s("cities"), s("shops"), s("employees"), s("departments"),
                 s("notes")));
    // SQLite lets a key name a table that is made later; PostgreSQL needs the table first.
    const bool sqlite = m_target->Kind() == QLatin1String("Sqlite");
    m_target->Run(
        QStringLiteral(
            "create table %1 (id integer primary key, name varchar(20));"
            "create table %2 (id integer primary key, region_id integer not null references %1 (id), "
            "name varchar(20));"
            "create table %3 (id integer primary key, country_id integer not null references %2 (id), "
            "name varchar(20));"
            "create table %4 (id integer primary key, city_id integer not null references %3 (id), "
            "name varchar(20));"
            "create table %5 (id integer primary key, department_id integer %7, name varchar(20));"
            "create table %6 (id integer primary key, shop_id integer not null references %4 (id), "
            "head_id integer not null references %5 (id))")
            .arg(t("regions"), t("countries"), t("cities"), t("shops"), t("employees"), t("departments"),
                 sqlite ? QStringLiteral("references %1 (id)").arg(t("departments")) : QString()));
    if (!sqlite)
        m_target->Run(QStringLiteral("alter table %1 add foreign key (department_id) references %2 (id)")
                          .arg(t("employees"), t("departments")));
    // The keys hold on the program's connections: a row without its parent is refused.
    EXPECT_FALSE(MessageOf([&] {
                     m_target->Run(
                         QStringLiteral("insert into %1 values (99, 42, 'Atlantis')").arg(t("countries")));
                 }).isEmpty());

    QList<TItemMapItem> items;
    for (const char *table : {"employees", "departments", "notes", "shops", "cities", "countries", "regions"})
        items.append({true, QLatin1String(table),
                      qstrcmp(table, "notes") == 0 ? TItemMapItem::ToBeCreated : QLatin1String(table)});
    const QStringList notes{
        QStringLiteral("Load order: regions, countries, notes, cities, shops, employees, departments"),
        QStringLiteral("[warn]\tForeign keys form a cycle: employees, departments; these tables load in "
                       "the session's order")};
    const QList<QPair<QString, int>> counts{{"regions", 2},    {"countries", 3}, {"notes", 1},
                                            {"cities", 4},     {"shops", 3},     {"employees", 3},
                                            {"departments", 2}};
    QStringList records;
    for (const auto &[table, count] : counts)
        records.append(QStringLiteral("%1 records    Elapsed: <t>").arg(count));

    for (const QString &loadType : {TDestTableOptions::Append, TDestTableOptions::Replace}) {
        SCOPED_TRACE(loadType.toStdString());
        const QString file =
            m_files->Save(*m_files->TablesToTables(items, {}, loadType), m_folder, QStringLiteral("keys"));
        const QStringList lines = Run({QStringLiteral("session=") + file});
        // Replace finds every table full from the Append before it, and no key stops the emptying.
        EXPECT_EQ(Outline(lines), Outlined(file, 18, ItemsSummary(7, 7), notes))
            << lines.join(u'\n').toStdString();
        EXPECT_EQ(RecordLines(lines), records);
        EXPECT_EQ(m_exitCode, 0);
        for (const auto &[table, count] : counts) {
            EXPECT_EQ(
                TargetRows(table),
                m_source->Rows(QStringLiteral("select * from %1 order by id").arg(m_source->Table(table))))
                << table.toStdString();
        }
    }
}

// Tables to tables with up to three items at once, each group in a process of its own, against the
// same session run one item after another: the same rows in every table, the same outline, counts
// and list of failed items, the same lines of each item (as one block), the same exit code. The
// session lists a child table before its parent (the key joins them into one group), a table whose
// rows break a NOT NULL (partly), a source table that is not there (failed) and one to be created.
TEST_P(SessionRunOn, ParallelItemsEndAsTheyWouldOneAfterAnother) {
    Fresh(QString::fromLatin1(GetParam().source), QString::fromLatin1(GetParam().target));
    const auto s = [this](const char *table) { return m_source->Table(QLatin1String(table)); };
    const auto t = [this](const char *table) { return m_target->Table(QLatin1String(table)); };
    m_source->Run(QStringLiteral("create table %1 (id integer primary key, name varchar(20));"
                                 "insert into %1 values (1, 'a'); insert into %1 values (2, 'b');"
                                 "create table %2 (id integer primary key, parent_id integer);"
                                 "insert into %2 values (10, 1); insert into %2 values (11, 2);"
                                 "insert into %2 values (12, 1);"
                                 "create table %3 (id integer primary key, name varchar(20));"
                                 "insert into %3 values (1, 'x'); insert into %3 values (2, NULL);"
                                 "insert into %3 values (3, 'z');"
                                 "create table %4 (id integer primary key, name varchar(20));"
                                 "insert into %4 values (5, 'new');"
                                 "create table %5 (id integer primary key, name varchar(20));"
                                 "insert into %5 values (1, 'one'); insert into %5 values (2, 'two')")
                      .arg(s("parents"), s("children"), s("strict"), s("fresh"), s("solo")));
    const QString createTargets =
        QStringLiteral(
            "create table %1 (id integer primary key, name varchar(20));"
            "create table %2 (id integer primary key, parent_id integer not null references %1 (id));"
            "create table %3 (id integer primary key, name varchar(20) not null);"
            "create table %4 (id integer primary key, name varchar(20))")
            .arg(t("parents"), t("children"), t("strict"), t("solo"));
    QList<TItemMapItem> items;
    for (const char *table : {"children", "solo", "strict", "ghost", "parents", "fresh"})
        items.append({true, QLatin1String(table),
                      qstrcmp(table, "fresh") == 0 || qstrcmp(table, "ghost") == 0 ? TItemMapItem::ToBeCreated
                                                                                   : QLatin1String(table)});
    const QStringList tables{"parents", "children", "strict", "solo", "fresh"};
    struct TRun {
        QStringList outline, records, errors;
        QList<QStringList> rows;
        int exitCode = -1;
    };
    for (const QString &loadType : {TDestTableOptions::Append, TDestTableOptions::Replace}) {
        SCOPED_TRACE(loadType.toStdString());
        const QString file = m_files->Save(*m_files->TablesToTables(items, {}, loadType), m_folder,
                                           QStringLiteral("parallel"));
        const bool replace = loadType == TDestTableOptions::Replace;
        // Replace empties every table before the first item (here, before the first process starts).
        const auto run = [&](const QStringList &arguments) {
            for (const char *table : {"children", "parents", "strict", "solo", "fresh"})
                m_target->Run(QStringLiteral("drop table if exists %1").arg(t(table)));
            m_target->Run(createTargets);
            if (replace)
                m_target->Run(
                    QStringLiteral("insert into %1 values (9, 'stale'); insert into %2 values (99, 9)")
                        .arg(t("parents"), t("children")));
            const QStringList lines = Run(QStringList{QStringLiteral("session=") + file} + arguments);
            TRun result;
            for (const QString &line : Outline(lines))
                if (!line.startsWith(QStringLiteral("Parallel items: ")) && !line.startsWith(u'['))
                    result.outline.append(line);
            for (const QString &line : lines)
                if (line.startsWith(QStringLiteral("[error]\t")))
                    result.errors.append(line);
            result.records = RecordLines(lines);
            result.records.sort();
            for (const QString &table : tables)
                result.rows.append(TargetRows(table));
            result.exitCode = m_exitCode;
            return std::make_pair(result, lines);
        };
        const auto [serial, serialLines] = run({});
        EXPECT_EQ(serial.exitCode, ExitItemsFailed) << serialLines.join(u'\n').toStdString();
        EXPECT_EQ(serial.rows.at(0), QStringList({"1|a", "2|b"}));
        EXPECT_EQ(serial.rows.at(1), QStringList({"10|1", "11|2", "12|1"}));
        EXPECT_EQ(serial.rows.at(2), QStringList({"1|x", "3|z"}));
        EXPECT_EQ(serial.rows.at(4), QStringList({"5|new"}));
        const auto [parallel, parallelLines] = run({QStringLiteral("parallel=3")});
        const QString log = parallelLines.join(u'\n');
        // children and parents are one group: five groups of six items.
        EXPECT_TRUE(parallelLines.contains(QStringLiteral("[info]\tParallel items: 3 (5 groups)")))
            << log.toStdString();
        EXPECT_EQ(parallel.outline, serial.outline) << log.toStdString();
        EXPECT_EQ(parallel.records, serial.records) << log.toStdString();
        EXPECT_EQ(parallel.rows, serial.rows) << log.toStdString();
        EXPECT_EQ(parallel.exitCode, serial.exitCode);
        // The list of failed items closes both logs in the same order; the items' errors are the same.
        const qsizetype summary = serial.errors.indexOf(QStringLiteral("[error]\tFailed (partly) tables:"));
        ASSERT_GE(summary, 0) << serialLines.join(u'\n').toStdString();
        EXPECT_EQ(parallel.errors.mid(parallel.errors.size() - (serial.errors.size() - summary)),
                  serial.errors.mid(summary));
        QStringList serialErrors = serial.errors, parallelErrors = parallel.errors;
        serialErrors.sort();
        parallelErrors.sort();
        EXPECT_EQ(parallelErrors, serialErrors);
    }
}

} // namespace tessaline::test
