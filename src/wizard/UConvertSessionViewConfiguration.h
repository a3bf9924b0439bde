#pragma once

#include <memory>
#include <vector>

#include <QString>

namespace tessaline {

class TConvertSession;
class TConvertSessionObjectFactory;
class TConvertUIPackage;
class TDataConvertController;
class TDestSetController;
class TExecuteController;
class TFieldMapController;
class TItemMapController;
class TPreviewController;
class TSourceSetController;
class TWizardObjectFactory;

//! The wizard's top-level controllers (not owned), in the order they were registered.
class TConvertSessionFormMapper {
public:
    void Add(TDataConvertController *controller) { m_controllers.push_back(controller); }
    void LoadSessionOptions();
    void SaveSessionOptions();
    //! Each controller's Check in order; false at the first false.
    bool Check();

private:
    std::vector<TDataConvertController *> m_controllers;
};

//! Copies a session between the wizard's form and its file: saving with the user's confirmation,
//! the question before the wizard closes, and loading.
class TConvertSessionSaveLoadAgent {
public:
    explicit TConvertSessionSaveLoadAgent(TConvertSessionFormMapper &mapper) : m_mapper(mapper) {}

    void SetSession(TConvertSession *session) { m_session = session; }
    //! When the form validates: the form into the session, then the save dialog.
    void Save();
    //! Before the wizard closes: whether closing may go on. Offers to save a changed session.
    bool SaveQuery();
    //! The session from the file, then into the form.
    void Load(const QString &fileName);

private:
    TConvertSessionFormMapper &m_mapper;
    TConvertSession *m_session = nullptr;
};

//! The controller set of one session: each controller bound to its options and its bundle, and the
//! notifications between them wired. Owns the controllers; the session and the bundle are not owned.
class TConvertSessionViewConfiguration {
public:
    TConvertSessionViewConfiguration(const TWizardObjectFactory &factory, TConvertSession &session,
                                     TConvertUIPackage &package);
    ~TConvertSessionViewConfiguration();
    TConvertSessionViewConfiguration(const TConvertSessionViewConfiguration &) = delete;
    TConvertSessionViewConfiguration &operator=(const TConvertSessionViewConfiguration &) = delete;

    void SaveAllOptions();
    //! Runs the session.
    void Execute();
    void Stop();
    void SaveSession();
    //! Whether the wizard may close; offers to save a changed session first.
    bool CanClose();
    void LoadSessionFile(const QString &fileName);
    void ViewDest();

    TSourceSetController &SourceSetController() const { return *m_sourceSetController; }
    TDestSetController &DestSetController() const { return *m_destSetController; }
    TItemMapController &ItemMapController() const { return *m_itemMapController; }
    TFieldMapController &FieldMapController() const { return *m_fieldMapController; }
    TPreviewController &PreviewController() const { return *m_previewController; }
    TDataConvertController &RowsSelectController() const { return *m_rowsSelectController; }
    TExecuteController &ExecuteController() const { return *m_executeController; }
    TDataConvertController &MiscController() const { return *m_miscController; }
    TConvertSessionFormMapper &FormMapper() const { return *m_formMapper; }

private:
    template <class T> T *Append(std::unique_ptr<T> controller);

    void SourceChanged();
    void DestChanged();
    void FieldMapChanged();

    TSourceSetController *m_sourceSetController = nullptr;
    TDestSetController *m_destSetController = nullptr;
    TItemMapController *m_itemMapController = nullptr;
    TFieldMapController *m_fieldMapController = nullptr;
    TPreviewController *m_previewController = nullptr;
    std::unique_ptr<TConvertSessionFormMapper> m_formMapper;
    TConvertSession &m_session;
    TConvertUIPackage &m_uiPackage;
    std::unique_ptr<TConvertSessionSaveLoadAgent> m_saveLoadAgent;
    TDataConvertController *m_rowsSelectController = nullptr;
    TExecuteController *m_executeController = nullptr;
    TDataConvertController *m_miscController = nullptr;
    std::vector<std::unique_ptr<TDataConvertController>> m_controllers;
};

} // namespace tessaline
