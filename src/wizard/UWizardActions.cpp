/*
 * Opens the conversion wizards, either from a convert type name or from a session file. Each entry
 * point takes the session object factory from the application globals and wraps it in a wizard
 * object factory. It then builds convert type options and lets that factory choose the wizard
 * class. A new session runs its wizard with Execute, while a session file is loaded into its
 * wizard with LoadSessionFile.
 */
#include "wizard/UWizardActions.h"

#include "base/UAppGlobals.h"
#include "base/UException.h"
#include "engine/UConvertOptions.h"
#include "session/UConvertSession.h"
#include "session/UConvertSessionObjectFactory.h"
#include "wizard/UConvertWizard.h"
#include "wizard/UWizardObjectFactory.h"

#include <QFileInfo>

namespace tessaline {

namespace {

const TConvertSessionObjectFactory &SessionFactory() {
    // The globals hold a general factory, but the wizards need the conversion one. A factory of
    // any other class, or no factory at all, throws here.
    auto *factory = dynamic_cast<TConvertSessionObjectFactory *>(AppGlobals().SessionObjectFactory);
    if (!factory)
        throw Exception(QStringLiteral("The conversion wizards need the session object factory"));
    return *factory;
}

std::unique_ptr<TConvertWizard> NewWizard(const TWizardObjectFactory &factory, const QString &convertType) {
    auto options = std::make_unique<TConvertTypeOptions>();
    options->SetConvertType(convertType);
    return factory.NewWizard(std::move(options));
}

} // namespace

void ShowNewSessionWizard(const QString &convertType) {
    const TWizardObjectFactory factory(SessionFactory());
    // The wizard is a temporary owned by the returned unique_ptr, so it is destroyed as soon as
    // Execute returns.
    NewWizard(factory, convertType)->Execute();
}

void ShowTableToTableWizard() {
    ShowNewSessionWizard(QStringLiteral("TableToTable"));
}

void ShowQueryToTableWizard() {
    ShowNewSessionWizard(QStringLiteral("QueryToTable"));
}

void ShowTableSetToTableWizard() {
    ShowNewSessionWizard(QStringLiteral("TableSetToTable"));
}

void ShowTableSetToTableSetWizard() {
    ShowNewSessionWizard(QStringLiteral("TableSetToTableSet"));
}

void ShowSessionFileWizard(const QString &fileName) {
    const TConvertSessionObjectFactory &sessionFactory = SessionFactory();
    const TWizardObjectFactory factory(sessionFactory);
    // The file says its convert type; a file without one takes its extension's.
    std::unique_ptr<TConvertTypeOptions> options = TConvertTypeOptions::FromSessionFile(fileName);
    if (!options) {
        options = std::make_unique<TConvertTypeOptions>();
        // The suffix comes without its dot, so it gets one back before the lookup: "s.tbl" is
        // looked up as ".tbl".
        options->SetConvertType(
            sessionFactory.GetConvertTypeByExt(QLatin1Char('.') + QFileInfo(fileName).suffix()));
    }
    factory.NewWizard(std::move(options))->LoadSessionFile(fileName);
}

} // namespace tessaline
