/*
 * Fills each UI bundle's control pointers by looking up controls by object name under one owner
 * widget. Simple bundles look up fixed names. The execute bundle binds its output part first. The
 * many-item execute bundle adds grid and batch-progress parts only when the page has their
 * controls. The session bundle binds every part to the same owner.
 */
#include "wizard/UConvertUIPackage.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSpinBox>

namespace tessaline {

void TConvertRowsSelectUIPackage::Bind(QWidget *owner) {
    cbbConvertRows = FindControlAs<QComboBox>(owner, QStringLiteral("cbbConvertRows"));
    edtConvertRows = FindControlAs<QSpinBox>(owner, QStringLiteral("edtConvertRows"));
    edtSkipRows = FindControlAs<QSpinBox>(owner, QStringLiteral("edtSkipRows"));
    lblSkipRows = FindControlAs<QLabel>(owner, QStringLiteral("lblSkipRows"));
}

void TConvertMiscUIPackage::Bind(QWidget *owner) {
    edtErrorsToAllow = FindControlAs<QSpinBox>(owner, QStringLiteral("edtErrorsToAllow"));
    edtLogFile = FindControlAs<QLineEdit>(owner, QStringLiteral("edtLogFile"));
}

void TOutputUIPackage::Bind(QWidget *owner) {
    pbConvert = FindControlAs<QProgressBar>(owner, QStringLiteral("pbConvert"));
    lblMessage = FindControlAs<QLabel>(owner, QStringLiteral("lblMessage"));
    lblNotify = FindControlAs<QLabel>(owner, QStringLiteral("lblNotify"));
    lblPercent = FindControlAs<QLabel>(owner, QStringLiteral("lblPercent"));
    memOutput = FindControlAs<QPlainTextEdit>(owner, QStringLiteral("memOutput"));
}

TConvertExecuteUIPackage::TConvertExecuteUIPackage() : m_output(std::make_unique<TOutputUIPackage>()) {}

TConvertExecuteUIPackage::~TConvertExecuteUIPackage() = default;

// The output controls are bound before the View button, so the progress and message widgets are
// set even for pages that set a caption.
void TConvertExecuteUIPackage::Bind(QWidget *owner) {
    m_output->Bind(owner);
    btnView = FindControlAs<QAbstractButton>(owner, QStringLiteral("btnView"));
    if (!ViewCaption.isEmpty())
        btnView->setText(ViewCaption);
}

void TGridBatchOutputUIPackage::Bind(QWidget *owner) {
    grdTables = FindControlAs<QAbstractItemView>(owner, QStringLiteral("grdTables"));
}

void TProgressBatchOutputUIPackage::Bind(QWidget *owner) {
    pbBatch = FindControlAs<QProgressBar>(owner, QStringLiteral("pbBatch"));
    lblBatchMessage = FindControlAs<QLabel>(owner, QStringLiteral("lblBatchMessage"));
    lblBatchNotify = FindControlAs<QLabel>(owner, QStringLiteral("lblBatchNotify"));
    lblBatchPercent = FindControlAs<QLabel>(owner, QStringLiteral("lblBatchPercent"));
}

TNItemConvertExecuteUIPackage::TNItemConvertExecuteUIPackage() = default;

TNItemConvertExecuteUIPackage::~TNItemConvertExecuteUIPackage() = default;

void TNItemConvertExecuteUIPackage::Bind(QWidget *owner) {
    TConvertExecuteUIPackage::Bind(owner);
    // Both parts are dropped before probing, so rebinding to a page without the grid or the bar
    // leaves that part null.
    m_gridOutput.reset();
    m_progressOutput.reset();
    // FindControlOrNone only probes. The part, once made, binds its controls with its own Bind.
    if (FindControlOrNone(owner, QStringLiteral("grdTables"))) {
        m_gridOutput = std::make_unique<TGridBatchOutputUIPackage>();
        m_gridOutput->Bind(owner);
    }
    if (FindControlOrNone(owner, QStringLiteral("pbBatch"))) {
        m_progressOutput = std::make_unique<TProgressBatchOutputUIPackage>();
        m_progressOutput->Bind(owner);
    }
}

void TItemMapUIPackage::Bind(QWidget *owner) {
    grdTables = FindControlAs<QAbstractItemView>(owner, QStringLiteral("grdTables"));
    btnSelectAll = FindControlAs<QAbstractButton>(owner, QStringLiteral("btnSelectAll"));
    btnSelectNone = FindControlAs<QAbstractButton>(owner, QStringLiteral("btnSelectNone"));
}

// The rows-select and misc bundles are always made here. The other six come from the caller.
TConvertUIPackage::TConvertUIPackage(TParts parts)
    : m_parts(std::move(parts)), m_rowsSelect(std::make_unique<TConvertRowsSelectUIPackage>()),
      m_misc(std::make_unique<TConvertMiscUIPackage>()) {}

TConvertUIPackage::~TConvertUIPackage() = default;

void TConvertUIPackage::Bind(QWidget *owner) {
    // Each part is dereferenced, so every pointer in TParts must be set. The execute part binds
    // last.
    for (TUIPackage *part :
         {static_cast<TUIPackage *>(m_parts.SourceArea.get()),
          static_cast<TUIPackage *>(m_parts.DestArea.get()), static_cast<TUIPackage *>(m_parts.ItemMap.get()),
          static_cast<TUIPackage *>(m_parts.FieldMap.get()), static_cast<TUIPackage *>(m_parts.Preview.get()),
          static_cast<TUIPackage *>(m_rowsSelect.get()), static_cast<TUIPackage *>(m_misc.get()),
          static_cast<TUIPackage *>(m_parts.Execute.get())})
        part->Bind(owner);
}

TBatchConvertUIPackage::TBatchConvertUIPackage(TParts parts) : TConvertUIPackage(std::move(parts)) {
    // The link is made at construction, before any Bind. So the many-item execute bundle knows the
    // item map whichever order the parts later bind in.
    auto &execute = CastUIPackage<TNItemConvertExecuteUIPackage>(&Execute());
    execute.SetItemMap(&CastUIPackage<TItemMapUIPackage>(&ItemMap()));
}

} // namespace tessaline
