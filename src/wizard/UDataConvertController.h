#pragma once

#include "base/URttiUtil.h"
#include "engine/UConvertOptions.h"

#include <functional>
#include <memory>
#include <vector>

#include <QString>

class QObject;

namespace tessaline {

class TDataConvertView;
class TUIPackage;

//! The options object as the class a controller expects; throws "Cast Error: TDataConvertModel to " +
//! the expected class + ", Real type: " + the object's class otherwise.
template <class T> T &CastOptions(TDataConvertModel *options) {
    if (auto *result = dynamic_cast<T *>(options))
        return *result;
    throw CastError(QStringLiteral("TDataConvertModel"), ClassNameOf<T>(),
                    options ? options->ClassName() : QStringLiteral("nil"));
}

//! The base of every controller: it copies option values into its view and back, validates, and
//! tells its owner about changes. Controllers nest; a controller frees the sub-controllers that it
//! created and its view. Main thread only.
class TDataConvertController : public TObject {
public:
    using TChangeEvent = std::function<void(QObject *sender)>;

    TDataConvertController();
    TDataConvertController(const TDataConvertController &) = delete;
    TDataConvertController &operator=(const TDataConvertController &) = delete;
    ~TDataConvertController() override;

    //! Keeps the bundle (not owned), makes the view, routes its changes to ViewChanged and hands the
    //! sub-controllers their parts.
    void Init(TUIPackage *package);
    //! Binds the options object (not owned).
    virtual void SetOptions(TDataConvertModel *options) { m_options = options; }

    //! This controller first, then its sub-controllers in order. A failure is logged and becomes
    //! "Can not load session".
    void LoadSessionOptions();
    //! The sub-controllers in order first, then this controller. A failure is logged and becomes
    //! "Can not save session".
    void SaveSessionOptions();
    //! The view's Validate and CheckOptions, then each sub-controller's Check up to the first false.
    bool Check();
    void SaveAndNotify();
    //! The view's values into the options, then the change notification.
    void ViewChanged(QObject *sender);
    //! With an owner listening: the options re-read what depends on them (AfterLoad), then the owner
    //! hears of the change. Without one nothing happens.
    void NotifyChange(QObject *sender);

    const TChangeEvent &OnChange() const { return m_onChange; }
    void SetOnChange(TChangeEvent handler) { m_onChange = std::move(handler); }
    TUIPackage *UIPackage() const { return m_uiPackage; }
    TDataConvertModel *Options() const { return m_options; }
    TDataConvertView *View() const { return m_view.get(); }
    const std::vector<TDataConvertController *> &SubControllers() const { return m_subControllers; }

protected:
    virtual void DoSaveSessionOptions() {}
    virtual void DoLoadSessionOptions() {}
    //! Makes the view from the bundle.
    virtual void InitUI() {}
    //! Gives each sub-controller its part of the bundle; a controller with sub-controllers must
    //! override it.
    virtual void InitUIForSubControllers();
    virtual bool CheckOptions() { return true; }

    void SetView(std::unique_ptr<TDataConvertView> view);
    //! Appends a sub-controller that this controller frees.
    TDataConvertController *AddSubController(std::unique_ptr<TDataConvertController> controller);
    //! Appends a sub-controller that someone else frees.
    void AddSubController(TDataConvertController *controller);

private:
    TChangeEvent m_onChange;
    TUIPackage *m_uiPackage = nullptr;
    TDataConvertModel *m_options = nullptr;
    std::unique_ptr<TDataConvertView> m_view;
    std::vector<TDataConvertController *> m_subControllers;
    std::vector<std::unique_ptr<TDataConvertController>> m_ownedSubControllers;
};

} // namespace tessaline
