// Scenes of the SQL window: a result in the grid, a script that failed, and windows as tabs of the main
// window.

#include "SampleSides.h"
#include "ScreenshotScenes.h"
#include "app/UAppSettings.h"
#include "base/UAppGlobals.h"
#include "db/UDBObjectFactory.h"
#include "db/access/UUniConnection.h"
#include "workspace/UFormManager.h"
#include "workspace/UMainForm.h"
#include "workspace/USqlForm.h"
#include "workspace/UWindowMode.h"

using namespace tessaline;
using namespace tessaline::screenshots;

namespace {

//! The sample source with a few customers.
TDBObjectFactory *SourceWithCustomers() {
    // The sides must be published before AppGlobals holds a source factory to read.
    PublishSampleSides();
    TDBObjectFactory *source = AppGlobals().SourceDBObjectFactory;
    TUniConnection *connection = source->GetConnection();
    // Deleting before inserting resets customers to the same five rows every time, so these scenes
    // do not depend on scenes that ran earlier.
    connection->ExecSQL(QStringLiteral("delete from customers"));
    connection->ExecSQL(QStringLiteral("insert into customers (id, name, city, created) values "
                                       "(1, 'Ana Lima', 'Porto', '2024-01-15 09:30:00'), (2, 'Bruno Costa', "
                                       "'Lisboa', '2024-02-03 14:05:10'), "
                                       "(3, 'Carla Dias', 'Braga', '2024-02-28 17:45:00'), (4, 'Duarte "
                                       "Melo', 'Faro', '2024-03-11 08:00:00'), "
                                       "(5, 'Eva Nunes', 'Coimbra', '2024-04-22 11:20:30')"));
    return source;
}

std::shared_ptr<TSqlForm> SqlWindow(const QString &sql) {
    auto form = std::make_shared<TSqlForm>();
    // The form is bound to the reset source and runs its text before it is returned, so the grab
    // shows the outcome.
    form->Bind(SourceWithCustomers());
    form->SetSqlText(sql);
    form->Run();
    return form;
}

const bool sqlWindowResult = RegisterScreenshotScene(QStringLiteral("sql-window-result"), [] {
    return SqlWindow(QStringLiteral("-- Customers by city\nselect id, name, city, created\nfrom customers\n"
                                    "order by city"));
});

// The first two statements work on customers; the third names customer_notes, which is not among
// the tables the sample sides create, so that statement fails.
const bool sqlWindowError = RegisterScreenshotScene(QStringLiteral("sql-window-error"), [] {
    return SqlWindow(QStringLiteral("update customers set city = 'Porto' where id = 1;\n"
                                    "insert into customers (id, name) values (6, 'Filipa Rocha');\n"
                                    "insert into customer_notes (id, note) values (1, 'VIP');\n"
                                    "delete from customers where id = 6;"));
});

const bool sqlWindowTabs = RegisterScreenshotScene(QStringLiteral("main-window-sql-tabs"), [] {
    SourceWithCustomers();
    // The workspace hooks are installed before the main form is built, and the tabs are then
    // opened through its form manager.
    InstallWorkspaceHooks();
    AppSettings().ShowLaunch = false;
    auto window = std::make_shared<TMainForm>();
    TDBConvertFormManager &manager = window->FormManager();
    // A target query tab and a source data tab give the main window two tabs to show.
    manager.NewTargetQuery(QStringLiteral("Target SQLite:"));
    manager.ViewSourceTableData(QStringLiteral("select * from \"customers\""),
                                QStringLiteral("Source SQLite:"));
    // The shared_ptr<TMainForm> converts to shared_ptr<QWidget> and shares ownership of the
    // window.
    return std::shared_ptr<QWidget>(window);
});

} // namespace
