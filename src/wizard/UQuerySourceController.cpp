/*
 * Binds the query-source widgets, wraps them in a view, and moves the SQL text between that view
 * and the session options. TQuerySourceUIPackage owns a TSourceQueryUIPackage and forwards Bind to
 * it. TQuerySourceController adds a TSourceQueryController as its sub-controller, gives it the
 * same options object and its UI package, and passes on its change notifications. The
 * sub-controller copies the editor text to TQuerySourceOptions on save and back into the editor on
 * load.
 */
#include "wizard/UQuerySourceController.h"

#include "db/UDBObjectFactory.h"
#include "session/UDBSubOptions.h"
#include "session/UQuerySourceOptions.h"
#include "wizard/USqlEditor.h"

#include <QAbstractButton>
#include <Qsci/qsciscintilla.h>

namespace tessaline {

void TSourceQueryUIPackage::Bind(QWidget *owner) {
    edtSql = FindControlAs<QsciScintilla>(owner, QStringLiteral("edtSql"));
    // Both buttons may be absent. A page without them leaves the pointers null, and the view wires
    // btnGetFields only when it was found.
    btnGetFields = FindControlOrNoneAs<QAbstractButton>(owner, QStringLiteral("btnGetFields"));
    btnRun = FindControlOrNoneAs<QAbstractButton>(owner, QStringLiteral("btnRun"));
}

TQuerySourceUIPackage::TQuerySourceUIPackage() : m_query(std::make_unique<TSourceQueryUIPackage>()) {}

TQuerySourceUIPackage::~TQuerySourceUIPackage() = default;

void TQuerySourceUIPackage::Bind(QWidget *owner) {
    m_query->Bind(owner);
}

TSourceQueryView::TSourceQueryView(TSourceQueryUIPackage &package) : m_package(package) {
    SetupSqlEditor(m_package.edtSql);
    // With no source factory the editor is still set up but is not coloured for a connection.
    if (TDBObjectFactory *source = SourceDBFactory())
        ColourSqlEditorFor(m_package.edtSql, source->GetConnection());
    if (m_package.btnGetFields) {
        // Only the Get Fields click tells listeners of a change. Typing in the editor raises no
        // notification.
        SetEvent(m_package.btnGetFields, &QAbstractButton::clicked, QStringLiteral("OnClick"),
                 [this] { DoChange(m_package.btnGetFields); });
        WatchEvent(m_package.btnGetFields, QStringLiteral("OnClick"));
    }
}

QString TSourceQueryView::Sql() const {
    return m_package.edtSql->text();
}

void TSourceQueryView::SetSql(const QString &sql) {
    m_package.edtSql->setText(sql);
}

bool TSourceQueryView::Validate() {
    // Whitespace-only text counts as empty. For example, a query of just spaces and line breaks
    // fails, with the fault shown on the editor.
    if (Sql().trimmed().isEmpty()) {
        ShowControlFault(m_package.edtSql, QStringLiteral("Please input query."));
        return false;
    }
    return true;
}

void TSourceQueryController::InitUI() {
    SetView(std::make_unique<TSourceQueryView>(CastUIPackage<TSourceQueryUIPackage>(UIPackage())));
}

TSourceQueryView &TSourceQueryController::View() const {
    return static_cast<TSourceQueryView &>(*TDataConvertController::View());
}

void TSourceQueryController::DoLoadSessionOptions() {
    View().SetSql(CastOptions<TQuerySourceOptions>(Options()).Sql());
}

void TSourceQueryController::DoSaveSessionOptions() {
    CastOptions<TQuerySourceOptions>(Options()).SetSql(View().Sql());
}

TQuerySourceController::TQuerySourceController() {
    m_query =
        static_cast<TSourceQueryController *>(AddSubController(std::make_unique<TSourceQueryController>()));
    // Re-raises the query controller's changes as this controller's own, keeping the original
    // sender.
    m_query->SetOnChange([this](QObject *sender) { NotifyChange(sender); });
}

void TQuerySourceController::SetOptions(TDataConvertModel *options) {
    TSourceSetController::SetOptions(options);
    m_query->SetOptions(options);
}

void TQuerySourceController::InitUIForSubControllers() {
    m_query->Init(&CastUIPackage<TQuerySourceUIPackage>(UIPackage()).Query());
}

} // namespace tessaline
