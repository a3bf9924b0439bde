// A table-to-table run of many rows between two SQLite files, twice: as the command line runs it (the
// executor with the log outputer), then as the wizard's convert page runs it (the progress outputer
// on the page, the window handling its events between rows). The difference is what keeping the
// window live costs.
//
//   tessaline_convert_page_bench [rows]    (default 1000000)
//
// Prints one line per phase: phase, rows written, seconds, rows per second, peak resident MB, times
// the window handled its events, updates of the progress display.

#include "BenchSupport.h"
#include "app/UDBClassInit.h"
#include "base/UAppGlobals.h"
#include "db/UDBObjectFactory.h"
#include "db/USqlExecutor.h"
#include "db/access/UUniConnection.h"
#include "db/access/UUniQuery.h"
#include "engine/UDBConvertObjectFactory.h"
#include "log/UInteraction.h"
#include "session/UConvertSession.h"
#include "session/UConvertSessionExecutor.h"
#include "session/UDBTransferSessionObjectFactory.h"
#include "session/UOutputer.h"
#include "session/USetOptions.h"
#include "session/UTableDestOptions.h"
#include "session/UTableSourceOptions.h"
#include "wizard/UConvertDlg.h"
#include "wizard/UConvertSessionExecuteController.h"
#include "wizard/UConvertSessionViewConfiguration.h"
#include "wizard/UConvertWizard.h"
#include "wizard/UWizardObjectFactory.h"

#include <cstdio>
#include <memory>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

using namespace tessaline;
using tessaline::bench::PeakMegabytes;

namespace {

std::unique_ptr<TDBObjectFactory> Side(const QString &file) {
    auto side = std::make_unique<TDBObjectFactory>(QStringLiteral("Sqlite"));
    side->GetConnection()->SetDatabase(file);
    side->GetConnection()->Connect();
    return side;
}

//! big into big_copy, both columns, appended.
void SetUpSession(TConvertSession &session) {
    auto &source = dynamic_cast<TTableSourceOptions &>(session.SourceSetOptions().SourceOptions());
    source.SetTableName(QStringLiteral("big"));
    auto &dest = dynamic_cast<TTableDestOptions &>(session.DestSetOptions().DestOptions());
    dest.SetTableName(QStringLiteral("big_copy"));
    dest.SetLoadType(TDestTableOptions::Append);
}

qint64 Rows(TDBObjectFactory &side) {
    TUniQuery query(side.GetConnection());
    query.SetSQL(QStringLiteral("select count(*) from big_copy"));
    query.Open();
    return query.Fields(0).AsString().toLongLong();
}

void Report(const char *phase, qint64 rows, qint64 elapsedMs, int eventRounds, int displayUpdates) {
    const double seconds = elapsedMs / 1000.0;
    std::printf("%s\t%lld\t%.3f\t%.0f\t%.1f\t%d\t%d\n", phase, static_cast<long long>(rows), seconds,
                seconds > 0 ? rows / seconds : 0.0, PeakMegabytes(), eventRounds, displayUpdates);
}

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir folder;
    // The page's default log file goes to the application data folder: a throw-away one.
    qputenv("XDG_DATA_HOME", folder.filePath(QStringLiteral("data")).toLocal8Bit());
    QApplication application(argc, argv);
    const qint64 total = argc > 1 ? QString::fromLocal8Bit(argv[1]).toLongLong() : 1000000;
    InitDBClasses();

    auto source = Side(folder.filePath(QStringLiteral("source.db")));
    std::unique_ptr<TDBObjectFactory> target;
    source->GetSqlExecutor()->Execute(
        QStringLiteral("create table big (id integer primary key, name varchar(40));"
                       "insert into big select x, 'name ' || x from (with recursive c(x) as (select 1 union "
                       "all select x + 1 from c where x < %1) select x from c)")
            .arg(total));
    TDBConvertObjectFactory sourceConvert;
    TDBConvertObjectFactory targetConvert;
    sourceConvert.SetConnection(source->GetConnection());
    TDBTransferSessionObjectFactory sessions;
    TAppGlobals &globals = AppGlobals();
    globals.SourceDBObjectFactory = source.get();
    globals.SourceConvertObjectFactory = &sourceConvert;
    globals.DestConvertObjectFactory = &targetConvert;
    globals.SessionObjectFactory = &sessions;
    // Each phase writes into a new table in a new file, so that neither finds the other's pages.
    const auto freshTarget = [&](const char *file) {
        globals.DestDBObjectFactory = nullptr;
        target = Side(folder.filePath(QLatin1String(file)));
        target->GetSqlExecutor()->Execute(
            QStringLiteral("create table big_copy (id integer primary key, name varchar(40))"));
        targetConvert.SetConnection(target->GetConnection());
        globals.DestDBObjectFactory = target.get();
    };

    freshTarget("command-line.db");
    {
        auto type = std::make_unique<TConvertTypeOptions>();
        type->SetConvertType(QStringLiteral("TableToTable"));
        std::unique_ptr<TConvertSession> session = sessions.NewSession(std::move(type));
        SetUpSession(*session);
        TConvertSessionExecutor executor;
        TLogConvertOutputer outputer;
        outputer.SetLogFile(folder.filePath(QStringLiteral("cmdline.log")));
        executor.SetSession(session.get());
        executor.SetOutputer(&outputer);
        QElapsedTimer clock;
        clock.start();
        executor.Execute();
        Report("command-line", Rows(*target), clock.elapsed(), 0, 0);
    }

    freshTarget("convert-page.db");
    int eventRounds = 0;
    SetProcessMessagesHook([&eventRounds] {
        ++eventRounds;
        QApplication::processEvents();
    });
    {
        auto type = std::make_unique<TConvertTypeOptions>();
        type->SetConvertType(QStringLiteral("TableToTable"));
        std::unique_ptr<TConvertWizard> wizard = TWizardObjectFactory(sessions).NewWizard(std::move(type));
        SetUpSession(wizard->Session());
        auto &controller =
            dynamic_cast<TConvertSessionExecuteController &>(wizard->ViewConfiguration().ExecuteController());
        int displayUpdates = 0;
        TGUIProgressMonitor &monitor = controller.Outputer().Monitor();
        monitor.OnChanged = [&displayUpdates, show = monitor.OnChanged](const TProgressDisplay &display) {
            ++displayUpdates;
            show(display);
        };
        TConvertDlg *page = wizard->ConvertPage();
        page->show();
        QElapsedTimer clock;
        clock.start();
        page->BeginConvert();
        controller.Execute();
        page->EndConvert();
        Report("convert-page", Rows(*target), clock.elapsed(), eventRounds, displayUpdates);
    }
    SetProcessMessagesHook(nullptr);
    return 0;
}
