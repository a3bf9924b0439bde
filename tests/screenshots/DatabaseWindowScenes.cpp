// Scenes of the windows that look at a database: the object tree opened on the sample source, the
// data viewer, the create-table dialog for a new table and for an existing table's structure, and
// Database Information.

#include "SampleSides.h"
#include "ScreenshotScenes.h"
#include "app/UAppSettings.h"
#include "base/UAppGlobals.h"
#include "db/UDBDictionary.h"
#include "db/UDBObjectFactory.h"
#include "db/USqlExecutor.h"
#include "schema/UDestTableCreator.h"
#include "workspace/UCreateTableDlg.h"
#include "workspace/UDBInfoDlg.h"
#include "workspace/UMainForm.h"
#include "workspace/UViewDataForm.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTableWidget>
#include <QTreeWidget>

using namespace tessaline;
using namespace tessaline::screenshots;

namespace {

//! Customers in the sample source and a view over them; once.
void SampleRows() {
    // The lambda behind a function-local static runs on the first call only, so the customers are
    // filled and the view is created once, however many scenes call this.
    static const bool filled = [] {
        FillSampleCustomers(10);
        // The view counts customers for each city, so the source has a view beside its tables.
        AppGlobals().SourceDBObjectFactory->GetSqlExecutor()->Execute(
            QStringLiteral("create view if not exists customer_cities as select city, count(*) as people "
                           "from customers group by city"));
        return true;
    }();
    (void)filled;
}

//! Lets the window handle its pending events until the condition holds (or two seconds pass).
template <class Condition> void Settle(Condition condition) {
    // The deadline bounds the wait: if the condition never holds, the scene still goes on after
    // two seconds and is grabbed as it stands.
    const QDeadlineTimer deadline(2000);
    // Each pass handles events for at most 20 ms before the condition is checked again.
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Registering from a namespace-level constant adds the scene during static initialization, before
// main asks for the list.
const bool objectTree = RegisterScreenshotScene(QStringLiteral("main-window-object-tree"), [] {
    SampleRows();
    // The setting is cleared before TMainForm is constructed, so the form sees it off from the
    // start.
    AppSettings().ShowLaunch = false;
    auto window = std::make_shared<TMainForm>();
    auto *tree = window->findChild<QTreeWidget *>(QStringLiteral("tvSourceDB"));
    // The tree reads the database once the window is up.
    window->show();
    // Waits for a single root whose first folder already has children, which marks the first read
    // as done.
    Settle([tree] {
        return tree->topLevelItemCount() == 1 && tree->topLevelItem(0)->childCount() > 0 &&
               tree->topLevelItem(0)->child(0)->childCount() > 0;
    });
    // If the wait timed out without a single root, the tree is left as it is instead of indexing
    // items that are not there.
    if (tree->topLevelItemCount() == 1) {
        QTreeWidgetItem *root = tree->topLevelItem(0);
        // A folder reads its objects as it opens.
        for (int i = 0; i < root->childCount(); ++i) {
            QTreeWidgetItem *folder = root->child(i);
            // Folders are opened one at a time, and each waits up to its own two seconds, so a
            // folder that stays empty slows the scene without stopping it.
            tree->expandItem(folder);
            Settle([folder] { return folder->childCount() > 0; });
        }
        // The first object of the first folder becomes current; the check keeps an empty first
        // folder from being indexed.
        if (root->childCount() > 0 && root->child(0)->childCount() > 0)
            tree->setCurrentItem(root->child(0)->child(0));
    }
    // The shared_ptr<TMainForm> converts to shared_ptr<QWidget> and shares ownership of the same
    // window.
    return std::shared_ptr<QWidget>(window);
});

const bool dataViewer = RegisterScreenshotScene(QStringLiteral("data-viewer"), [] {
    SampleRows();
    auto form = std::make_shared<TViewDataForm>();
    TDBObjectFactory *source = AppGlobals().SourceDBObjectFactory;
    // The form is bound to the source factory before OpenData runs the select-all statement that
    // the source dictionary builds for customers.
    form->Bind(source);
    form->OpenData(source->GetDictionary()->GetSelectAllSQL(QString(), QStringLiteral("customers")));
    return form;
});

//! The create-table dialog over the sample target, with the creator it needs kept alive beside it.
std::shared_ptr<TCreateTableDlg> CreateTableDialog(TDBObjectFactory *side) {
    // Creator is declared before Dialog, so it is constructed first and destroyed last; the dialog
    // holds a pointer into it for its whole life.
    struct TDialog {
        explicit TDialog(TDBObjectFactory *factory) : Creator(factory) {}
        TNewTableCreator Creator;
        TCreateTableDlg Dialog;
    };
    auto both = std::make_shared<TDialog>(side);
    both->Dialog.SetTableCreator(&both->Creator.Creator());
    both->Dialog.SetDictionary(side->GetDictionary());
    // The aliasing constructor returns a pointer to the dialog that owns the whole TDialog, so the
    // creator is freed only when the last copy of that pointer is released.
    return std::shared_ptr<TCreateTableDlg>(both, &both->Dialog);
}

const bool createTableNew = RegisterScreenshotScene(QStringLiteral("create-table-new"), [] {
    SampleRows();
    // The new table is laid out against the target side's dictionary.
    std::shared_ptr<TCreateTableDlg> dialog = CreateTableDialog(AppGlobals().DestDBObjectFactory);
    TTableInfo info;
    // The name, the field list and the keyed maps below give the dialog a whole table: five
    // fields, a primary key, a default and one index.
    info.TableName = QStringLiteral("invoices");
    info.FieldNames = {QStringLiteral("invoice_id"), QStringLiteral("customer_id"), QStringLiteral("amount"),
                       QStringLiteral("issued"), QStringLiteral("note")};
    info.FieldTypes.SetValue(QStringLiteral("invoice_id"), QStringLiteral("integer"));
    info.FieldTypes.SetValue(QStringLiteral("customer_id"), QStringLiteral("integer"));
    info.FieldTypes.SetValue(QStringLiteral("amount"), QStringLiteral("numeric(12,2)"));
    info.FieldTypes.SetValue(QStringLiteral("issued"), QStringLiteral("date"));
    info.FieldTypes.SetValue(QStringLiteral("note"), QStringLiteral("varchar(200)"));
    info.PrimaryKeys.SetValue(QStringLiteral("invoice_id"), QStringLiteral("-1"));
    info.DefaultValues.SetValue(QStringLiteral("amount"), QStringLiteral("0"));
    // The index name is the key in both IndexColumns and IndexKinds, which ties the column list to
    // the index kind.
    info.IndexColumns.SetValue(QStringLiteral("ix_invoices_customer"), QStringLiteral("customer_id"));
    info.IndexKinds.SetValue(QStringLiteral("ix_invoices_customer"), QStringLiteral("NORMAL"));
    dialog->FillFromTableInfo(info);
    return dialog;
});

const bool createTableStructure = RegisterScreenshotScene(QStringLiteral("create-table-structure"), [] {
    SampleRows();
    TDBObjectFactory *source = AppGlobals().SourceDBObjectFactory;
    std::shared_ptr<TCreateTableDlg> dialog = CreateTableDialog(source);
    // View mode is set before the fields are filled in.
    dialog->SetViewMode();
    // The orders table exists on the source because the sample sides create it, so its info can be
    // read back here.
    dialog->FillFromTableInfo(*source->GetDictionary()->GetTableInfo(QString(), QStringLiteral("orders")));
    return dialog;
});

// This scene needs no sample database: the dialog gets both descriptions as finished text with
// \r\n line breaks.
const bool databaseInformation = RegisterScreenshotScene(QStringLiteral("database-information"), [] {
    return std::make_shared<TDBInfoDlg>(
        QStringLiteral("DB Type: Sqlite\r\nDatabase: /home/ana/data/shop.db\r\nVersion: 3.40.1"),
        QStringLiteral(
            "DB Type: Postgres\r\nServer: db.example.com:5432\r\nDatabase: warehouse\r\nUser: loader\r\n"
            "Version: PostgreSQL 15.8 on x86_64-pc-linux-gnu"));
});

} // namespace
