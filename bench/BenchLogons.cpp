// Writes a logon section ("SourceDB" or "TargetDB") into a session file through the program's own
// logon option classes, so that the password is stored in the form the program reads back.
//
//   tessaline_bench_logons <session file> <section> sqlite <database file>
//   tessaline_bench_logons <session file> <section> postgres
//
// A PostgreSQL logon comes from the libpq variables PGHOST, PGPORT, PGUSER, PGPASSWORD and
// PGDATABASE, so that the password never stands on a command line.

#include "base/UException.h"
#include "kinds/postgres/UPostgresDBLogonOption.h"
#include "kinds/sqlite/USqliteDBLogonOption.h"

#include <cstdio>
#include <memory>

#include <QCoreApplication>
#include <QString>

using namespace tessaline;

namespace {

QString Env(const char *name) {
    return QString::fromLocal8Bit(qgetenv(name));
}

int Usage() {
    std::fprintf(stderr, "usage: tessaline_bench_logons <session file> <SourceDB|TargetDB> "
                         "sqlite <database file> | postgres\n");
    return 2;
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4)
        return Usage();
    const QString &fileName = args.at(1);
    const QString &section = args.at(2);
    const QString kind = args.at(3).toLower();
    try {
        if (kind == QLatin1String("sqlite") && args.size() == 5) {
            TSqliteDBLogonOption option;
            option.SetDatabase(args.at(4));
            option.SaveToIni(fileName, section);
        } else if (kind == QLatin1String("postgres") && args.size() == 4) {
            TPostgresDBLogonOption option;
            option.SetServer(Env("PGHOST"));
            option.SetPort(Env("PGPORT"));
            option.SetDatabase(Env("PGDATABASE"));
            option.SetUsername(Env("PGUSER"));
            option.SetPassword(Env("PGPASSWORD"));
            option.SaveToIni(fileName, section);
        } else {
            return Usage();
        }
    } catch (const Exception &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Message()));
        return 1;
    }
    return 0;
}
