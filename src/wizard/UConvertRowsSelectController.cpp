/*
 * Drives a combo box of row modes and two spin boxes, one for rows to convert and one for rows to
 * skip. The counts show only when a mode other than the first is chosen. The controller copies the
 * mode, row count and skip count between the view and TConvertRowsSelectOptions. Each control
 * reports its changes under the "changed" event.
 */
#include "wizard/UConvertRowsSelectController.h"

#include "wizard/UConvertUIPackage.h"

#include <QComboBox>
#include <QLabel>
#include <QSpinBox>

namespace tessaline {

namespace {

const QString Changed = QStringLiteral("changed");

} // namespace

TConvertRowsSelectView::TConvertRowsSelectView(TConvertRowsSelectUIPackage &package) : m_package(package) {
    // A new view starts on the first mode, "all", with the counts hidden.
    m_package.cbbConvertRows->setCurrentIndex(0);
    ShowCounts(false);
    SetEvent(m_package.cbbConvertRows, &QComboBox::currentIndexChanged, Changed, [this] {
        ShowCounts(!IsAll());
        DoChange(m_package.cbbConvertRows);
    });
    WatchEvent(m_package.cbbConvertRows, Changed);
    SetEvent(m_package.edtConvertRows, &QSpinBox::valueChanged, Changed,
             [this] { DoChange(m_package.edtConvertRows); });
    WatchEvent(m_package.edtConvertRows, Changed);
    SetEvent(m_package.edtSkipRows, &QSpinBox::valueChanged, Changed,
             [this] { DoChange(m_package.edtSkipRows); });
    WatchEvent(m_package.edtSkipRows, Changed);
}

QString TConvertRowsSelectView::Mode() const {
    return m_package.cbbConvertRows->currentText();
}

void TConvertRowsSelectView::SetMode(const QString &mode) {
    // MatchFixedString matches without regard to case. An unknown mode keeps the current
    // selection, but the counts are still shown or hidden by whether the text is "part".
    const int index = m_package.cbbConvertRows->findText(mode, Qt::MatchFixedString);
    if (index >= 0)
        m_package.cbbConvertRows->setCurrentIndex(index);
    ShowCounts(mode.toLower() == QLatin1String("part"));
}

bool TConvertRowsSelectView::IsAll() const {
    // Index 0 or no selection (-1) both count as converting all rows.
    return m_package.cbbConvertRows->currentIndex() <= 0;
}

int TConvertRowsSelectView::RowCount() const {
    return m_package.edtConvertRows->value();
}

void TConvertRowsSelectView::SetRowCount(int rows) {
    m_package.edtConvertRows->setValue(rows);
}

int TConvertRowsSelectView::SkipCount() const {
    return m_package.edtSkipRows->value();
}

void TConvertRowsSelectView::SetSkipCount(int rows) {
    m_package.edtSkipRows->setValue(rows);
}

void TConvertRowsSelectView::ShowCounts(bool visible) {
    m_package.edtConvertRows->setVisible(visible);
    m_package.edtSkipRows->setVisible(visible);
    // Only the skip count has a label here, so only that label is hidden with the boxes.
    m_package.lblSkipRows->setVisible(visible);
}

void TConvertRowsSelectController::InitUI() {
    SetView(
        std::make_unique<TConvertRowsSelectView>(CastUIPackage<TConvertRowsSelectUIPackage>(UIPackage())));
}

TConvertRowsSelectView &TConvertRowsSelectController::View() const {
    return static_cast<TConvertRowsSelectView &>(*TDataConvertController::View());
}

TConvertRowsSelectOptions &TConvertRowsSelectController::Options() const {
    return CastOptions<TConvertRowsSelectOptions>(TDataConvertController::Options());
}

void TConvertRowsSelectController::DoLoadSessionOptions() {
    const TConvertRowsSelectOptions &options = Options();
    View().SetMode(options.LoadRowsType());
    View().SetRowCount(options.LoadRows());
    View().SetSkipCount(options.SkipRows());
}

void TConvertRowsSelectController::DoSaveSessionOptions() {
    TConvertRowsSelectOptions &options = Options();
    options.SetLoadRowsType(View().Mode());
    // An "all" mode saves 0 rows whatever the spin box holds, while the skip count is saved in
    // every mode.
    options.SetLoadRows(View().IsAll() ? 0 : View().RowCount());
    options.SetSkipRows(View().SkipCount());
}

} // namespace tessaline
