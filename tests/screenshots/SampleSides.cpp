/*
 * Builds two SQLite sides in files under the home folder, connects them and publishes them through
 * AppGlobals, with a convert factory for each side and a session factory. The sides live in a
 * function-local static, so they are built once and every caller gets the same ones.
 * FillSampleCustomers resets the source's customers to a fixed list. UnconnectedSide keeps one
 * unconnected factory for each kind.
 */
#include "SampleSides.h"

#include "base/UAppGlobals.h"
#include "db/UDBObjectFactory.h"
#include "db/USqlExecutor.h"
#include "db/access/UUniConnection.h"
#include "engine/UDBConvertObjectFactory.h"
#include "session/UDBTransferSessionObjectFactory.h"

#include <map>
#include <memory>

#include <QDir>

namespace tessaline::screenshots {

namespace {

// The file name is resolved against QDir::home() before Connect, so the database file goes into
// whatever home the program has set up.
std::unique_ptr<TDBObjectFactory> ConnectedSqlite(const QString &file) {
    auto side = std::make_unique<TDBObjectFactory>(QStringLiteral("Sqlite"));
    side->GetConnection()->SetDatabase(QDir::home().filePath(file));
    side->GetConnection()->Connect();
    return side;
}

struct TSampleSides {
    // The default member initializers below run before this body, so Source and Target are already
    // connected when the tables are created and the convert factories take their connections.
    TSampleSides() {
        for (const char *sql :
             {"create table if not exists customers (id integer primary key, name varchar(80) not null, "
              "city varchar(40), created datetime default current_timestamp)",
              "create table if not exists orders (id integer primary key, customer_id integer references "
              "customers(id), total numeric(12,2), placed date)",
              "create table if not exists products (code char(12) primary key, title varchar(120), "
              "price numeric(10,2))"})
            Source->GetSqlExecutor()->Execute(QString::fromLatin1(sql));
        SourceConvert.SetConnection(Source->GetConnection());
        TargetConvert.SetConnection(Target->GetConnection());
        TAppGlobals &globals = AppGlobals();
        // AppGlobals gets raw pointers only; this object owns everything and, as a function-local
        // static, outlives every scene.
        globals.SourceDBObjectFactory = Source.get();
        globals.DestDBObjectFactory = Target.get();
        globals.SourceConvertObjectFactory = &SourceConvert;
        globals.DestConvertObjectFactory = &TargetConvert;
        globals.SessionObjectFactory = &Sessions;
    }

    std::unique_ptr<TDBObjectFactory> Source = ConnectedSqlite(QStringLiteral("shop.db"));
    std::unique_ptr<TDBObjectFactory> Target = ConnectedSqlite(QStringLiteral("warehouse.db"));
    TDBConvertObjectFactory SourceConvert;
    TDBConvertObjectFactory TargetConvert;
    TDBTransferSessionObjectFactory Sessions;
};

} // namespace

void PublishSampleSides() {
    static TSampleSides sides;
}

void FillSampleCustomers(int count) {
    PublishSampleSides();
    TSqlExecutor &source = *AppGlobals().SourceDBObjectFactory->GetSqlExecutor();
    // Orders are deleted before customers because orders references customers.
    source.Execute(QStringLiteral("delete from orders"));
    source.Execute(QStringLiteral("delete from customers"));
    const char *names[] = {"Ann Archer",  "Bob Brown",  "Carla Díaz",   "Dan O'Neil",
                           "Eve Evans",   "Frank Fu",   "Gita Gupta",   "Hugo Hansen",
                           "Ines Ibarra", "Jon Jensen", "Kim Kowalski", "Lea Laurent"};
    const char *cities[] = {"Lisbon", "Oslo", "Sevilla", "Dublin", "Leeds", "Taipei"};
    // Names repeat every 12 rows and cities every 6; for i = 11 the row gets id 12, name index 11,
    // city index 5, month digit 3 and day digit 1.
    for (int i = 0; i < count; ++i)
        source.Execute(
            QStringLiteral("insert into customers values (%1, '%2', '%3', '2024-0%4-1%5 09:30:00')")
                .arg(i + 1)
                .arg(QString::fromUtf8(names[i % 12]).replace(u'\'', QStringLiteral("''")),
                     QString::fromLatin1(cities[i % 6]))
                .arg(i % 9 + 1)
                .arg(i % 10));
}

TDBObjectFactory *UnconnectedSide(const QString &kind) {
    // For a new kind, operator[] adds an empty pointer, which the check below fills, so each kind
    // gets exactly one factory.
    static std::map<QString, std::unique_ptr<TDBObjectFactory>> sides;
    std::unique_ptr<TDBObjectFactory> &side = sides[kind];
    if (!side)
        side = std::make_unique<TDBObjectFactory>(kind);
    return side.get();
}

} // namespace tessaline::screenshots
