#pragma once

#include <memory>
#include <vector>

#include <QList>
#include <QPointer>
#include <QString>

class QEventLoop;

namespace tessaline {

class TConvertDlg;
class TConvertSession;
class TConvertSessionViewConfiguration;
class TConvertTypeOptions;
class TConvertUIPackage;
class TSummaryDlg;
class TWizardDlg;
class TWizardObjectFactory;

//! A conversion wizard: the page windows of one session in sequence, the session they fill and the
//! run on the last page. Exactly one page is visible at a time; the pages together are modal, and
//! closing any page closes them all. Main thread only.
class TConvertWizard {
public:
    //! One step of the step list: its caption and comment.
    struct TStepCaption {
        QString Name;
        QString Comment;
    };

    //! A wizard of class T, built (pages, bundles, session, controllers, step lists); the session
    //! takes the convert type.
    template <class T>
    static std::unique_ptr<T> Create(const TWizardObjectFactory &factory,
                                     std::unique_ptr<TConvertTypeOptions> options) {
        std::unique_ptr<T> wizard(new T(factory));
        wizard->Build(std::move(options));
        return wizard;
    }

    TConvertWizard(const TConvertWizard &) = delete;
    TConvertWizard &operator=(const TConvertWizard &) = delete;
    virtual ~TConvertWizard();

    //! Shows the first page and returns when the pages are closed.
    void Execute();
    //! Loads the session file, shows the summary page and returns when the pages are closed.
    void LoadSessionFile(const QString &fileName);

    //! The first page, shown; returns at once (Execute without waiting).
    void Start();
    //! LoadSessionFile without waiting.
    void OpenSessionFile(const QString &fileName);
    //! Until every page is closed.
    void WaitClosed();
    bool IsOpen() const { return m_open; }

    TConvertSession &Session() const { return *m_session; }
    TConvertUIPackage &UIPackage() const { return *m_uiPackage; }
    TConvertSessionViewConfiguration &ViewConfiguration() const { return *m_viewConfiguration; }
    const std::vector<TStepCaption> &StepCaptions() const { return m_stepCaptions; }
    //! In sequence order.
    QList<TWizardDlg *> Pages() const;
    TWizardDlg *DestPage() const { return m_destPage; }
    TSummaryDlg *SummaryPage() const { return m_summaryPage; }
    TConvertDlg *ConvertPage() const { return m_convertPage; }

protected:
    explicit TConvertWizard(const TWizardObjectFactory &factory);

    virtual void CreateSourcePages() = 0;
    virtual void CreateMapPages() {}
    virtual void FillStepCaptions() = 0;
    virtual void BindUIPackages() = 0;
    virtual void AdjustSession() {}
    virtual void AdjustUIPackage() {}
    virtual void DestPageNext() = 0;
    //! The summary of the loaded session on the summary page, shown.
    virtual void ShowLoadedSession();

    const TWizardObjectFactory &Factory() const { return m_factory; }
    const TConvertTypeOptions &ConvertTypeOptions() const;
    //! Appends the page to the sequence; the wizard owns it.
    TWizardDlg *AddPage(std::unique_ptr<TWizardDlg> page);
    void AddStepCaption(const QString &name, const QString &comment) {
        m_stepCaptions.push_back({name, comment});
    }
    //! Shows to in from's place.
    void MovePage(TWizardDlg *from, TWizardDlg *to);
    void ShowPage(TWizardDlg *page);
    //! The source-set page's Next of the many-table wizards.
    void SourceSetPageNext(TWizardDlg *page);
    //! The destination's check, then the field map's, whose values then go into the session.
    bool DestPageChecks();
    //! The session's summary on the summary page, shown in from's place.
    void MoveToSummary(TWizardDlg *from);
    //! The bundles of the wizards with one destination: the source area on the source page, the
    //! destination and field map on the destination page, rows, misc and preview on the summary.
    void BindOneDestUIPackages(TWizardDlg *sourcePage);

private:
    void Build(std::unique_ptr<TConvertTypeOptions> options);
    void GoBack(TWizardDlg *page);
    void CloseAll(TWizardDlg *page);
    void StartConvert();

    const TWizardObjectFactory &m_factory;
    const TConvertTypeOptions *m_convertTypeOptions = nullptr;
    std::unique_ptr<TConvertSession> m_session;
    std::unique_ptr<TConvertUIPackage> m_uiPackage;
    std::unique_ptr<TConvertSessionViewConfiguration> m_viewConfiguration;
    std::vector<TStepCaption> m_stepCaptions;
    TWizardDlg *m_destPage = nullptr;
    TSummaryDlg *m_summaryPage = nullptr;
    TConvertDlg *m_convertPage = nullptr;
    std::vector<std::unique_ptr<TWizardDlg>> m_pages;
    bool m_closing = false;
    bool m_open = false;
    QPointer<QEventLoop> m_loop;
};

//! Table to table and query to table: source, destination, summary, convert.
class T1To1Wizard : public TConvertWizard {
public:
    TWizardDlg *SourcePage() const { return m_sourcePage; }

protected:
    using TConvertWizard::TConvertWizard;
    friend class TConvertWizard;

    void CreateSourcePages() override;
    void FillStepCaptions() override;
    void BindUIPackages() override;
    void DestPageNext() override;

private:
    TWizardDlg *m_sourcePage = nullptr;
};

//! Similar tables into one table: source set, destination, summary, convert.
class TNTo1Wizard : public TConvertWizard {
public:
    TWizardDlg *SourceSetPage() const { return m_sourceSetPage; }

protected:
    using TConvertWizard::TConvertWizard;
    friend class TConvertWizard;

    void CreateSourcePages() override;
    void FillStepCaptions() override;
    void BindUIPackages() override;
    void AdjustSession() override;
    void DestPageNext() override;

private:
    TWizardDlg *m_sourceSetPage = nullptr;
};

//! Tables to tables: source set, destination set, item map, summary, convert.
class TNToNWizard : public TConvertWizard {
public:
    TWizardDlg *SourceSetPage() const { return m_sourceSetPage; }
    TWizardDlg *MapPage() const { return m_mapPage; }

protected:
    using TConvertWizard::TConvertWizard;
    friend class TConvertWizard;

    void CreateSourcePages() override;
    void CreateMapPages() override;
    void FillStepCaptions() override;
    void BindUIPackages() override;
    void AdjustUIPackage() override;
    void DestPageNext() override;

private:
    void MapPageNext();

    TWizardDlg *m_sourceSetPage = nullptr;
    TWizardDlg *m_mapPage = nullptr;
};

} // namespace tessaline
