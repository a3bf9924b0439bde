/*
 * Drives a tree of controllers. Loading handles a controller before its sub-controllers, saving
 * handles the sub-controllers first, and Check stops at the first failure. Each controller's own
 * load or save runs in RunSessionStep, which logs any std::exception and rethrows a fixed message.
 * Edits in the view reach ViewChanged, which saves only this controller's values and tells the
 * owner; Init must come first so that the view exists and is wired.
 */
#include "wizard/UDataConvertController.h"

#include "base/UException.h"
#include "log/ULog.h"
#include "wizard/UDataConvertView.h"

namespace tessaline {

namespace {

//! Runs step; a failure is logged under the controller's class and the step, and replaced by message.
template <class Step>
void RunSessionStep(const TDataConvertController &controller, const QString &operation,
                    const QString &message, Step step) {
    try {
        step();
    } catch (const std::exception &e) {
        TLog::Global().Error(QStringLiteral("Class: ") + controller.ClassName() + QLatin1Char('.') +
                             operation + QStringLiteral(", ") + ExceptionMessage(e));
        // The exception's own text goes only to the log; the caller sees the fixed message, for
        // example "Can not save session".
        throw Exception(message);
    }
}

} // namespace

TDataConvertController::TDataConvertController() = default;

TDataConvertController::~TDataConvertController() = default;

void TDataConvertController::Init(TUIPackage *package) {
    m_uiPackage = package;
    InitUI();
    // InitUI may leave no view, and a controller without one gets no edit notifications.
    if (m_view)
        m_view->SetOnChange([this](QObject *sender) { ViewChanged(sender); });
    InitUIForSubControllers();
}

void TDataConvertController::InitUIForSubControllers() {
    // If a controller with sub-controllers reaches this base version, it throws with its class
    // name appended to the message.
    if (!m_subControllers.empty())
        throw Exception(QStringLiteral("Should inherited InitUIForSubControllers for ") + ClassName());
}

void TDataConvertController::LoadSessionOptions() {
    RunSessionStep(*this, QStringLiteral("LoadSessionOptions"), QStringLiteral("Can not load session"),
                   [this] {
                       // Loading values into the controls is no edit of the user's.
                       TSuspendedEvents suspended(m_view.get());
                       DoLoadSessionOptions();
                   });
    // The sub-controllers load after this controller's suspension has ended, and each one suspends
    // its own view.
    for (TDataConvertController *controller : m_subControllers)
        controller->LoadSessionOptions();
}

void TDataConvertController::SaveSessionOptions() {
    for (TDataConvertController *controller : m_subControllers)
        controller->SaveSessionOptions();
    RunSessionStep(*this, QStringLiteral("SaveSessionOptions"), QStringLiteral("Can not save session"),
                   [this] { DoSaveSessionOptions(); });
}

bool TDataConvertController::Check() {
    if (m_view && !m_view->Validate())
        return false;
    if (!CheckOptions())
        return false;
    for (TDataConvertController *controller : m_subControllers) {
        if (!controller->Check())
            return false;
    }
    return true;
}

void TDataConvertController::SaveAndNotify() {
    SaveSessionOptions();
    NotifyChange(nullptr);
}

void TDataConvertController::ViewChanged(QObject *sender) {
    // Only this controller's own values are saved, not its sub-controllers', unlike SaveAndNotify.
    DoSaveSessionOptions();
    NotifyChange(sender);
}

void TDataConvertController::NotifyChange(QObject *sender) {
    if (!m_onChange)
        return;
    // AfterLoad runs only when an owner is listening, because it sits behind the m_onChange check.
    if (m_options)
        m_options->AfterLoad();
    m_onChange(sender);
}

void TDataConvertController::SetView(std::unique_ptr<TDataConvertView> view) {
    m_view = std::move(view);
}

TDataConvertController *
TDataConvertController::AddSubController(std::unique_ptr<TDataConvertController> controller) {
    // The raw pointer goes into the ordered list before ownership moves, so both vectors refer to
    // the same object.
    m_subControllers.push_back(controller.get());
    m_ownedSubControllers.push_back(std::move(controller));
    return m_subControllers.back();
}

void TDataConvertController::AddSubController(TDataConvertController *controller) {
    m_subControllers.push_back(controller);
}

} // namespace tessaline
