// Scenes of every wizard's pages, in each wizard's order.

#include "SampleSides.h"
#include "ScreenshotScenes.h"
#include "base/UAppGlobals.h"
#include "engine/UConvertOptions.h"
#include "session/UConvertSessionObjectFactory.h"
#include "wizard/UConvertWizard.h"
#include "wizard/UWizardDlg.h"
#include "wizard/UWizardObjectFactory.h"

#include <QRegularExpression>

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

//! The page of a new wizard of the convert type, shown alone; the wizard lives as long as the page.
std::shared_ptr<QWidget> WizardPage(const QString &convertType, int index) {
    PublishSampleSides();
    const auto &sessions =
        dynamic_cast<const TConvertSessionObjectFactory &>(*AppGlobals().SessionObjectFactory);
    auto options = std::make_unique<TConvertTypeOptions>();
    options->SetConvertType(convertType);
    std::shared_ptr<TConvertWizard> wizard = TWizardObjectFactory(sessions).NewWizard(std::move(options));
    return std::shared_ptr<QWidget>(wizard, wizard->Pages().at(index));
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
    return true;
}();

} // namespace
