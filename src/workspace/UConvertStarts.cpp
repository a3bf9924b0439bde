/*
 * Holds the fixed table of the four conversions and looks up their recent session files.
 * RecentSessionFiles goes through the application's global session object factory, which must be a
 * TConvertSessionObjectFactory that has a session file setting for the convert type. That
 * setting's registry list name then selects the recent-file list.
 */
#include "workspace/UConvertStarts.h"

#include "base/UAppGlobals.h"
#include "session/UConvertSession.h"
#include "session/UConvertSessionObjectFactory.h"

namespace tessaline {

const QList<TConvertStart> &ConvertStarts() {
    // Built once, on the first call, and shared by every caller after that. Each entry's values
    // follow the field order of TConvertStart: actions, wizard class, convert type, extension,
    // filter, link caption, control name.
    static const QList<TConvertStart> starts = {
        {QStringLiteral("actTableToTable"), QStringLiteral("actTableToTableSession"),
         QStringLiteral("T1To1Wizard"), QStringLiteral("TableToTable"), QStringLiteral("uld"),
         QStringLiteral("Import Table Session File (*.uld)"), QStringLiteral("Import From Table"),
         QStringLiteral("Table")},
        {QStringLiteral("actQueryToTable"), QStringLiteral("actQueryToTableSession"),
         QStringLiteral("T1To1Wizard"), QStringLiteral("QueryToTable"), QStringLiteral("ulq"),
         QStringLiteral("Import Qeury Session File (*.ulq)"), QStringLiteral("Import From Query"),
         QStringLiteral("Query")},
        {QStringLiteral("actTablesToTables"), QStringLiteral("actTablesToTablesSession"),
         QStringLiteral("TNToNWizard"), QStringLiteral("TableSetToTableSet"), QStringLiteral("ula"),
         QStringLiteral("Import All Tables Session File (*.ula)"), QStringLiteral("Import All Tables"),
         QStringLiteral("AllTables")},
        {QStringLiteral("actTablesToTable"), QStringLiteral("actTablesToTableSession"),
         QStringLiteral("TNTo1Wizard"), QStringLiteral("TableSetToTable"), QStringLiteral("uls"),
         QStringLiteral("Import Similar Tables Session File (*.uls)"),
         QStringLiteral("Import Similar Tables"), QStringLiteral("SimilarTables")},
    };
    return starts;
}

QStringList RecentSessionFiles(const QString &convertType) {
    const auto *factory =
        dynamic_cast<const TConvertSessionObjectFactory *>(AppGlobals().SessionObjectFactory);
    // A global factory of another class, no factory at all, or a convert type without a setting
    // all give an empty list.
    if (!factory || !factory->HasSessionFileSetting(convertType))
        return {};
    return TTaskSession::RecentFiles(factory->GetSessionFileSetting(convertType).RegistryListName);
}

} // namespace tessaline
