/*
 * Builds and wires the controllers of one conversion session and carries the form to and from the
 * session. The constructor works in three stages. It creates each controller from the factory and
 * registers it with the form mapper, then gives each its options from the session, then binds each
 * to its part of the UI bundle. Change callbacks from the source, destination and field map fan
 * out to the controllers that depend on them. The form mapper runs load, save and check over the
 * controllers in registration order, and the save/load agent combines these with the session
 * saver.
 */
#include "wizard/UConvertSessionViewConfiguration.h"

#include "session/UConvertSession.h"
#include "session/UItemMapOptions.h"
#include "session/USetOptions.h"
#include "wizard/UConvertControllers.h"
#include "wizard/UConvertUIPackage.h"
#include "wizard/USessionSaver.h"
#include "wizard/UWizardObjectFactory.h"

namespace tessaline {

void TConvertSessionFormMapper::LoadSessionOptions() {
    // Runs in registration order: source set, destination set, item map, field map, preview, rows
    // select, execute, misc.
    for (TDataConvertController *controller : m_controllers)
        controller->LoadSessionOptions();
}

void TConvertSessionFormMapper::SaveSessionOptions() {
    for (TDataConvertController *controller : m_controllers)
        controller->SaveSessionOptions();
}

bool TConvertSessionFormMapper::Check() {
    for (TDataConvertController *controller : m_controllers) {
        // Stops at the first failure, so later controllers are not checked. An empty list gives
        // true.
        if (!controller->Check())
            return false;
    }
    return true;
}

void TConvertSessionSaveLoadAgent::Save() {
    // A failed check returns before the form is copied, so the session and its file both stay as
    // they were.
    if (!m_mapper.Check())
        return;
    m_mapper.SaveSessionOptions();
    TSessionSaver().SaveSession(*m_session);
}

bool TConvertSessionSaveLoadAgent::SaveQuery() {
    try {
        // The form goes into the session before ConfirmSave, so the question sees the current
        // values. Unlike Save, this copy happens before Check.
        m_mapper.SaveSessionOptions();
        TSessionSaver saver;
        if (!saver.ConfirmSave(*m_session))
            return true;
        if (!m_mapper.Check())
            return false;
        saver.SaveSession(*m_session);
    } catch (const std::exception &) {
        // A session that cannot be saved must not keep the wizard from closing.
    }
    return true;
}

void TConvertSessionSaveLoadAgent::Load(const QString &fileName) {
    // The file is read into the session first, then each controller reads its options back into
    // the form.
    m_session->LoadFromFile(fileName);
    m_mapper.LoadSessionOptions();
}

template <class T> T *TConvertSessionViewConfiguration::Append(std::unique_ptr<T> controller) {
    // The pointer is taken before the move. The vector then owns the controller, so the pointer
    // lives as long as the configuration.
    T *result = controller.get();
    m_controllers.push_back(std::move(controller));
    return result;
}

// Members initialise in declaration order, and m_formMapper is declared before m_saveLoadAgent, so
// the mapper exists when the agent binds to it.
TConvertSessionViewConfiguration::TConvertSessionViewConfiguration(const TWizardObjectFactory &factory,
                                                                   TConvertSession &session,
                                                                   TConvertUIPackage &package)
    : m_formMapper(std::make_unique<TConvertSessionFormMapper>()), m_session(session), m_uiPackage(package),
      m_saveLoadAgent(std::make_unique<TConvertSessionSaveLoadAgent>(*m_formMapper)) {
    const TConvertTypeOptions &type = session.ConvertTypeOptions();
    m_sourceSetController = Append(factory.NewSourceSetController(type));
    // The callbacks capture this. The controllers holding them are owned by this object and are
    // destroyed with it.
    m_sourceSetController->SetOnChange([this](QObject *) { SourceChanged(); });
    m_destSetController = Append(factory.NewDestSetController(type));
    m_destSetController->SetOnChange([this](QObject *) { DestChanged(); });
    m_itemMapController = Append(factory.NewItemMapController(type));
    m_fieldMapController = Append(factory.NewFieldMapController(type));
    m_fieldMapController->SetOnChange([this](QObject *) { FieldMapChanged(); });
    m_previewController = Append(factory.NewPreviewController(type));
    m_rowsSelectController = Append(factory.NewRowsSelectController());
    m_executeController = Append(factory.NewExcuteController(type));
    m_miscController = Append(factory.NewMiscController());
    // Registration follows creation order, which sets the order of load, save and check.
    for (const std::unique_ptr<TDataConvertController> &controller : m_controllers)
        m_formMapper->Add(controller.get());

    m_saveLoadAgent->SetSession(&session);
    TSourceSetOptions &sourceSet = session.SourceSetOptions();
    TDestSetOptions &destSet = session.DestSetOptions();
    m_sourceSetController->SetOptions(&sourceSet);
    m_destSetController->SetOptions(&destSet);
    // The destination set also sees the source set's options.
    m_destSetController->SetSourceSetOptions(&sourceSet);
    m_itemMapController->SetOptions(&session.ItemMapOptions());
    m_fieldMapController->SetItemOptions(&sourceSet.SourceOptions(), &destSet.DestOptions());
    m_previewController->SetItemOptions(&sourceSet.SourceOptions(), &destSet.DestOptions());
    m_rowsSelectController->SetOptions(&session.RowsSelectOptions());
    m_executeController->SetSession(&session);
    m_miscController->SetOptions(&session.MiscOptions());

    m_sourceSetController->Init(&package.SourceArea());
    m_destSetController->Init(&package.DestArea());
    m_itemMapController->Init(&package.ItemMap());
    m_fieldMapController->Init(&package.FieldMap());
    m_previewController->Init(&package.Preview());
    m_rowsSelectController->Init(&package.RowsSelect());
    // The execute bundle is linked to the item map only when it is a many-item bundle and the item
    // map is a real map. A TNullItemMapUIPackage leaves the link null. The link is made before the
    // execute controller's Init.
    auto *nItemExecute = dynamic_cast<TNItemConvertExecuteUIPackage *>(&package.Execute());
    auto *itemMap = dynamic_cast<TItemMapUIPackage *>(&package.ItemMap());
    if (nItemExecute && itemMap)
        nItemExecute->SetItemMap(itemMap);
    m_executeController->Init(&package.Execute());
    m_miscController->Init(&package.Misc());
}

TConvertSessionViewConfiguration::~TConvertSessionViewConfiguration() = default;

void TConvertSessionViewConfiguration::SaveAllOptions() {
    m_formMapper->SaveSessionOptions();
}

void TConvertSessionViewConfiguration::Execute() {
    m_executeController->Execute();
}

void TConvertSessionViewConfiguration::Stop() {
    m_executeController->Stop();
}

void TConvertSessionViewConfiguration::SaveSession() {
    m_saveLoadAgent->Save();
}

bool TConvertSessionViewConfiguration::CanClose() {
    return m_saveLoadAgent->SaveQuery();
}

void TConvertSessionViewConfiguration::LoadSessionFile(const QString &fileName) {
    m_saveLoadAgent->Load(fileName);
}

void TConvertSessionViewConfiguration::ViewDest() {
    m_destSetController->ViewDest();
}

void TConvertSessionViewConfiguration::SourceChanged() {
    // A source change reaches the destination set, item map, field map and preview, in that order.
    m_destSetController->SourceChanged();
    m_itemMapController->SourceChanged();
    m_fieldMapController->SourceChanged();
    m_previewController->SourceChanged();
}

void TConvertSessionViewConfiguration::DestChanged() {
    // A destination change reaches only the item map and the field map.
    m_itemMapController->DestChanged();
    m_fieldMapController->DestChanged();
}

void TConvertSessionViewConfiguration::FieldMapChanged() {
    m_previewController->FieldMapChanged();
}

} // namespace tessaline
