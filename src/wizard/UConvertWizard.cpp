/*
 * Builds and runs a conversion wizard as a sequence of separate page windows, each new page shown
 * in the previous one's place. Build asks the subclass for its source pages, then adds the
 * destination page, the subclass's map pages, the summary and the convert page in that order, and
 * wires each page's Next, Back and close callbacks. Only after that does it create the UI bundle,
 * the session and the view configuration that those callbacks use. Execute and LoadSessionFile
 * show a page and then block in a nested event loop until CloseAll quits it. The three subclasses
 * differ in their source pages, step captions, bundle bindings and where Next on the destination
 * page leads.
 */
#include "wizard/UConvertWizard.h"

#include "log/ULog.h"
#include "session/UConvertSession.h"
#include "session/USetOptions.h"
#include "wizard/UConvertControllers.h"
#include "wizard/UConvertDlg.h"
#include "wizard/UConvertSessionViewConfiguration.h"
#include "wizard/UConvertUIPackage.h"
#include "wizard/UItemMapDlg.h"
#include "wizard/USummaryDlg.h"
#include "wizard/UWizardObjectFactory.h"
#include "wizard/UWizardStepList.h"

#include <QEventLoop>
#include <QPushButton>

namespace tessaline {

TConvertWizard::TConvertWizard(const TWizardObjectFactory &factory) : m_factory(factory) {}

TConvertWizard::~TConvertWizard() {
    // The pages go first: closing them must not reach the controllers they bind to.
    for (const std::unique_ptr<TWizardDlg> &page : m_pages)
        page->OnPageClose = nullptr;
    m_pages.clear();
}

void TConvertWizard::Build(std::unique_ptr<TConvertTypeOptions> options) {
    // The raw pointer is taken before the unique_ptr is handed to NewSession near the end of
    // Build, so the page-creating hooks can read the convert type through ConvertTypeOptions.
    m_convertTypeOptions = options.get();
    const TConvertTypeOptions &type = *options;
    // The destination page uses the "DestSet" kind only when both the source and the destination
    // are set types; a set source into a single table gets plain "Dest".
    const bool bothSets =
        TConvertTypeOptions::IsSetType(type.SourceType()) && TConvertTypeOptions::IsSetType(type.DestType());

    // This call order fixes the order of m_pages, which GoBack and the step lists depend on:
    // source pages, destination, map pages, summary, convert.
    CreateSourcePages();
    m_destPage = AddPage(m_factory.NewWizardPage(type.DestType(), bothSets ? QStringLiteral("DestSet")
                                                                           : QStringLiteral("Dest")));
    CreateMapPages();
    m_summaryPage = static_cast<TSummaryDlg *>(
        AddPage(m_factory.NewWizardPage(type.DestType(), QStringLiteral("Summary"))));
    // The summary page is made for the destination type, but the convert page is made for the
    // source type.
    m_convertPage = static_cast<TConvertDlg *>(
        AddPage(m_factory.NewWizardPage(type.SourceType(), QStringLiteral("Convert"))));

    m_destPage->OnNext = [this](TWizardDlg *) { DestPageNext(); };
    m_summaryPage->OnNext = [this](TWizardDlg *) { StartConvert(); };
    // Every page gets Back and close handlers, including the first; GoBack does nothing for the
    // first page.
    for (const std::unique_ptr<TWizardDlg> &page : m_pages) {
        page->OnBack = [this](TWizardDlg *from) { GoBack(from); };
        page->OnPageClose = [this](TWizardDlg *from) { CloseAll(from); };
    }
    // These lambdas read m_viewConfiguration only when they are called, so they can be set before
    // it is created below.
    m_convertPage->OnStop = [this](TWizardDlg *) { m_viewConfiguration->Stop(); };
    m_convertPage->OnSaveSession = [this](TWizardDlg *) { m_viewConfiguration->SaveSession(); };
    m_convertPage->OnCanClose = [this](TWizardDlg *, bool &canClose) {
        canClose = m_viewConfiguration->CanClose();
    };
    m_convertPage->OnView = [this](TWizardDlg *) { m_viewConfiguration->ViewDest(); };

    // AdjustUIPackage runs before BindUIPackages, so any change it makes is already in place when
    // the parts bind to their pages.
    m_uiPackage = m_factory.NewConvertUIPackage(type);
    AdjustUIPackage();
    BindUIPackages();

    // The options move into the session only after every hook that reads ConvertTypeOptions has
    // run, and AdjustSession then edits the session's options.
    m_session = m_factory.NewSession(std::move(options));
    AdjustSession();

    // The view configuration needs both the session and the bundle, so it is made last.
    m_viewConfiguration = m_factory.NewViewConfiguration(*m_session, *m_uiPackage);

    FillStepCaptions();
    // Each page's step list shows every caption, with the page's own index as the current step.
    // There must be a caption for each page, in page order, because at() throws out_of_range
    // otherwise. For example, in TNToNWizard the map page is index 2 and shows "Map".
    for (int i = 0; i < int(m_pages.size()); ++i) {
        TWizardStepList *steps = m_pages[i]->StepList();
        steps->Clear();
        for (const TStepCaption &caption : m_stepCaptions)
            steps->AddStep(caption.Name, caption.Comment);
        steps->SetCurrentStep(i);
        m_pages[i]->setWindowTitle(m_stepCaptions.at(i).Name);
    }
}

const TConvertTypeOptions &TConvertWizard::ConvertTypeOptions() const {
    return *m_convertTypeOptions;
}

QList<TWizardDlg *> TConvertWizard::Pages() const {
    QList<TWizardDlg *> pages;
    for (const std::unique_ptr<TWizardDlg> &page : m_pages)
        pages.append(page.get());
    return pages;
}

TWizardDlg *TConvertWizard::AddPage(std::unique_ptr<TWizardDlg> page) {
    // The pages together are the modal wizard: nothing else of the program takes input meanwhile.
    page->setWindowModality(Qt::ApplicationModal);
    m_pages.push_back(std::move(page));
    return m_pages.back().get();
}

void TConvertWizard::Execute() {
    Start();
    WaitClosed();
}

void TConvertWizard::LoadSessionFile(const QString &fileName) {
    OpenSessionFile(fileName);
    WaitClosed();
}

void TConvertWizard::Start() {
    m_open = true;
    // m_open is set here so that a later WaitClosed blocks instead of returning at once.
    ShowPage(m_pages.front().get());
}

void TConvertWizard::OpenSessionFile(const QString &fileName) {
    TLog::Global().Debug(QStringLiteral("Load session file: ") + fileName);
    // The file is loaded before the summary is shown, so the summary page describes the loaded
    // session.
    m_viewConfiguration->LoadSessionFile(fileName);
    m_open = true;
    ShowLoadedSession();
}

void TConvertWizard::WaitClosed() {
    // If CloseAll has already cleared m_open, there is nothing to wait for, and a loop started now
    // would never be quit.
    if (!m_open)
        return;
    QEventLoop loop;
    // m_loop is a QPointer, so after the local loop is destroyed a later CloseAll sees null and
    // skips quit.
    m_loop = &loop;
    loop.exec();
}

void TConvertWizard::ShowLoadedSession() {
    m_summaryPage->ShowSummary(*m_session);
    ShowPage(m_summaryPage);
}

void TConvertWizard::ShowPage(TWizardDlg *page) {
    page->show();
    page->raise();
    page->activateWindow();
}

void TConvertWizard::MovePage(TWizardDlg *from, TWizardDlg *to) {
    // The new page takes the old one's place on the screen.
    to->move(from->pos());
    ShowPage(to);
    from->hide();
}

void TConvertWizard::GoBack(TWizardDlg *page) {
    // The search starts at index 1 because the first page has no predecessor. For example, Back on
    // TNToNWizard's summary (index 3) shows the map page (index 2).
    for (size_t i = 1; i < m_pages.size(); ++i) {
        if (m_pages[i].get() == page) {
            MovePage(page, m_pages[i - 1].get());
            return;
        }
    }
}

void TConvertWizard::CloseAll(TWizardDlg *page) {
    // Closing the other pages can fire their OnPageClose, which calls back into this method; the
    // flag makes those nested calls return at once.
    if (m_closing)
        return;
    m_closing = true;
    for (const std::unique_ptr<TWizardDlg> &other : m_pages) {
        if (other.get() != page)
            other->close();
    }
    m_closing = false;
    m_open = false;
    // Quitting ends the loop in WaitClosed, so Execute or LoadSessionFile then returns to its
    // caller.
    if (m_loop)
        m_loop->quit();
}

void TConvertWizard::StartConvert() {
    MovePage(m_summaryPage, m_convertPage);
    m_viewConfiguration->SaveAllOptions();
    m_convertPage->BeginConvert();
    // The buttons come back and the map learns what was created, also when the run fails.
    struct TEndConvert {
        TConvertWizard &Wizard;
        ~TEndConvert() {
            Wizard.m_convertPage->EndConvert();
            Wizard.m_viewConfiguration->ItemMapController().AfterConvert();
        }
    } endConvert{*this};
    // If Execute throws, the guard's destructor still runs while the exception leaves this method.
    m_viewConfiguration->Execute();
}

void TConvertWizard::SourceSetPageNext(TWizardDlg *page) {
    TSourceSetController &sourceSet = m_viewConfiguration->SourceSetController();
    // The choice is saved and checked first. A failed set check leaves the page in place;
    // otherwise the first item is selected, the set is saved and the destination page is shown.
    sourceSet.ChoiceSaveAndNotify();
    if (!sourceSet.Check())
        return;
    TSourceSetOptions &options = m_session->SourceSetOptions();
    // The choice's own check refuses an empty choice before this point.
    if (options.ItemCount() > 0)
        options.SelectItem(0);
    sourceSet.SaveAndNotify();
    MovePage(page, m_destPage);
}

bool TConvertWizard::DestPageChecks() {
    // The checks short-circuit: a failed destination check skips the field map check, and either
    // failure returns before anything is saved.
    if (!m_viewConfiguration->DestSetController().Check() ||
        !m_viewConfiguration->FieldMapController().Check())
        return false;
    m_viewConfiguration->FieldMapController().SaveAndNotify();
    return true;
}

void TConvertWizard::MoveToSummary(TWizardDlg *from) {
    m_summaryPage->ShowSummary(*m_session);
    MovePage(from, m_summaryPage);
}

void TConvertWizard::BindOneDestUIPackages(TWizardDlg *sourcePage) {
    m_uiPackage->SourceArea().Bind(sourcePage);
    m_uiPackage->DestArea().Bind(m_destPage);
    m_uiPackage->FieldMap().Bind(m_destPage);
    // RowsSelect, Misc and Preview all go to the summary page; TNToNWizard binds its own set
    // instead, with ItemMap and without Preview.
    m_uiPackage->RowsSelect().Bind(m_summaryPage);
    m_uiPackage->Misc().Bind(m_summaryPage);
    m_uiPackage->Preview().Bind(m_summaryPage);
    m_uiPackage->Execute().Bind(m_convertPage);
}

void T1To1Wizard::CreateSourcePages() {
    m_sourcePage =
        AddPage(Factory().NewWizardPage(ConvertTypeOptions().SourceType(), QStringLiteral("Source")));
    // The 1-to-1 source page is first in the sequence, where Back would do nothing, so its button
    // is hidden.
    m_sourcePage->BackButton()->hide();
    m_sourcePage->OnNext = [this](TWizardDlg *page) {
        // Only the source controller's Check runs here; unlike SourceSetPageNext, nothing is saved
        // before moving on.
        if (ViewConfiguration().SourceSetController().Check())
            MovePage(page, DestPage());
    };
}

void T1To1Wizard::FillStepCaptions() {
    AddStepCaption(QStringLiteral("Source"), QStringLiteral("Open Source"));
    AddStepCaption(QStringLiteral("Target"), QStringLiteral("Set Target"));
    AddStepCaption(QStringLiteral("Summary"), QStringLiteral("Summary"));
    AddStepCaption(QStringLiteral("Convert"), QStringLiteral("Convert Data"));
}

void T1To1Wizard::BindUIPackages() {
    BindOneDestUIPackages(m_sourcePage);
}

void T1To1Wizard::DestPageNext() {
    if (DestPageChecks())
        MoveToSummary(DestPage());
}

void TNTo1Wizard::CreateSourcePages() {
    m_sourceSetPage =
        AddPage(Factory().NewWizardPage(ConvertTypeOptions().SourceType(), QStringLiteral("SourceSet")));
    m_sourceSetPage->OnNext = [this](TWizardDlg *page) { SourceSetPageNext(page); };
}

void TNTo1Wizard::FillStepCaptions() {
    AddStepCaption(QStringLiteral("Open Source"), QStringLiteral("Open Source Set"));
    AddStepCaption(QStringLiteral("Target"), QStringLiteral("Set Target"));
    AddStepCaption(QStringLiteral("Summary"), QStringLiteral("Summary"));
    AddStepCaption(QStringLiteral("Convert"), QStringLiteral("Convert Data"));
}

void TNTo1Wizard::BindUIPackages() {
    BindOneDestUIPackages(m_sourceSetPage);
}

void TNTo1Wizard::AdjustSession() {
    // Every chosen source table loads into the one destination.
    Session().DestSetOptions().DestOptions().SetIntoOne(true);
}

void TNTo1Wizard::DestPageNext() {
    if (DestPageChecks())
        MoveToSummary(DestPage());
}

void TNToNWizard::CreateSourcePages() {
    m_sourceSetPage =
        AddPage(Factory().NewWizardPage(ConvertTypeOptions().SourceType(), QStringLiteral("SourceSet")));
    m_sourceSetPage->OnNext = [this](TWizardDlg *page) { SourceSetPageNext(page); };
}

void TNToNWizard::CreateMapPages() {
    // The map page is made directly rather than by the factory. It sits between the destination
    // and summary pages because Build calls CreateMapPages between them.
    m_mapPage = AddPage(std::make_unique<TItemMapDlg>());
    m_mapPage->OnNext = [this](TWizardDlg *) { MapPageNext(); };
}

void TNToNWizard::FillStepCaptions() {
    AddStepCaption(QStringLiteral("Open Source"), QStringLiteral("Open Source Set"));
    AddStepCaption(QStringLiteral("Target"), QStringLiteral("Set Target Set"));
    AddStepCaption(QStringLiteral("Map"), QStringLiteral("Map Items"));
    AddStepCaption(QStringLiteral("Summary"), QStringLiteral("Summary"));
    AddStepCaption(QStringLiteral("Convert"), QStringLiteral("Convert Data"));
}

void TNToNWizard::BindUIPackages() {
    TConvertUIPackage &package = UIPackage();
    package.SourceArea().Bind(m_sourceSetPage);
    package.DestArea().Bind(DestPage());
    package.FieldMap().Bind(DestPage());
    package.ItemMap().Bind(m_mapPage);
    package.RowsSelect().Bind(SummaryPage());
    package.Misc().Bind(SummaryPage());
    package.Execute().Bind(ConvertPage());
}

void TNToNWizard::AdjustUIPackage() {
    // The caption changes only when the execute part is a TConvertExecuteUIPackage; any other kind
    // keeps its own caption.
    if (auto *execute = dynamic_cast<TConvertExecuteUIPackage *>(&UIPackage().Execute()))
        execute->ViewCaption = QStringLiteral("View Last");
}

void TNToNWizard::DestPageNext() {
    // In this wizard, Next on the destination page leads to the map page rather than to the
    // summary.
    if (DestPageChecks())
        MovePage(DestPage(), m_mapPage);
}

void TNToNWizard::MapPageNext() {
    TItemMapController &itemMap = ViewConfiguration().ItemMapController();
    if (!itemMap.Check())
        return;
    // The summary describes the pairs as the page shows them.
    itemMap.SaveSessionOptions();
    MoveToSummary(m_mapPage);
}

} // namespace tessaline
