// Measures the SQL window's result grid model over a SQLite result of many rows (no server needed):
// how long the first block takes to show and how much memory it holds, then reading every row as a
// user scrolling to the end would. The result comes from a recursive statement, so that no table has
// to be filled first.
//
//   tessaline_grid_bench [rows]    (default 1000000)
//
// Prints one line per phase: phase, rows shown, seconds, rows per second, peak resident MB.

#include "BenchSupport.h"
#include "app/UDBClassInit.h"
#include "db/UDBObjectFactory.h"
#include "db/access/UUniConnection.h"
#include "db/access/UUniQuery.h"
#include "workspace/UDataSetModel.h"

#include <cstdio>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

using namespace tessaline;
using tessaline::bench::PeakMegabytes;

namespace {

void Report(const char *phase, qint64 rows, qint64 elapsedMs) {
    const double seconds = elapsedMs / 1000.0;
    std::printf("%s\t%lld\t%.3f\t%.0f\t%.1f\n", phase, static_cast<long long>(rows), seconds,
                seconds > 0 ? rows / seconds : 0.0, PeakMegabytes());
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const qint64 rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toLongLong() : 1000000;
    InitDBClasses();
    QTemporaryDir folder;
    TDBObjectFactory side(QStringLiteral("Sqlite"));
    side.GetConnection()->SetDatabase(folder.filePath(QStringLiteral("grid.db")));
    side.GetConnection()->Connect();

    TUniQuery query(side.GetConnection());
    query.SetParamCheck(false);
    query.SetFetchRows(TDataSetModel::BlockRows);
    const QString sql =
        QStringLiteral("with recursive c(x) as (select 1 union all select x + 1 from c where x < %1) "
                       "select x as id, 'name ' || x as name, x * 0.25 as amount, "
                       "datetime(1700000000 + x, 'unixepoch') as stamp from c")
            .arg(rows);
    std::printf("phase\trows\tseconds\trows/s\tpeak MB\n");
    QElapsedTimer clock;
    clock.start();
    query.SetSQL(sql);
    query.Open();
    TDataSetModel model;
    model.Attach(&query, sql, side.GetDictionary());
    Report("first-block", model.rowCount(), clock.elapsed());
    clock.restart();
    model.FetchAll();
    Report("all-rows", model.rowCount(), clock.elapsed());
    return 0;
}
