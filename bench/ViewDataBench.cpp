// Opens the data viewer over a SQLite table of many rows, as a user opening a big table: the time
// until the grid holds its first rows and the process's peak resident memory, then the same after
// scrolling through the first 10,000 rows. Prints one line per phase: phase, rows in the table,
// rows in the grid, seconds, peak resident MB.
//   tessaline_view_data_bench <database file> [rows]   (makes the table when the file is new)

#include "app/UDBClassInit.h"
#include "base/UCmdLineArgs.h"
#include "db/UDBLogon.h"
#include "db/UDBObjectFactory.h"
#include "db/USqlExecutor.h"
#include "workspace/UViewDataForm.h"

#include <clocale>
#include <cstdio>
#include <fstream>
#include <string>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTableView>

using namespace tessaline;

namespace {

double PeakMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

void Report(const char *phase, qint64 rows, int shown, qint64 elapsedMs) {
    std::printf("%s\t%lld\t%d\t%.3f\t%.1f\n", phase, static_cast<long long>(rows), shown, elapsedMs / 1000.0,
                PeakMegabytes());
}

} // namespace

int main(int argc, char **argv) {
    std::setlocale(LC_ALL, "");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList args = application.arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: %s <database file> [rows]\n", argv[0]);
        return 2;
    }
    const qint64 rows = args.value(1, QStringLiteral("1000000")).toLongLong();
    InitDBClasses();
    const bool fresh = !QFile::exists(args[0]);
    TDBObjectFactory factory(QStringLiteral("Sqlite"));
    factory.GetLogon()->LogonFromCmd(TCmdLineArgs({QStringLiteral("sqlite_database=") + args[0]}).List());
    if (fresh)
        factory.GetSqlExecutor()->Execute(
            QStringLiteral("create table big (id integer primary key, name varchar(40), amount numeric(12,2), "
                           "note text);\ninsert into big with recursive n(i) as (select 1 union all select i + "
                           "1 from n where i < %1) select i, 'name ' || i, i * 1.25, 'a note of some forty "
                           "characters, row ' || i from n;")
                .arg(rows));

    TViewDataForm form;
    form.Bind(&factory);
    form.show();
    QElapsedTimer clock;
    clock.start();
    form.OpenData(QStringLiteral("select * from big"));
    QApplication::processEvents();
    auto *grid = form.findChild<QTableView *>(QStringLiteral("grdData"));
    Report("first-rows", rows, grid->model()->rowCount(), clock.elapsed());
    clock.restart();
    while (grid->model()->rowCount() < 10000 && grid->model()->canFetchMore(QModelIndex())) {
        grid->scrollToBottom();
        QApplication::processEvents();
    }
    Report("scroll-10000", rows, grid->model()->rowCount(), clock.elapsed());
    return 0;
}
