// Tables that a tables-to-tables run creates, run by the program itself between SQLite files and the
// throw-away PostgreSQL server: each must keep its source's meaning (defaults, NOT NULL, texts of
// fixed length, foreign keys).
#include "SessionRunScenarios.h"

#include <gtest/gtest.h>

#include <QDate>

using namespace tessaline;
using namespace tessaline::test;

// The runs between sides of every kind pair are instantiated by the other session run programs.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(SessionRunOn);

namespace {

// A source of each kind with the default forms of its catalog, NOT NULL columns and a chain of
// foreign keys order_lines -> orders -> customers. "%1" is the schema prefix of the tables.
const char *const SqliteSource =
    "create table customers (id integer primary key, name varchar(40) not null, "
    "code char(8) not null default 'none', note text default \"\", nick text default NULL, "
    "score integer default '\"0\"', rank integer default '7', ratio real default 1.5, neg integer default "
    "-1, "
    "active boolean default 'TRUE', quiet boolean default FALSE, created datetime default CURRENT_TIMESTAMP, "
    "stamp text default (strftime('%Y-%m-%d %H:%M:%f', 'now')), local datetime default "
    "(datetime('now', 'localtime')), day date default (date('now')), zero datetime default 0, "
    "quote text default 'it''s');"
    "create table orders (id integer primary key, customer_id integer not null references customers(id), "
    "placed datetime default (datetime('now')), amount numeric(10,2) not null default 0);"
    "create table order_lines (id integer primary key, order_id integer not null references orders(id), "
    "qty integer not null default 1, label char(10))";
const char *const PostgresSource =
    "create table %1customers (id integer primary key, name varchar(40) not null, "
    "code char(8) not null default 'none', note text default '', nick text default null, "
    "rank integer default 7, ratio numeric(6,2) default 1.5, neg integer default -1, "
    "active boolean default true, quiet boolean default false, created timestamp default now(), "
    "stamp timestamp default localtimestamp, utc timestamp default (now() at time zone 'utc'), "
    "day date default current_date, guid uuid default gen_random_uuid(), quote text default 'it''s');"
    "create table %1orders (id serial primary key, customer_id integer not null references "
    "%1customers(id), placed timestamp default current_timestamp, amount numeric(10,2) not null default 0);"
    "create table %1order_lines (id integer primary key, order_id integer not null references %1orders(id), "
    "qty integer not null default 1, label varchar(10))";
// The rows give the columns whose defaults only SQLite can hold values every target takes.
const char *const SqliteRows = "insert into customers (id, name, code, score, zero) values "
                               "(1, 'Ann', 'admins', 3, '2020-01-01 00:00:00'), "
                               "(2, 'Bob', 'users', 4, '2020-01-02 00:00:00');";
const char *const PostgresRows = "insert into %1customers (id, name, code) values (1, 'Ann', 'admins'), "
                                 "(2, 'Bob', 'users');";
const char *const OrderRows =
    "insert into %1orders (id, customer_id, amount) values (10, 1, 5.5), (11, 2, 7.25);"
    "insert into %1order_lines (id, order_id, label) values (100, 10, 'pen'), "
    "(101, 10, 'ink'), (102, 11, 'pad')";

//! A value as its meaning, so that the kinds' ways of writing it compare: a moment of today (or the
//! days either side, for the clocks in UTC) is "<now>", a GUID (in braces or not) "<guid>", Boolean words
//! their numbers, numbers without trailing zeros, texts without the blanks that pad a fixed length.
QString Meaning(QString value) {
    static const QRegularExpression Moment(
        QStringLiteral("^(\\d{4}-\\d\\d-\\d\\d)(?:[ "
                       "T]\\d\\d:\\d\\d(?::\\d\\d(?:\\.\\d+)?)?)?(?:[+-]\\d\\d(?::?\\d\\d)?)?$"));
    static const QRegularExpression Guid(
        QStringLiteral("^\\{?[0-9a-f]{8}(?:-[0-9a-f]{4}){3}-[0-9a-f]{12}\\}?$"),
        QRegularExpression::CaseInsensitiveOption);
    if (const QRegularExpressionMatch moment = Moment.match(value); moment.hasMatch()) {
        const QDate day = QDate::fromString(moment.captured(1), Qt::ISODate);
        if (std::abs(day.daysTo(QDate::currentDate())) <= 1)
            return QStringLiteral("<now>");
    }
    if (Guid.match(value).hasMatch())
        return QStringLiteral("<guid>");
    const QString lower = value.toLower();
    if (lower == u"true" || lower == u"t")
        return QStringLiteral("1");
    if (lower == u"false" || lower == u"f")
        return QStringLiteral("0");
    bool isNumber = false;
    const double number = value.toDouble(&isNumber);
    if (isNumber)
        return QString::number(number, 'g', 15);
    while (value.endsWith(u' '))
        value.chop(1);
    return value;
}

//! Runs whose sides are SQLite files or the PostgreSQL server.
class CreatedTables : public TSessionRunSides {
protected:
    void SetUp() override {
        if (!m_server.Available())
            GTEST_SKIP() << "the PostgreSQL fixture is not running";
        TSessionRunSides::SetUp();
    }

    //! New sides of the kinds, the source made by its statements (with "%1" for the schema prefix).
    void Sides(const QString &sourceKind, const QString &targetKind, const QString &sourceSql) {
        Release();
        m_server.RunSql(QStringLiteral("drop schema if exists %1 cascade; create schema %1;"
                                       "drop schema if exists %2 cascade; create schema %2;")
                            .arg(SourceSchema, TargetSchema));
        m_source = Side(sourceKind, QStringLiteral("source"), SourceSchema);
        m_target = Side(targetKind, QStringLiteral("target"), TargetSchema);
        m_source->Run(QString(sourceSql).replace(QStringLiteral("%1"), m_source->Table(QString())));
        m_files = std::make_unique<TSessionFiles>(*m_source, *m_target);
    }
    //! Every table to be created, the referencing ones listed first; returns the session file.
    QString AllToBeCreated(const QStringList &tables, bool foreignKeys = true) {
        QList<TItemMapItem> items;
        for (const QString &table : tables)
            items.append({true, table, TItemMapItem::ToBeCreated});
        auto session = m_files->TablesToTables(items, {});
        auto &map = dynamic_cast<TNToNItemMapOptions &>(session->ItemMapOptions());
        static_cast<TTableItemMapDestColumnOptions &>(map.DestColumnOptions()).SetForeignKeys(foreignKeys);
        return m_files->Save(*session, m_folder, QStringLiteral("created"));
    }
    //! The row of id of the table on the side, each value as its meaning.
    static QStringList RowMeanings(TRunDB &side, const QString &table, int id) {
        const QStringList rows =
            side.Rows(QStringLiteral("select * from %1 where id = %2").arg(side.Table(table)).arg(id));
        QStringList meanings;
        for (const QString &value : rows.value(0).split(QLatin1Char('|')))
            meanings << Meaning(value);
        return meanings;
    }
    //! The names of the columns of the table, in order.
    static QStringList ColumnNames(TRunDB &side, const QString &table) {
        return side.Factory().GetDictionary()->GetFieldNames(side.Schema(), table);
    }
};

} // namespace

// Every table is created and loaded; a row that relies on every default gets the values the source
// gives it, but for the defaults that have no meaning in the target's column, which are left out with
// a warning; NOT NULL holds, and the foreign keys hold after the load.
TEST_F(CreatedTables, KeepTheirSourcesDefaultsNotNullAndForeignKeys) {
    const QStringList tables{QStringLiteral("order_lines"), QStringLiteral("orders"),
                             QStringLiteral("customers")};
    const struct {
        const char *source, *target;
        QStringList leftOut; // columns of customers whose default the target cannot hold
    } cases[] = {
        {"Sqlite", "Postgres", {QStringLiteral("score"), QStringLiteral("zero")}},
        {"Sqlite", "Sqlite", {}},
        {"Postgres", "Postgres", {}},
        {"Postgres", "Sqlite", {}},
    };
    for (const auto &c : cases) {
        const QString sourceKind = QString::fromUtf8(c.source);
        SCOPED_TRACE(std::string(c.source) + " to " + c.target);
        Sides(sourceKind, QString::fromUtf8(c.target),
              QString::fromUtf8(sourceKind == u"Sqlite" ? SqliteSource : PostgresSource) + u';' +
                  QString::fromUtf8(sourceKind == u"Sqlite" ? SqliteRows : PostgresRows) +
                  QString::fromUtf8(OrderRows));
        const QString file = AllToBeCreated(tables);
        const QStringList lines = Run({QStringLiteral("session=") + file});
        const QString log = lines.join(u'\n');
        ASSERT_EQ(m_exitCode, 0) << log.toStdString();
        EXPECT_EQ(Outline(lines).mid(Outline(lines).size() - 4), ItemsSummary(3, 3)) << log.toStdString();
        EXPECT_EQ(m_target->Tables(), (QStringList{"customers", "order_lines", "orders"}));

        // The rows arrive as the source holds them: a SQLite char(8) text without padding.
        for (const QString &table : tables) {
            const QString select = QStringLiteral("select * from %1 order by id");
            QStringList source, target;
            for (const QString &row : m_source->Rows(select.arg(m_source->Table(table))))
                source << row;
            for (const QString &row : m_target->Rows(select.arg(m_target->Table(table))))
                target << row;
            EXPECT_EQ(target.size(), source.size()) << table.toStdString();
        }
        EXPECT_EQ(m_target->Rows(QStringLiteral("select code from %1 order by id")
                                     .arg(m_target->Table(QStringLiteral("customers")))),
                  m_source->Rows(QStringLiteral("select code from %1 order by id")
                                     .arg(m_source->Table(QStringLiteral("customers")))));
        if (sourceKind == u"Sqlite")
            EXPECT_EQ(m_target->Rows(QStringLiteral("select code from %1 where id = 1")
                                         .arg(m_target->Table(QStringLiteral("customers")))),
                      QStringList{QStringLiteral("admins")});

        // Defaults: the same row, relying on every default, on both sides.
        const QString insert = QStringLiteral("insert into %1 (id, name) values (500, 'New')");
        m_source->Run(insert.arg(m_source->Table(QStringLiteral("customers"))));
        m_target->Run(insert.arg(m_target->Table(QStringLiteral("customers"))));
        const QStringList columns = ColumnNames(*m_target, QStringLiteral("customers"));
        const QStringList sourceRow = RowMeanings(*m_source, QStringLiteral("customers"), 500);
        const QStringList targetRow = RowMeanings(*m_target, QStringLiteral("customers"), 500);
        ASSERT_EQ(columns, ColumnNames(*m_source, QStringLiteral("customers")));
        ASSERT_EQ(targetRow.size(), columns.size());
        for (qsizetype i = 0; i < columns.size(); ++i) {
            const bool leftOut = c.leftOut.contains(columns[i]);
            EXPECT_EQ(targetRow[i], leftOut ? QStringLiteral("<null>") : sourceRow[i])
                << columns[i].toStdString();
        }
        for (const QString &column : c.leftOut)
            EXPECT_TRUE(log.contains(QStringLiteral("[warn]\tTable customers, column ") + column +
                                     QStringLiteral(": the default ")))
                << column.toStdString() << "\n"
                << log.toStdString();
        const QString orders = QStringLiteral("insert into %1 (id, customer_id) values (500, 500)");
        m_source->Run(orders.arg(m_source->Table(QStringLiteral("orders"))));
        m_target->Run(orders.arg(m_target->Table(QStringLiteral("orders"))));
        EXPECT_EQ(RowMeanings(*m_target, QStringLiteral("orders"), 500),
                  RowMeanings(*m_source, QStringLiteral("orders"), 500));

        // NOT NULL of columns outside the key, and the keys of the chain.
        const QString lines_ = m_target->Table(QStringLiteral("order_lines"));
        EXPECT_THROW(
            m_target->Run(QStringLiteral("insert into %1 (id, order_id) values (900, NULL)").arg(lines_)),
            Exception);
        EXPECT_THROW(m_target->Run(QStringLiteral("insert into %1 (id, name) values (901, NULL)")
                                       .arg(m_target->Table(QStringLiteral("customers")))),
                     Exception);
        EXPECT_THROW(
            m_target->Run(QStringLiteral("insert into %1 (id, order_id) values (902, 999)").arg(lines_)),
            Exception);
        EXPECT_THROW(m_target->Run(QStringLiteral("insert into %1 (id, customer_id) values (903, 999)")
                                       .arg(m_target->Table(QStringLiteral("orders")))),
                     Exception);
        EXPECT_NO_THROW(
            m_target->Run(QStringLiteral("insert into %1 (id, order_id) values (904, 11)").arg(lines_)));
    }
}

// Rows that break a foreign key cost the key, not the rows: the run names the table and the
// constraint, and goes on with the next table, whose key is made. Switched off in the session file or,
// for a file that does not say, in config.ini, no key is made.
TEST_F(CreatedTables, AKeyTheRowsBreakIsReportedAndTheRunGoesOn) {
    const QString source = QStringLiteral(
        "create table %1customers (id integer primary key, name text);"
        "create table %1orders (id integer primary key, customer_id integer);"
        "create table %1order_lines (id integer primary key, order_id integer references %1orders(id));"
        "insert into %1customers values (1, 'Ann');"
        "insert into %1orders values (10, 1), (11, 7);"
        "insert into %1order_lines values (100, 10);"
        "alter table %1orders add constraint orders_customer_fk foreign key (customer_id) references "
        "%1customers(id) not valid");
    const QStringList tables{QStringLiteral("customers"), QStringLiteral("orders"),
                             QStringLiteral("order_lines")};
    Sides(QStringLiteral("Postgres"), QStringLiteral("Postgres"), source);
    QString file = AllToBeCreated(tables);
    QStringList lines = Run({QStringLiteral("session=") + file});
    QString log = lines.join(u'\n');
    // The key is tried once both its tables are loaded: after the item of orders.
    EXPECT_TRUE(log.contains(QStringLiteral("[error]\torders -> orders: Can not create foreign key "
                                            "orders_customer_fk of table orders: alter table ")))
        << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("violates foreign key constraint \"orders_customer_fk\"")))
        << log.toStdString();
    const QStringList outline = Outline(lines);
    EXPECT_EQ(outline.mid(outline.size() - 6, 5), ItemsSummary(3, 2, {QStringLiteral("-")}).mid(0, 5))
        << log.toStdString();
    EXPECT_TRUE(outline.last().endsWith(QStringLiteral("Table: run_source.orders"))) << log.toStdString();
    EXPECT_EQ(
        m_target->Rows(
            QStringLiteral("select id from %1 order by id").arg(m_target->Table(QStringLiteral("orders")))),
        (QStringList{"10", "11"}));
    EXPECT_EQ(m_exitCode, 1);
    const QString orderLines = m_target->Table(QStringLiteral("order_lines"));
    EXPECT_THROW(m_target->Run(QStringLiteral("insert into %1 values (900, 999)").arg(orderLines)),
                 Exception);

    // Off in the session file; then off in config.ini for a file without the key.
    for (const bool inConfig : {false, true}) {
        SCOPED_TRACE(inConfig ? "config.ini" : "session file");
        Sides(QStringLiteral("Postgres"), QStringLiteral("Postgres"), source);
        file = AllToBeCreated(tables, inConfig);
        if (inConfig) {
            QString text = QString::fromLocal8Bit(ReadBytes(file));
            text.remove(QRegularExpression(QStringLiteral("ForeignKeys=1\\r?\\n")));
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(text.toLocal8Bit());
            out.close();
            WriteConfig(QStringLiteral("[TableCreate]\nForeignKeys=0\n"));
        }
        lines = Run({QStringLiteral("session=") + file});
        log = lines.join(u'\n');
        EXPECT_EQ(m_exitCode, 0) << log.toStdString();
        EXPECT_NO_THROW(m_target->Run(QStringLiteral("insert into %1 values (900, 999)").arg(orderLines)));
    }
}
