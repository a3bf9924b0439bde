// Scenes of the batch file dialog over SQLite and over PostgreSQL logons, and of the session save dialog.

#include "SampleSides.h"
#include "ScreenshotScenes.h"
#include "base/UAppGlobals.h"
#include "kinds/postgres/UPostgresDBLogonOption.h"
#include "kinds/sqlite/USqliteDBLogonOption.h"
#include "session/UConvertSession.h"
#include "session/UConvertSessionObjectFactory.h"
#include "session/ULogonBatchFileCreator.h"
#include "session/USetOptions.h"
#include "session/UTableDestOptions.h"
#include "session/UTableSourceOptions.h"
#include "wizard/USessionSaveDlg.h"
#include "workspace/ULogonBatchFileCreateDlg.h"

#include <memory>

#include <QLineEdit>

using namespace tessaline;
using namespace tessaline::screenshots;

namespace {

//! The dialog over two logons, its boxes preset beside a session file as the save dialog opens it;
//! the logons and the options live as long as the dialog.
template <class Source, class Target>
std::shared_ptr<QWidget> BatchFileDialog(std::unique_ptr<Source> source, std::unique_ptr<Target> target,
                                         const QString &sessionFile) {
    // Members are destroyed in reverse order: the dialog goes before the options it refers to, and
    // the options before the logons they point at.
    struct TScene {
        std::unique_ptr<Source> SourceOption;
        std::unique_ptr<Target> TargetOption;
        std::unique_ptr<TLogonBatchOptions> Options;
        std::unique_ptr<TLogonBatchFileCreateDlg> Dialog;
    };
    auto scene = std::make_shared<TScene>();
    scene->SourceOption = std::move(source);
    scene->TargetOption = std::move(target);
    // The options get raw pointers; the logons stay owned by the scene.
    scene->Options =
        std::make_unique<TLogonBatchOptions>(scene->SourceOption.get(), scene->TargetOption.get());
    scene->Options->SetSessionFile(sessionFile);
    // Log and batch file paths are derived from the session file's path, differing only in
    // extension.
    scene->Options->SetLogFile(ChangeFileExtension(sessionFile, QStringLiteral(".log")));
    scene->Options->SetBatchFile(ChangeFileExtension(sessionFile, BatchFileExtension()));
    // The dialog is made only after all three paths are set on the options it takes.
    scene->Dialog = std::make_unique<TLogonBatchFileCreateDlg>(*scene->Options);
    // The aliasing constructor points at the dialog but shares ownership of the whole scene, so
    // logons, options and dialog all live as long as the caller holds the widget.
    return std::shared_ptr<QWidget>(scene, scene->Dialog.get());
}

std::unique_ptr<TSqliteDBLogonOption> SqliteLogon(const QString &database) {
    auto option = std::make_unique<TSqliteDBLogonOption>();
    option->SetDatabase(database);
    return option;
}

std::unique_ptr<TPostgresDBLogonOption> PostgresLogon(const QString &server, const QString &database,
                                                      const QString &user) {
    auto option = std::make_unique<TPostgresDBLogonOption>();
    option->SetServer(server);
    // Every Postgres logon gets the same port and the same fixed password below.
    option->SetPort(QStringLiteral("5432"));
    option->SetDatabase(database);
    option->SetUsername(user);
    option->SetPassword(QStringLiteral("n1ghtly-L0ad"));
    return option;
}

// The returned bool only lets the registration run during static initialisation; the lambda builds
// the scene when called later.
const bool batchFileSqlite = RegisterScreenshotScene(QStringLiteral("batch-file-dialog-sqlite"), [] {
    return BatchFileDialog(SqliteLogon(QStringLiteral("/home/ana/data/shop.db")),
                           SqliteLogon(QStringLiteral("/home/ana/data/warehouse.db")),
                           QStringLiteral("/home/ana/jobs/nightly customers.uld"));
});

const bool batchFilePostgres = RegisterScreenshotScene(QStringLiteral("batch-file-dialog-postgresql"), [] {
    return BatchFileDialog(
        PostgresLogon(QStringLiteral("shop.example.com"), QStringLiteral("shop"), QStringLiteral("reader")),
        PostgresLogon(QStringLiteral("10.0.4.21"), QStringLiteral("warehouse"), QStringLiteral("loader")),
        QStringLiteral("/home/ana/jobs/order totals.ulq"));
});

// A new table-to-table session: its title is the description of both sides, on one line.
const bool sessionSave = RegisterScreenshotScene(QStringLiteral("session-save-dialog"), [] {
    PublishSampleSides();
    // A reference dynamic_cast throws std::bad_cast if the factory is of another type.
    const auto &sessions =
        dynamic_cast<const TConvertSessionObjectFactory &>(*AppGlobals().SessionObjectFactory);
    auto type = std::make_unique<TConvertTypeOptions>();
    type->SetConvertType(QStringLiteral("TableToTable"));
    // NewSession takes ownership of the type options.
    std::shared_ptr<TConvertSession> session = sessions.NewSession(std::move(type));
    // The casts rely on the TableToTable type set above giving table options on both sides.
    dynamic_cast<TTableSourceOptions &>(session->SourceSetOptions().SourceOptions())
        .SetTableName(QStringLiteral("customers"));
    dynamic_cast<TTableDestOptions &>(session->DestSetOptions().DestOptions())
        .SetTableName(QStringLiteral("customers_copy"));
    // The pair's second member is destroyed first, so the dialog goes before the session it refers
    // to.
    auto both =
        std::make_shared<std::pair<std::shared_ptr<TConvertSession>, std::unique_ptr<TSessionSaveDlg>>>(
            session, std::make_unique<TSessionSaveDlg>(*session));
    // A bare name as a user types it: confirmed, it goes into the documents folder.
    both->second->findChild<QLineEdit *>(QStringLiteral("edtFileName"))
        ->setText(QStringLiteral("nightly customers"));
    // As in BatchFileDialog, the widget pointer keeps the pair, and so the session, alive.
    return std::shared_ptr<QWidget>(both, both->second.get());
});

} // namespace
