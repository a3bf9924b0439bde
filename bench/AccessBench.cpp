// Measures the database access layer against a PostgreSQL server: reading a table with several rows
// per fetch, and writing it one statement per row or with parameter arrays, beside psql's \copy of
// the same table. The server comes from the libpq variables PGHOST, PGPORT, PGUSER, PGPASSWORD and
// PGDATABASE; bench/access-bench.sh starts a throw-away one and runs every phase in a process of
// its own, so that each reports its own peak memory.
//
//   tessaline_access_bench setup <rows>          create and fill bench_source
//   tessaline_access_bench read <rows per fetch> read every value of bench_source as text
//   tessaline_access_bench insert-rows <rows>    one prepared INSERT per row, commit every 1000
//   tessaline_access_bench insert-array <size>   INSERT with parameter arrays of that size
//   tessaline_access_bench copy-out | copy-in    psql's \copy of the same table, for reference
//
// Each phase prints one line: phase, argument, rows, seconds, rows per second, peak resident MB.

#include "BenchSupport.h"
#include "base/UException.h"
#include "db/access/UUniConnection.h"
#include "db/access/UUniQuery.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QString>

using namespace tessaline;
using tessaline::bench::PeakMegabytes;

namespace {

const QString SourceTable = QStringLiteral("bench_source");
const QString TargetTable = QStringLiteral("bench_target");
const QString Columns = QStringLiteral("(id integer, big bigint, amount numeric(12,2), name varchar(40), "
                                       "stamp timestamp, note text)");

QString Env(const char *name) {
    return QString::fromLocal8Bit(qgetenv(name));
}

std::unique_ptr<TUniConnection> Connect() {
    auto connection = std::make_unique<TUniConnection>();
    connection->SetProviderName(QStringLiteral("PostgreSQL"));
    connection->SetServer(Env("PGHOST"));
    connection->SetPort(Env("PGPORT").toInt());
    connection->SetUsername(Env("PGUSER"));
    connection->SetPassword(Env("PGPASSWORD"));
    connection->SetDatabase(Env("PGDATABASE"));
    connection->Connect();
    return connection;
}

void Report(const char *phase, const QString &argument, qint64 rows, qint64 elapsedMs, double peakMb) {
    const double seconds = elapsedMs / 1000.0;
    std::printf("%s\t%s\t%lld\t%.2f\t%.0f\t%.1f\n", phase, qPrintable(argument), static_cast<long long>(rows),
                seconds, seconds > 0 ? rows / seconds : 0.0, peakMb);
}

// The values of row i, the same that setup's SQL generates.
struct TRow {
    int id;
    qint64 big;
    QString amount;
    QString name;
    QDateTime stamp;
    QString note;
};

TRow MakeRow(int i) {
    static const QString filler = QStringLiteral("note text with some length to it: ").repeated(3);
    const QDateTime start(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC);
    return {i,
            qint64(i) * 1000003,
            QString::number(i % 100000 / 100) + u'.' + QString::number(i % 100).rightJustified(2, u'0'),
            QStringLiteral("name %1").arg(i),
            start.addSecs(i),
            (filler + QString::number(i)).left(100)};
}

void Setup(int rows) {
    auto connection = Connect();
    connection->ExecSQL(QStringLiteral("drop table if exists ") + SourceTable);
    connection->ExecSQL(QStringLiteral("create table ") + SourceTable + u' ' + Columns);
    connection->ExecSQL(
        QStringLiteral(
            "insert into %1 select i, i::bigint * 1000003, ((i %% 100000) / 100) + (i %% 100) / 100.0, "
            "'name ' || i, timestamp '2000-01-01' + i * interval '1 second', "
            "left(repeat('note text with some length to it: ', 3) || i, 100) "
            "from generate_series(1, %2) i")
            .arg(SourceTable)
            .arg(rows)
            .replace(QStringLiteral("%%"), QStringLiteral("%")));
    connection->ExecSQL(QStringLiteral("analyze ") + SourceTable);
}

void Read(int rowsPerFetch) {
    auto connection = Connect();
    QElapsedTimer timer;
    timer.start();
    TUniQuery query(connection.get());
    query.SetFetchRows(rowsPerFetch);
    query.SetSQL(QStringLiteral("select id, big, amount, name, stamp, note from ") + SourceTable);
    query.Open();
    qint64 rows = 0;
    qint64 characters = 0;
    for (; !query.Eof(); query.Next()) {
        // Every value as text, as the conversion's reader hands it on.
        for (int i = 0; i < query.FieldCount(); ++i)
            characters += query.Fields(i).AsString().size();
        ++rows;
    }
    const qint64 elapsed = timer.elapsed();
    if (characters == 0)
        std::fprintf(stderr, "no data read\n");
    Report("read", QString::number(rowsPerFetch), rows, elapsed, PeakMegabytes());
}

void PrepareTarget(TUniConnection &connection) {
    connection.ExecSQL(QStringLiteral("drop table if exists ") + TargetTable);
    connection.ExecSQL(QStringLiteral("create table ") + TargetTable + u' ' + Columns);
}

void SetRow(TUniQuery &query, int item, const TRow &row) {
    TUniParams &params = query.Params();
    params[0].Item(item).SetAsInteger(row.id);
    params[1].Item(item).SetAsLargeInt(row.big);
    params[2].Item(item).SetAsDecimal(row.amount);
    params[3].Item(item).SetAsWideString(row.name);
    params[4].Item(item).SetAsDateTime(row.stamp);
    params[5].Item(item).SetAsWideString(row.note);
}

QString InsertSql() {
    return QStringLiteral("insert into %1 (id, big, amount, name, stamp, note) "
                          "values (:id, :big, :amount, :name, :stamp, :note)")
        .arg(TargetTable);
}

void InsertRows(int rows) {
    auto connection = Connect();
    PrepareTarget(*connection);
    QElapsedTimer timer;
    timer.start();
    TUniQuery query(connection.get());
    query.SetSQL(InsertSql());
    query.Prepare();
    connection->StartTransaction();
    for (int i = 1; i <= rows; ++i) {
        SetRow(query, 0, MakeRow(i));
        query.Execute();
        if (i % 1000 == 0) {
            connection->Commit();
            connection->StartTransaction();
        }
    }
    connection->Commit();
    Report("insert-rows", QStringLiteral("1"), rows, timer.elapsed(), PeakMegabytes());
}

void InsertArray(int rows, int size) {
    auto connection = Connect();
    PrepareTarget(*connection);
    QElapsedTimer timer;
    timer.start();
    TUniQuery query(connection.get());
    query.SetSQL(InsertSql());
    query.Params().SetArraySize(size);
    qint64 failed = 0;
    for (int first = 1; first <= rows; first += size) {
        const int count = std::min(size, rows - first + 1);
        for (int item = 0; item < count; ++item)
            SetRow(query, item, MakeRow(first + item));
        failed += query.ExecuteArray(count).Errors.size();
    }
    if (failed > 0)
        std::fprintf(stderr, "%lld rows failed\n", static_cast<long long>(failed));
    Report("insert-array", QString::number(size), rows, timer.elapsed(), PeakMegabytes());
}

// Runs psql with one command and reports its time and peak memory.
void Copy(const char *phase, const QString &command, qint64 rows) {
    QElapsedTimer timer;
    timer.start();
    const pid_t child = fork();
    if (child == 0) {
        const QByteArray text = command.toLocal8Bit();
        execlp("psql", "psql", "-X", "-q", "-c", text.constData(), static_cast<char *>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::fprintf(stderr, "psql failed\n");
    Report(phase, QStringLiteral("psql"), rows, timer.elapsed(), usage.ru_maxrss / 1024.0);
}

qint64 CountRows(const QString &table) {
    auto connection = Connect();
    TUniQuery query(connection.get());
    query.SetSQL(QStringLiteral("select count(*) from ") + table);
    query.Open();
    return query.Fields(0).AsLargeInt();
}

} // namespace

int main(int argc, char **argv) {
    std::setlocale(LC_ALL, "");
    QCoreApplication application(argc, argv);
    const QStringList args = application.arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: %s setup|read|insert-rows|insert-array|copy-out|copy-in [number]\n",
                     argv[0]);
        return 2;
    }
    const QString phase = args[0];
    const int number = args.value(1).toInt();
    const QString file = QStringLiteral("/tmp/tessaline-bench-%1.csv").arg(Env("PGPORT"));
    try {
        if (phase == u"setup")
            Setup(number);
        else if (phase == u"read")
            Read(number);
        else if (phase == u"insert-rows")
            InsertRows(number);
        else if (phase == u"insert-array")
            InsertArray(int(CountRows(SourceTable)), number);
        else if (phase == u"copy-out")
            Copy("copy-out", QStringLiteral("\\copy %1 to '%2' csv").arg(SourceTable, file),
                 CountRows(SourceTable));
        else if (phase == u"copy-in") {
            auto connection = Connect();
            PrepareTarget(*connection);
            Copy("copy-in", QStringLiteral("\\copy %1 from '%2' csv").arg(TargetTable, file),
                 CountRows(SourceTable));
        } else {
            std::fprintf(stderr, "unknown phase %s\n", qPrintable(phase));
            return 2;
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(phase), qPrintable(ExceptionMessage(e)));
        return 1;
    }
    return 0;
}
