/*
 * Builds the two-page logon dialog. For each of the source and target factories it creates the
 * logon form that matches that side's logon kind, places it in the side's tab page and binds it to
 * the side's logon. The forms do the logging on themselves. This dialog refreshes their state when
 * it is shown, checks on Connect that both logons report connected, and sends Help to the form on
 * the page that is visible.
 */
#include "workspace/UDBTransferLogonForm.h"

#include "db/UDBLogon.h"
#include "db/UDBObjectFactory.h"
#include "db/access/UUniConnection.h"
#include "log/UInteraction.h"
#include "ui_UDBTransferLogonForm.h"
#include "workspace/UDBLogonForm.h"

#include <QVBoxLayout>

namespace tessaline {

namespace {

QString ProviderName(const TDBObjectFactory *factory) {
    return factory->GetConnection()->ProviderName();
}

//! The side's form on its page, filling it, bound to the side's logon.
TDBLogonForm *PlaceForm(TDBObjectFactory *factory, QWidget *page, const QString &caption) {
    // The form class follows the logon's kind name, so the two sides can use different kinds of
    // database.
    TDBLogonForm *form = CreateLogonForm(factory->GetLogon()->GetKindName(), page);
    // The page is expected to have a layout already. Zero margins let the form fill the page.
    page->layout()->setContentsMargins(0, 0, 0, 0);
    page->layout()->addWidget(form);
    form->SetLogon(factory->GetLogon());
    form->SetFormUseMode(TFormUseMode::fumMultiLogon);
    form->setVisible(true);
    // A tab widget keeps its pages inside an internal stack, so the tab widget is the page's
    // grandparent. The caption becomes the provider name followed by the given suffix, such as "
    // (Source)".
    auto *tabs = qobject_cast<QTabWidget *>(page->parentWidget()->parentWidget());
    tabs->setTabText(tabs->indexOf(page), ProviderName(factory) + caption);
    return form;
}

} // namespace

TDBTransferLogonForm::TDBTransferLogonForm(TDBObjectFactory *source, TDBObjectFactory *dest, QWidget *parent)
    : QDialog(parent), ui(new Ui::TDBTransferLogonForm), m_source(source), m_dest(dest) {
    ui->setupUi(this);
    setObjectName(QStringLiteral("DBTransferLogonForm"));
    m_sourceForm = PlaceForm(source, ui->tsSource, QStringLiteral(" (Source)"));
    m_destForm = PlaceForm(dest, ui->tsDest, QStringLiteral(" (Target)"));
    setWindowTitle(QStringLiteral("Tessaline Logon"));
    // The window keeps the size its forms need (the SSH group opens and closes), never less than
    // its first size; the user does not resize it.
    ui->pgcDB->setMinimumSize(ui->pgcDB->sizeHint().expandedTo(QSize(404, 386)));
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    connect(ui->btConnect, &QPushButton::clicked, this, &TDBTransferLogonForm::Ok);
    connect(ui->btCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->btnHelp, &QPushButton::clicked, this, &TDBTransferLogonForm::ShowHelp);
}

TDBTransferLogonForm::~TDBTransferLogonForm() {
    delete ui;
}

bool TDBTransferLogonForm::ShowLogon() {
    // The dialog's result code is ignored and the answer comes from the logons. Closing with
    // Cancel after both sides have connected still returns true.
    exec();
    return BothConnected();
}

bool TDBTransferLogonForm::BothConnected() const {
    return m_source->GetLogon()->IsConnected() && m_dest->GetLogon()->IsConnected();
}

void TDBTransferLogonForm::showEvent(QShowEvent *event) {
    // Each form rereads its logon's state here, so it shows the current connection state each time
    // the window appears and not the state from the last showing.
    m_sourceForm->RefreshState();
    m_destForm->RefreshState();
    QDialog::showEvent(event);
}

void TDBTransferLogonForm::Ok() {
    // The source is checked first. When neither side is connected, the user is sent to the source
    // page.
    if (!m_source->GetLogon()->IsConnected()) {
        ui->pgcDB->setCurrentWidget(ui->tsSource);
        Interaction().ShowMessage(QStringLiteral("Please log on to source ") + ProviderName(m_source));
    } else if (!m_dest->GetLogon()->IsConnected()) {
        ui->pgcDB->setCurrentWidget(ui->tsDest);
        Interaction().ShowMessage(QStringLiteral("Please log on to target ") + ProviderName(m_dest));
    } else {
        accept();
    }
}

// Help goes to the form on the page shown now. Any page other than the source page counts as the
// target.
void TDBTransferLogonForm::ShowHelp() {
    (ui->pgcDB->currentWidget() == ui->tsSource ? m_sourceForm : m_destForm)->ShowHelp();
}

} // namespace tessaline
