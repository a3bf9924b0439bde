// Scenes of every wizard's pages, in each wizard's order.

#include "SampleSides.h"
#include "ScreenshotScenes.h"
#include "base/UAppGlobals.h"
#include "db/UDBObjectFactory.h"
#include "db/USqlExecutor.h"
#include "engine/UConvertOptions.h"
#include "session/UConvertSessionObjectFactory.h"
#include "wizard/UConvertDlg.h"
#include "wizard/UConvertSessionViewConfiguration.h"
#include "wizard/UConvertWizard.h"
#include "wizard/UMapFieldsDlg.h"
#include "wizard/UNToNItemMapController.h"
#include "wizard/UWizardDlg.h"
#include "wizard/UWizardObjectFactory.h"
#include "workspace/UWindowMode.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <Qsci/qsciscintilla.h>

using namespace tessaline;
using namespace tessaline::screenshots;

namespace {

//! "TableSetToTable" -> "table-set-to-table"; a page class "TOpenTableDlg" -> "open-table".
QString SceneWords(QString name) {
    if (name.startsWith(u'T') && name.endsWith(QLatin1String("Dlg")))
        name = name.mid(1, name.size() - 4);
    return name
        .replace(QRegularExpression(QStringLiteral("(?<=[a-z])(?=[A-Z])|(?<=[A-Z])(?=[A-Z][a-z])")),
                 QStringLiteral("-"))
        .toLower();
}

//! A new wizard of the convert type.
std::shared_ptr<TConvertWizard> NewWizard(const QString &convertType) {
    PublishSampleSides();
    // The buttons that open the workspace's windows show as in the program.
    InstallWizardHooks();
    const auto &sessions =
        dynamic_cast<const TConvertSessionObjectFactory &>(*AppGlobals().SessionObjectFactory);
    auto options = std::make_unique<TConvertTypeOptions>();
    options->SetConvertType(convertType);
    return TWizardObjectFactory(sessions).NewWizard(std::move(options));
}

//! The page of a new wizard of the convert type, shown alone; the wizard lives as long as the page.
std::shared_ptr<QWidget> WizardPage(const QString &convertType, int index) {
    std::shared_ptr<TConvertWizard> wizard = NewWizard(convertType);
    return std::shared_ptr<QWidget>(wizard, wizard->Pages().at(index));
}

//! A few orders on the source and a table for them on the target, so that the filled pages show
//! what a user sees on a demo database.
void AddDemoRows() {
    PublishSampleSides();
    TSqlExecutor *source = AppGlobals().SourceDBObjectFactory->GetSqlExecutor();
    const char *cities[] = {"Lisbon", "Oslo", "Turin", "Ghent"};
    for (int i = 1; i <= 12; ++i) {
        source->Execute(
            QStringLiteral(
                "insert or ignore into customers (id, name, city) values (%1, 'Customer %1', '%2')")
                .arg(i)
                .arg(QLatin1String(cities[i % 4])));
    }
    // The orders name customers that are all there.
    for (int i = 1; i <= 12; ++i) {
        source->Execute(QStringLiteral("insert or ignore into orders values (%1, %2, %3.50, '2024-05-%4')")
                            .arg(i)
                            .arg((i % 5) + 1)
                            .arg(i * 17)
                            .arg(i + 10, 2, 10, QLatin1Char('0')));
    }
    AppGlobals().DestDBObjectFactory->GetSqlExecutor()->Execute(
        QStringLiteral("create table if not exists orders (id integer primary key, customer_id integer, "
                       "total numeric(12,2), placed date, note varchar(200))"));
}

template <class T> T *Find(QWidget *page, const char *name) {
    return page->findChild<T *>(QLatin1String(name));
}

//! The wizard's pages filled as a user fills them: the orders table, or a query of it, and the
//! target's orders table loaded by "Upsert" on its key.
std::shared_ptr<QWidget> FilledWizardPage(const QString &convertType, int index) {
    AddDemoRows();
    std::shared_ptr<TConvertWizard> wizard = NewWizard(convertType);
    QWidget *source = wizard->Pages().first();
    if (auto *table = Find<QComboBox>(source, "cbbSourceTable"))
        table->setCurrentText(QStringLiteral("orders"));
    if (auto *sql = Find<QsciScintilla>(source, "edtSql")) {
        // Short lines: the whole statement shows in the editor.
        sql->setText(QStringLiteral("select o.id, o.customer_id,\n       o.total, o.placed\n  from orders o\n"
                                    "  join customers c on c.id = o.customer_id\n where c.city <> 'Oslo'"));
        Find<QAbstractButton>(source, "btnGetFields")->click();
    }
    QWidget *dest = wizard->DestPage();
    Find<QComboBox>(dest, "cbbDestTable")->setCurrentText(QStringLiteral("orders"));
    Find<QComboBox>(dest, "cbbLoadType")->setCurrentText(QStringLiteral("Upsert"));
    Find<QComboBox>(dest, "cbbUpdateKey")->setCurrentText(QStringLiteral("id"));
    return std::shared_ptr<QWidget>(wizard, wizard->Pages().at(index));
}

//! The many-table wizards on a shop: order lines beside the customers, products and orders of the
//! source; the target has the customers and orders already, the rest is to be created.
void AddShopTables() {
    AddDemoRows();
    AppGlobals().SourceDBObjectFactory->GetSqlExecutor()->Execute(
        QStringLiteral("create table if not exists order_lines (order_id integer references orders(id), "
                       "product_code char(12) references products(code), quantity integer, "
                       "price numeric(10,2))"));
    AppGlobals().DestDBObjectFactory->GetSqlExecutor()->Execute(
        QStringLiteral("create table if not exists customers (id integer primary key, name varchar(80), "
                       "city varchar(40), created date)"));
}

//! The many-table pages filled as a user fills them: every table but the products chosen (unless
//! all are), Append, and the map as the page makes it.
std::shared_ptr<TConvertWizard> FilledSetWizard(const QString &convertType, bool allTables = false) {
    AddShopTables();
    std::shared_ptr<TConvertWizard> wizard = NewWizard(convertType);
    QWidget *source = wizard->Pages().first();
    auto *tables = Find<QTableWidget>(source, "grdTableList");
    for (int row = 0; row < tables->rowCount(); ++row) {
        if (!allTables && tables->item(row, 1)->text() == QLatin1String("products"))
            tables->item(row, 0)->setCheckState(Qt::Unchecked);
    }
    if (auto *append = Find<QRadioButton>(wizard->DestPage(), "rbAppend"))
        append->click();
    wizard->ViewConfiguration().SourceSetController().ChoiceSaveAndNotify();
    return wizard;
}

//! The four shop tables converted: two into the target's tables, two into tables the run created.
std::shared_ptr<TConvertWizard> FourTablesRun() {
    AddShopTables();
    TSqlExecutor *source = AppGlobals().SourceDBObjectFactory->GetSqlExecutor();
    for (int i = 1; i <= 8; ++i) {
        source->Execute(QStringLiteral("insert or ignore into products values ('P-%1', 'Product %1', %1.25)")
                            .arg(i, 3, 10, QLatin1Char('0')));
    }
    source->Execute(QStringLiteral("delete from order_lines"));
    for (int i = 1; i <= 30; ++i) {
        source->Execute(QStringLiteral("insert into order_lines values (%1, 'P-%2', %3, %2.25)")
                            .arg((i % 12) + 1)
                            .arg((i % 8) + 1, 3, 10, QLatin1Char('0'))
                            .arg(i % 4 + 1));
    }
    // Each scene's run starts from the target as a user first sees it.
    TSqlExecutor *target = AppGlobals().DestDBObjectFactory->GetSqlExecutor();
    for (const char *table : {"order_lines", "products"})
        target->Execute(QStringLiteral("drop table if exists ") + QLatin1String(table));
    for (const char *table : {"customers", "orders"})
        target->Execute(QStringLiteral("delete from ") + QLatin1String(table));
    std::shared_ptr<TConvertWizard> wizard = FilledSetWizard(QStringLiteral("TableSetToTableSet"), true);
    TConvertDlg *page = wizard->ConvertPage();
    wizard->ViewConfiguration().SaveAllOptions();
    page->BeginConvert();
    wizard->ViewConfiguration().Execute();
    page->EndConvert();
    wizard->ViewConfiguration().ItemMapController().AfterConvert();
    return wizard;
}

//! The Map Fields dialog of the orders.
std::shared_ptr<QWidget> MapFieldsDialog() {
    std::shared_ptr<TConvertWizard> wizard = FilledSetWizard(QStringLiteral("TableSetToTableSet"));
    auto &itemMap = dynamic_cast<TNToNItemMapController &>(wizard->ViewConfiguration().ItemMapController());
    auto *grid = Find<QTableWidget>(wizard->Pages().at(2), "grdTables");
    for (int row = 0; row < grid->rowCount(); ++row) {
        if (grid->item(row, TItemMapView::SourceItemColumn)->text() == QLatin1String("orders"))
            itemMap.PrepareFields(row);
    }
    return std::shared_ptr<QWidget>(wizard, &itemMap.FieldsMapper()->Dialog());
}

const bool wizardPages = [] {
    const struct {
        const char *convertType;
        QStringList pageClasses;
    } wizards[] = {
        {"TableToTable", {"TOpenTableDlg", "TSetTableDlg", "TPreviewSummaryDlg", "TOutputDlg"}},
        {"QueryToTable", {"TOpenQueryDlg", "TSetTableDlg", "TPreviewSummaryDlg", "TOutputDlg"}},
        {"TableSetToTable",
         {"TSelectSourceDBSchemaDlg", "TSetTableDlg", "TPreviewSummaryDlg", "TOutputAllDlg"}},
        {"TableSetToTableSet",
         {"TSelectSourceDBSchemaDlg", "TSelectDestDBSchemaDlg", "TItemMapDlg", "TSimpleSummaryDlg",
          "TOutputAllDlg"}},
    };
    for (const auto &w : wizards) {
        const QString convertType = QLatin1String(w.convertType);
        for (int i = 0; i < w.pageClasses.size(); ++i)
            RegisterScreenshotScene(QStringLiteral("wizard-%1-%2-%3")
                                        .arg(SceneWords(convertType))
                                        .arg(i + 1)
                                        .arg(SceneWords(w.pageClasses[i])),
                                    [convertType, i] { return WizardPage(convertType, i); });
    }
    for (const char *convertType : {"TableToTable", "QueryToTable"}) {
        for (int i : {0, 1}) {
            const QString type = QLatin1String(convertType);
            RegisterScreenshotScene(QStringLiteral("wizard-%1-filled-%2").arg(SceneWords(type)).arg(i + 1),
                                    [type, i] { return FilledWizardPage(type, i); });
        }
    }
    for (int i : {0, 1, 2}) {
        RegisterScreenshotScene(QStringLiteral("wizard-table-set-to-table-set-filled-%1").arg(i + 1), [i] {
            std::shared_ptr<TConvertWizard> wizard = FilledSetWizard(QStringLiteral("TableSetToTableSet"));
            return std::shared_ptr<QWidget>(wizard, wizard->Pages().at(i));
        });
    }
    RegisterScreenshotScene(QStringLiteral("wizard-table-set-to-table-filled-1"), [] {
        std::shared_ptr<TConvertWizard> wizard = FilledSetWizard(QStringLiteral("TableSetToTable"));
        return std::shared_ptr<QWidget>(wizard, wizard->Pages().first());
    });
    RegisterScreenshotScene(QStringLiteral("wizard-map-fields"), MapFieldsDialog);
    for (int i : {2, 4}) {
        RegisterScreenshotScene(QStringLiteral("wizard-table-set-to-table-set-after-run-%1").arg(i + 1), [i] {
            std::shared_ptr<TConvertWizard> wizard = FourTablesRun();
            return std::shared_ptr<QWidget>(wizard, wizard->Pages().at(i));
        });
    }
    return true;
}();

} // namespace
