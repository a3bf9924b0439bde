/*
 * Wraps a source controller so that each accepted change of the source re-reads its sample and
 * shows it in a grid. It also wraps a one-item source set so that the item's controller drives the
 * whole page. The wrapper's UI package binds the inner source bundle plus an optional "grdData"
 * grid. The wrapper controller forwards options, set type and source name to the inner controller
 * and hears its changes in OriginChanged, which refreshes the sample before calling NotifyChange.
 */
#include "wizard/UShowDataSourceController.h"

#include "base/UException.h"
#include "log/UInteraction.h"
#include "session/USetOptions.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTableWidget>

namespace tessaline {

namespace {

//! The widest a column grows for its values.
constexpr int MaxSampleColumnWidth = 200;

} // namespace

void FillSampleGrid(QTableWidget *grid, const QStringList &names, const TSampleRows &rows) {
    grid->clear();
    grid->setColumnCount(int(names.size()));
    // Rows beyond TSourceOptions::SampleRowCount are not shown, and fewer sample rows give fewer
    // grid rows.
    grid->setRowCount(int(qMin<qsizetype>(rows.size(), TSourceOptions::SampleRowCount)));
    grid->setHorizontalHeaderLabels(names);
    const QFontMetrics metrics(grid->font());
    // Two average character widths of padding; each column starts at its title's width plus this.
    const int padding = 2 * metrics.averageCharWidth();
    grid->verticalHeader()->setDefaultSectionSize(metrics.height() + 6);
    for (int column = 0; column < names.size(); ++column)
        grid->setColumnWidth(column, metrics.horizontalAdvance(names.at(column)) + padding);
    for (int row = 0; row < grid->rowCount(); ++row) {
        grid->setVerticalHeaderItem(row, new QTableWidgetItem(QString::number(row + 1)));
        const QStringList &values = rows.at(row);
        for (int column = 0; column < names.size(); ++column) {
            // QStringList::value gives an empty string past the end, so a row shorter than the
            // names leaves blank cells.
            const QString value = values.value(column);
            auto *item = new QTableWidgetItem(value);
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            grid->setItem(row, column, item);
            // Columns only grow: a value's wish is capped at 200, but a wider title keeps its
            // width. With padding 14, a 50 px title starts the column at 64; a 300 px value asks
            // for min(314, 200) = 200 and widens it to 200.
            const int wanted = qMin(metrics.horizontalAdvance(value) + padding, MaxSampleColumnWidth);
            if (wanted > grid->columnWidth(column))
                grid->setColumnWidth(column, wanted);
        }
    }
}

TShowDataSourceUIPackage::TShowDataSourceUIPackage(std::unique_ptr<TPartUIPackage> origin)
    : m_origin(std::move(origin)) {}

TShowDataSourceUIPackage::~TShowDataSourceUIPackage() = default;

void TShowDataSourceUIPackage::Bind(QWidget *owner) {
    m_origin->Bind(owner);
    grdData = FindControlOrNoneAs<QTableWidget>(owner, QStringLiteral("grdData"));
}

TShowDataSourceController::TShowDataSourceController(std::unique_ptr<TSourceSetController> origin) {
    // AddSubController takes ownership; the pointer it hands back is cast back to the type passed
    // in.
    m_origin = static_cast<TSourceSetController *>(AddSubController(std::move(origin)));
    m_origin->SetOnChange([this](QObject *sender) { OriginChanged(sender); });
}

void TShowDataSourceController::SetOptions(TDataConvertModel *options) {
    TSourceSetController::SetOptions(options);
    m_origin->SetOptions(options);
}

void TShowDataSourceController::SetSetType(const QString &setType) {
    TSourceSetController::SetSetType(setType);
    m_origin->SetSetType(setType);
}

void TShowDataSourceController::SetSourceName(const QString &name) {
    // The name goes to the inner controller only, unlike options and set type, which also reach
    // this controller's base.
    m_origin->SetSourceName(name);
}

void TShowDataSourceController::InitUIForSubControllers() {
    // The inner controller binds to the inner bundle; the grid stays with the wrapper's package.
    m_origin->Init(&CastUIPackage<TShowDataSourceUIPackage>(UIPackage()).Origin());
}

void TShowDataSourceController::OriginChanged(QObject *sender) {
    // A source that its own page refuses (an empty query) is not read.
    if (!m_origin->Check())
        return;
    auto &source = CastOptions<TSourceOptions>(Options());
    QTableWidget *grid = CastUIPackage<TShowDataSourceUIPackage>(UIPackage()).grdData;
    // The wait cursor is restored on both paths before any error message is shown.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        source.RefreshSample();
        QApplication::restoreOverrideCursor();
    } catch (const std::exception &e) {
        // After a failed read the grid is emptied so no stale sample remains, the error is shown,
        // and the change is not passed on.
        QApplication::restoreOverrideCursor();
        if (grid)
            FillSampleGrid(grid, {}, {});
        Interaction().ShowError(ExceptionMessage(e));
        return;
    }
    if (grid)
        FillSampleGrid(grid, source.ColumnNames(), source.SampleRows());
    // Listeners hear of the change only after a successful read.
    NotifyChange(sender);
}

T1ItemSourceSetController::T1ItemSourceSetController(std::unique_ptr<TSourceSetController> item) {
    m_item = static_cast<TSourceSetController *>(AddSubController(std::move(item)));
    m_item->SetOnChange([this](QObject *sender) { ViewChanged(sender); });
}

void T1ItemSourceSetController::SetOptions(TDataConvertModel *options) {
    TSourceSetController::SetOptions(options);
    // The item controller gets the single item's options from inside the set, while this
    // controller keeps the set.
    m_item->SetOptions(&CastOptions<TSourceSetOptions>(options).SourceOptions());
}

void T1ItemSourceSetController::SetSourceName(const QString &name) {
    m_item->SetSourceName(name);
}

void T1ItemSourceSetController::InitUIForSubControllers() {
    // Unlike the show-data wrapper, the item's controller binds to this controller's whole
    // package.
    m_item->Init(UIPackage());
}

} // namespace tessaline
