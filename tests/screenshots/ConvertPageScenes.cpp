// Scenes of the summary page filled for a run and of the convert page after one.

#include "SampleSides.h"
#include "ScreenshotScenes.h"
#include "base/UAppGlobals.h"
#include "db/UDBObjectFactory.h"
#include "db/USqlExecutor.h"
#include "session/UConvertSession.h"
#include "session/UConvertSessionObjectFactory.h"
#include "session/USetOptions.h"
#include "session/UTableDestOptions.h"
#include "session/UTableSourceOptions.h"
#include "wizard/UConvertControllers.h"
#include "wizard/UConvertDlg.h"
#include "wizard/UConvertSessionViewConfiguration.h"
#include "wizard/UConvertWizard.h"
#include "wizard/USummaryDlg.h"
#include "wizard/UWizardObjectFactory.h"

#include <QDir>

using namespace tessaline;
using namespace tessaline::screenshots;

namespace {

const QStringList CustomerColumns{QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("city"),
                                  QStringLiteral("created")};

//! Customers in the sample source and an empty copy table in the sample target.
void SampleRows() {
    FillSampleCustomers(12);
    TSqlExecutor &target = *AppGlobals().DestDBObjectFactory->GetSqlExecutor();
    target.Execute(QStringLiteral("drop table if exists clients"));
    target.Execute(
        QStringLiteral("create table clients (client_id integer primary key, full_name varchar(80), "
                       "town varchar(40), since datetime)"));
}

//! A table-to-table wizard from customers into clients with its columns renamed, its sample read
//! and shown as the source page would leave it.
std::shared_ptr<TConvertWizard> CustomersWizard() {
    SampleRows();
    const auto &sessions =
        dynamic_cast<const TConvertSessionObjectFactory &>(*AppGlobals().SessionObjectFactory);
    auto options = std::make_unique<TConvertTypeOptions>();
    options->SetConvertType(QStringLiteral("TableToTable"));
    std::shared_ptr<TConvertWizard> wizard = TWizardObjectFactory(sessions).NewWizard(std::move(options));
    TConvertSession &session = wizard->Session();
    auto &source = dynamic_cast<TTableSourceOptions &>(session.SourceSetOptions().SourceOptions());
    source.SetTableName(QStringLiteral("customers"));
    source.SetSelectedColumns({0, 1, 2, 3});
    source.SetSelectedColumnNames(CustomerColumns);
    auto &dest = dynamic_cast<TTableDestOptions &>(session.DestSetOptions().DestOptions());
    dest.SetTableName(QStringLiteral("clients"));
    dest.SetLoadType(TDestTableOptions::Append);
    for (const char *field : {"client_id", "full_name", "town", "since"})
        dest.AddLoadedColumn({QString::fromLatin1(field), QString(), QString()});
    session.MiscOptions().SetLogFile(QDir::home().filePath(QStringLiteral("customers.log")));
    // The pages show the session as a saved one opens: a run saves the pages back into it.
    const QString file = QDir::home().filePath(QStringLiteral("customers.") + session.DefaultExt());
    session.SaveToFile(file);
    wizard->ViewConfiguration().LoadSessionFile(file);
    source.PrepareReader();
    source.ReadSample();
    wizard->ViewConfiguration().PreviewController().SourceChanged();
    wizard->SummaryPage()->ShowSummary(session);
    return wizard;
}

const bool summaryWithPreview =
    RegisterScreenshotScene(QStringLiteral("wizard-table-to-table-3-preview-summary-filled"), [] {
        std::shared_ptr<TConvertWizard> wizard = CustomersWizard();
        return std::shared_ptr<QWidget>(wizard, wizard->SummaryPage());
    });

const bool convertAfterRun =
    RegisterScreenshotScene(QStringLiteral("wizard-table-to-table-4-output-after-run"), [] {
        std::shared_ptr<TConvertWizard> wizard = CustomersWizard();
        TConvertDlg *page = wizard->ConvertPage();
        // The summary page's Next without showing the pages in turn: the session holds the options
        // the pages would give it, so none is read back from the pages' controls.
        page->BeginConvert();
        wizard->ViewConfiguration().Execute();
        page->EndConvert();
        return std::shared_ptr<QWidget>(wizard, page);
    });

} // namespace
