#include "session/UDBTransferSessionObjectFactory.h"

namespace tessaline {

namespace {

const QString TableToTable = QStringLiteral("TableToTable");
const QString QueryToTable = QStringLiteral("QueryToTable");
const QString TableSetToTableSet = QStringLiteral("TableSetToTableSet");
const QString TableSetToTable = QStringLiteral("TableSetToTable");
const QString LoadSection = QStringLiteral("Load");

} // namespace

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
    const QStringList source = {
        QStringLiteral("SourceUIPackage"),        QStringLiteral("SourceOptions"),
        QStringLiteral("SourceController"),       QStringLiteral("SourceSetChoiceUIPackage"),
        QStringLiteral("SourceSetChoiceOptions"), QStringLiteral("SourceSetChoiceController")};
    RegisterSourceComponents(QStringLiteral("Table_Origin"), source,
                             {QStringLiteral("TableSourceUIPackage"), QStringLiteral("TableSourceOptions"),
                              QStringLiteral("TableSourceController")});
    RegisterSourceComponents(QStringLiteral("Query_Origin"), source,
                             {QStringLiteral("QuerySourceUIPackage"), QStringLiteral("QuerySourceOptions"),
                              QStringLiteral("QuerySourceController")});
    RegisterSourceComponents(QStringLiteral("Table"), source,
                             {QStringLiteral("ShowDataSourceUIPackage"), QStringLiteral("TableSourceOptions"),
                              QStringLiteral("ShowDataSourceController"),
                              QStringLiteral("SchemaChoiceUIPackage"), QStringLiteral("SchemaChoiceOptions"),
                              QStringLiteral("SchemaChoiceController")});
    RegisterSourceComponents(QStringLiteral("Query"), source,
                             {QStringLiteral("ShowDataSourceUIPackage"), QStringLiteral("QuerySourceOptions"),
                              QStringLiteral("ShowDataSourceController")});
    RegisterDestComponents(
        QStringLiteral("Table"),
        {QStringLiteral("DestUIPackage"), QStringLiteral("DestOptions"), QStringLiteral("DestController"),
         QStringLiteral("DestSetContainUIPackage"), QStringLiteral("DestSetContainOptions"),
         QStringLiteral("DestSetContainController")},
        {QStringLiteral("TableDestUIPackage"), QStringLiteral("TableDestOptions"),
         QStringLiteral("TableDestController"), QStringLiteral("SchemaContainUIPackage"),
         QStringLiteral("SchemaContainOptions"), QStringLiteral("SchemaContainController")});
}

} // namespace tessaline
