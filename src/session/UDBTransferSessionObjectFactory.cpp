/*
 * Registers this factory's four conversion kinds: one session type per file extension, one file
 * setting per type, and the component class names that make up database sources and destinations.
 * It also creates the column options that item maps need, but only for the "TableSet" source or
 * destination type. RegisterSessionTypes and RegisterFileSettings link an extension to its file
 * setting through the same type-name constants. The option classes are registered once for the
 * whole process, the first time RegisterComponents runs.
 */
#include "session/UDBTransferSessionObjectFactory.h"

#include "base/UException.h"
#include "base/URttiUtil.h"
#include "session/UNItemSetOptions.h"
#include "session/UNToNItemMapOptions.h"
#include "session/UQuerySourceOptions.h"
#include "session/UTableDestOptions.h"
#include "session/UTableSourceOptions.h"

namespace tessaline {

namespace {

// The four session type names are shared by RegisterSessionTypes and RegisterFileSettings, so each
// extension and its file setting are keyed by the same string.
const QString TableToTable = QStringLiteral("TableToTable");
const QString QueryToTable = QStringLiteral("QueryToTable");
const QString TableSetToTableSet = QStringLiteral("TableSetToTableSet");
const QString TableSetToTable = QStringLiteral("TableSetToTable");
// Every file setting below uses this same section name.
const QString LoadSection = QStringLiteral("Load");
// The only type that the two column-option factories accept.
const QString TableSet = QStringLiteral("TableSet");

//! The option classes the component tables name become creatable by name.
void RegisterOptionClasses() {
    // Registers five option classes with TRttiUtil under their class names, so the component lists
    // below can name them as strings.
    TRttiUtil::Register<TTableSourceOptions>();
    TRttiUtil::Register<TQuerySourceOptions>();
    TRttiUtil::Register<TSchemaChoiceOptions>();
    TRttiUtil::Register<TTableDestOptions>();
    TRttiUtil::Register<TSchemaContainOptions>();
}

} // namespace

// The constructor runs Initialize, so the factory is set up as soon as it exists.
TDBTransferSessionObjectFactory::TDBTransferSessionObjectFactory() {
    Initialize();
}

void TDBTransferSessionObjectFactory::RegisterSessionTypes() {
    RegisterSessionType(QStringLiteral(".uld"), TableToTable);
    RegisterSessionType(QStringLiteral(".ulq"), QueryToTable);
    RegisterSessionType(QStringLiteral(".ula"), TableSetToTableSet);
    RegisterSessionType(QStringLiteral(".uls"), TableSetToTable);
}

void TDBTransferSessionObjectFactory::RegisterFileSettings() {
    // Each setting lists the group name, the file dialog filter, the default extension without a
    // dot, and the shared load section.
    RegisterFileSetting(TableToTable, {QStringLiteral("TableSessions"),
                                       QStringLiteral("Import From Table Session(*.uld)|*.uld"),
                                       QStringLiteral("uld"), LoadSection});
    RegisterFileSetting(QueryToTable, {QStringLiteral("QuerySessions"),
                                       QStringLiteral("Import From Query Session(*.ulq)|*.ulq"),
                                       QStringLiteral("ulq"), LoadSection});
    RegisterFileSetting(TableSetToTableSet, {QStringLiteral("AllSessions"),
                                             QStringLiteral("Batch Table Import Session(*.ula)|*.ula"),
                                             QStringLiteral("ula"), LoadSection});
    RegisterFileSetting(TableSetToTable,
                        {QStringLiteral("SimilarTablesSessions"),
                         QStringLiteral("Similar Tables To 1 Table Import Session(*.uls)|*.uls"),
                         QStringLiteral("uls"), LoadSection});
}

void TDBTransferSessionObjectFactory::RegisterComponents() {
    // A function-local static is initialised only once, so the option classes are registered once
    // even when several factories run RegisterComponents; C++ also makes this first initialisation
    // thread-safe.
    static const bool registered = (RegisterOptionClasses(), true);
    (void)registered;
    // The six role names shared by every source registration. The first three cover the source's
    // UI package, options and controller; the last three cover choosing a set.
    const QStringList source = {
        QStringLiteral("SourceUIPackage"),        QStringLiteral("SourceOptions"),
        QStringLiteral("SourceController"),       QStringLiteral("SourceSetChoiceUIPackage"),
        QStringLiteral("SourceSetChoiceOptions"), QStringLiteral("SourceSetChoiceController")};
    // The "_Origin" sources give only three class names, so they fill just the single-source
    // roles.
    RegisterSourceComponents(QStringLiteral("Table_Origin"), source,
                             {QStringLiteral("TableSourceUIPackage"), QStringLiteral("TableSourceOptions"),
                              QStringLiteral("TableSourceController")});
    RegisterSourceComponents(QStringLiteral("Query_Origin"), source,
                             {QStringLiteral("QuerySourceUIPackage"), QStringLiteral("QuerySourceOptions"),
                              QStringLiteral("QuerySourceController")});
    // The "Table" source also supplies schema-choice classes for the set roles. It shares
    // TableSourceOptions with "Table_Origin" but uses the data-showing UI package and controller.
    RegisterSourceComponents(QStringLiteral("Table"), source,
                             {QStringLiteral("ShowDataSourceUIPackage"), QStringLiteral("TableSourceOptions"),
                              QStringLiteral("ShowDataSourceController"),
                              QStringLiteral("SchemaChoiceUIPackage"), QStringLiteral("SchemaChoiceOptions"),
                              QStringLiteral("SchemaChoiceController")});
    // The "Query" source gives no set-choice classes, so a query cannot serve as a set of sources.
    RegisterSourceComponents(QStringLiteral("Query"), source,
                             {QStringLiteral("ShowDataSourceUIPackage"), QStringLiteral("QuerySourceOptions"),
                              QStringLiteral("ShowDataSourceController")});
    // The only destination type: a table, with schema-containing classes for the set roles.
    RegisterDestComponents(
        QStringLiteral("Table"),
        {QStringLiteral("DestUIPackage"), QStringLiteral("DestOptions"), QStringLiteral("DestController"),
         QStringLiteral("DestSetContainUIPackage"), QStringLiteral("DestSetContainOptions"),
         QStringLiteral("DestSetContainController")},
        {QStringLiteral("TableDestUIPackage"), QStringLiteral("TableDestOptions"),
         QStringLiteral("TableDestController"), QStringLiteral("SchemaContainUIPackage"),
         QStringLiteral("SchemaContainOptions"), QStringLiteral("SchemaContainController")});
}

std::unique_ptr<TItemMapSourceColumnOptions>
TDBTransferSessionObjectFactory::NewItemMapSourceColumnOptions(const QString &sourceType) const {
    // The comparison is exact and case-sensitive, so "tableset" throws just like any other type.
    if (sourceType != TableSet)
        throw Exception(
            QStringLiteral(
                "TDBTransferSessionObjectFactory.NewItemMapSourceColumnOptions Error SourceType: ") +
            sourceType);
    return std::make_unique<TTableItemMapSourceColumnOptions>();
}

std::unique_ptr<TItemMapDestColumnOptions>
TDBTransferSessionObjectFactory::NewItemMapDestColumnOptions(const QString &destType) const {
    if (destType != TableSet)
        throw Exception(
            QStringLiteral("TDBTransferSessionObjectFactory.NewItemMapDestColumnOptions Error DestType: ") +
            destType);
    return std::make_unique<TTableItemMapDestColumnOptions>();
}

} // namespace tessaline
