// Session files run by the program itself from the command line, with sides of any kinds: SQLite
// files in a folder of their own and two schemas of the throw-away PostgreSQL server. The test
// programs include these tests and instantiate them with the kinds of their sides.
#pragma once

#include "SessionRunSupport.h"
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

//! The outline of a run of the session file.
inline QStringList Outlined(const QString &file, int total, const QStringList &summary = {}) {
    return QStringList({file, QStringLiteral("Start Convert"),
                        QStringLiteral("Total Convert Records: %1").arg(total),
                        QStringLiteral("End Convert")}) +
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
          {QStringLiteral("clients"), {}}}},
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
            EXPECT_EQ(Outline(lines), Outlined(file, total, c.summary)) << lines.join(u'\n').toStdString();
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

} // namespace tessaline::test
