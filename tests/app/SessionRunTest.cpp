#include "SessionRunSupport.h"
#include "app/UFolders.h"
#include "session/UItemMapOptions.h"
#include "session/ULogonBatchFileCreator.h"
#include "session/UNItemSetOptions.h"
#include "session/UNToNItemMapOptions.h"
#include "session/UQuerySourceOptions.h"
#include "session/USetOptions.h"
#include "session/UTableDestOptions.h"
#include "session/UTableSourceOptions.h"

#include <functional>
#include <gtest/gtest.h>

#include <QDir>

using namespace tessaline;
using namespace tessaline::test;

namespace {

const QString Program = QStringLiteral(TESSALINE_PROGRAM);
const QStringList Columns{QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("born")};
const QStringList Customers{QStringLiteral("1|Ann|2001-02-03"), QStringLiteral("2|Bob|<null>"),
                            QStringLiteral("3|Zoë|1999-12-31")};
const QString OrdersFields = QStringLiteral("-1;id;id;;0|-1;amount;amount;;0");

//! The lines a run of n items of tables ends with after its records.
QStringList Summary(int total, int succeeded, const QStringList &failed = {}) {
    QStringList lines{QStringLiteral("Total %1 tables").arg(total),
                      QStringLiteral("Converted %1 tables").arg(total),
                      QStringLiteral("Succeeded %1 tables").arg(succeeded),
                      QStringLiteral("Failed (partly) %1 tables").arg(failed.size())};
    if (!failed.isEmpty())
        lines += QStringList{QStringLiteral("Failed (partly) tables:")} + failed;
    return lines;
}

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
    QStringList Run(const QStringList &arguments) { return RunProgram(Program, arguments, m_log); }

    std::unique_ptr<TConvertSession> TableToTable(const QString &source, const QString &dest) {
        return m_files->TableToTable(source, dest, Columns);
    }
    std::unique_ptr<TConvertSession> TablesToTables(const QList<TItemMapItem> &items,
                                                    const QList<QPair<QString, QString>> &fieldsMaps) {
        return m_files->TablesToTables(items, fieldsMaps);
    }

    QString m_folder;
    QString m_log;
    std::unique_ptr<TRunDB> m_source;
    std::unique_ptr<TRunDB> m_target;
    std::unique_ptr<TSessionFiles> m_files;
};

} // namespace

// Every session type, run by the program with the logons of the session's own sections.
TEST_F(SessionRun, EachSessionTypeConvertsExactlyItsRows) {
    struct TCase {
        const char *name;
        std::function<std::unique_ptr<TConvertSession>()> make;
        QStringList records;
        QStringList summary;
        QList<QPair<QString, QStringList>> tables; // select, its rows
    };
    const QString byId = QStringLiteral("select * from %1 order by id");
    const std::vector<TCase> cases = {
        {"table to table",
         [this] { return TableToTable(QStringLiteral("customers"), QStringLiteral("clients")); },
         {QStringLiteral("3 records    Elapsed: <t>")},
         {},
         {{byId.arg("clients"), Customers}}},
        {"query to table",
         [this] {
             return m_files->QueryToTable(QStringLiteral("select id, name from customers where id > 1"),
                                          QStringLiteral("clients"), Columns.mid(0, 2));
         },
         {QStringLiteral("2 records    Elapsed: <t>")},
         {},
         {{byId.arg("clients"), {QStringLiteral("2|Bob|<null>"), QStringLiteral("3|Zoë|<null>")}}}},
        {"tables to tables, created and existing",
         [this] {
             return TablesToTables(
                 {{true, QStringLiteral("customers"), TItemMapItem::ToBeCreated},
                  {true, QStringLiteral("orders"), QStringLiteral("orders_copy")},
                  {true, QStringLiteral("customers_old"), TItemMapItem::ToBeCreated.toLower()}},
                 {{QStringLiteral("orders"), OrdersFields}});
         },
         {QStringLiteral("3 records    Elapsed: <t>"), QStringLiteral("2 records    Elapsed: <t>"),
          QStringLiteral("1 records    Elapsed: <t>")},
         Summary(3, 3),
         {{byId.arg("customers"), Customers},
          {byId.arg("orders_copy"), {QStringLiteral("10|5.5"), QStringLiteral("11|7.25")}},
          {byId.arg("customers_old"), {QStringLiteral("7|Old|1980-01-01")}},
          {byId.arg("clients"), {}}}},
        {"similar tables to one table",
         [this] {
             return m_files->SimilarTablesToTable(
                 {QStringLiteral("customers_old"), QStringLiteral("customers")}, QStringLiteral("clients"),
                 Columns);
         },
         {QStringLiteral("1 records    Elapsed: <t>"), QStringLiteral("3 records    Elapsed: <t>")},
         Summary(2, 2),
         {{QStringLiteral("select * from clients order by rowid"),
           QStringList{QStringLiteral("7|Old|1980-01-01")} + Customers}}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        const QString file = m_files->Save(*c.make(), m_folder, QStringLiteral("job"));
        const QStringList lines = Run({QStringLiteral("session=") + file});
        int total = 0;
        for (const QString &records : c.records)
            total += records.section(u' ', 0, 0).toInt();
        EXPECT_EQ(Outline(lines), QStringList({file, QStringLiteral("Start Convert"),
                                               QStringLiteral("Total Convert Records: %1").arg(total),
                                               QStringLiteral("End Convert")}) +
                                      c.summary)
            << lines.join(u'\n').toStdString();
        EXPECT_EQ(RecordLines(lines), c.records);
        for (const auto &[sql, rows] : c.tables)
            EXPECT_EQ(m_target->Rows(sql), rows) << sql.toStdString();
    }
}
