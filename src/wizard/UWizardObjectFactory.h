#pragma once

#include <memory>

#include <QString>

class QWidget;

namespace tessaline {

class TConvertSession;
class TConvertSessionObjectFactory;
class TConvertSessionViewConfiguration;
class TConvertTypeOptions;
class TConvertUIPackage;
class TConvertWizard;
class TDataConvertController;
class TDestSetController;
class TExecuteController;
class TFieldMapController;
class TItemMapController;
class TPartUIPackage;
class TPreviewController;
class TSourceSetController;
class TWizardDlg;

//! The window half of the session object factory: the wizard pages, bundles and controllers of a
//! session, chosen by its convert type. Sessions come from the session object factory (not owned).
class TWizardObjectFactory {
public:
    explicit TWizardObjectFactory(const TConvertSessionObjectFactory &sessionFactory)
        : m_sessionFactory(sessionFactory) {}

    const TConvertSessionObjectFactory &SessionFactory() const { return m_sessionFactory; }

    //! The wizard of the convert type's shape; a destination set without a source set is refused.
    std::unique_ptr<TConvertWizard> NewWizard(std::unique_ptr<TConvertTypeOptions> options) const;
    //! The page of a step ("Source", "SourceSet", "Dest", "DestSet", "Summary", "Convert") for an item
    //! type; any other pair throws "Error ItemType/DlgType: " + item type + "/" + role.
    std::unique_ptr<TWizardDlg> NewWizardPage(const QString &itemType, const QString &role) const;

    std::unique_ptr<TConvertSession> NewSession(std::unique_ptr<TConvertTypeOptions> options) const;
    std::unique_ptr<TConvertUIPackage> NewConvertUIPackage(const TConvertTypeOptions &options) const;
    std::unique_ptr<TConvertSessionViewConfiguration> NewViewConfiguration(TConvertSession &session,
                                                                           TConvertUIPackage &package) const;

    std::unique_ptr<TPartUIPackage> NewSourceAreaUIPackage(const TConvertTypeOptions &options) const;
    std::unique_ptr<TPartUIPackage> NewDestAreaUIPackage(const TConvertTypeOptions &options) const;
    std::unique_ptr<TPartUIPackage> NewItemMapUIPackage(const TConvertTypeOptions &options) const;
    std::unique_ptr<TPartUIPackage> NewFieldMapUIPackage(const TConvertTypeOptions &options) const;
    std::unique_ptr<TPartUIPackage> NewPreviewUIPackage(const TConvertTypeOptions &options) const;
    std::unique_ptr<TPartUIPackage> NewExecuteUIPackage(const TConvertTypeOptions &options) const;

    std::unique_ptr<TSourceSetController> NewSourceSetController(const TConvertTypeOptions &options) const;
    std::unique_ptr<TDestSetController> NewDestSetController(const TConvertTypeOptions &options) const;
    std::unique_ptr<TItemMapController> NewItemMapController(const TConvertTypeOptions &options) const;
    std::unique_ptr<TFieldMapController> NewFieldMapController(const TConvertTypeOptions &options) const;
    std::unique_ptr<TPreviewController> NewPreviewController(const TConvertTypeOptions &options) const;
    std::unique_ptr<TExecuteController> NewExcuteController(const TConvertTypeOptions &options) const;
    std::unique_ptr<TDataConvertController> NewRowsSelectController() const;
    std::unique_ptr<TDataConvertController> NewMiscController() const;

private:
    const TConvertSessionObjectFactory &m_sessionFactory;
};

} // namespace tessaline
