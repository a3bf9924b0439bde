/*
 * Drives a conversion run from the convert page. The constructor hands the progress outputer to
 * the executor. InitUI routes the outputer's messages into the page's text box and its progress
 * monitor into the bar and labels. Execute runs the executor on the main thread once both
 * connections answer, and Stop marks the application title until that run returns. The many-item
 * controller adds batch outputers for the page's grid, the item map's grid and the bar over all
 * items, hands their list to the executor, and fills the grid with the item names before each run.
 */
#include "wizard/UConvertSessionExecuteController.h"

#include "base/UAppGlobals.h"
#include "db/UDBLogon.h"
#include "db/UDBObjectFactory.h"
#include "session/UConvertSession.h"
#include "session/UConvertSessionExecutor.h"
#include "session/UItemMapOptions.h"
#include "session/UOutputer.h"
#include "wizard/UConvertUIPackage.h"
#include "wizard/UGridBatchOutputer.h"

#include <algorithm>
#include <climits>

#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTableWidget>

namespace tessaline {

namespace {

// Clamps a 64-bit progress value into the int range a QProgressBar takes: negatives become 0 and,
// for example, 5000000000 becomes 2147483647 instead of wrapping to a negative number.
int BarValue(qint64 value) {
    return int(std::clamp<qint64>(value, 0, INT_MAX));
}

//! Whether the side's connection answers, reopened when it had dropped; a side that is not there
//! cannot run anything.
bool SideAlive(TDBObjectFactory *side) {
    // Short-circuits, so a null factory or a null logon gives false without calling
    // CheckConnection.
    return side && side->GetLogon() && side->GetLogon()->CheckConnection();
}

} // namespace

// The percent label carries the number, so the bar's own text is hidden. The callback keeps raw
// widget pointers, so the widgets must outlive the monitor's updates. Reset runs only once the
// callback is in place.
void BindProgressMonitor(TGUIProgressMonitor &monitor, QProgressBar *bar, QLabel *info, QLabel *percent,
                         QLabel *note) {
    QPalette palette = note->palette();
    palette.setColor(QPalette::WindowText, Qt::blue);
    note->setPalette(palette);
    bar->setTextVisible(false);
    monitor.OnChanged = [bar, info, percent, note](const TProgressDisplay &display) {
        // A bar from 0 to 0 would run Qt's busy animation; nothing known yet is an empty bar.
        bar->setRange(0, qMax(1, BarValue(display.BarMax)));
        // The position is clamped the same way, so it stays within the range set just above.
        bar->setValue(BarValue(display.BarPosition));
        info->setText(display.InfoText);
        info->setToolTip(display.InfoText);
        percent->setText(display.PercentText);
        note->setText(display.NoteText);
        note->setToolTip(display.NoteText);
    };
    monitor.Reset();
}

// The members are declared outputer first, so the executor is destroyed before the outputer whose
// address it was given.
TConvertSessionExecuteController::TConvertSessionExecuteController()
    : m_outputer(std::make_unique<TProgressConvertOutputer>()),
      m_executor(std::make_unique<TConvertSessionExecutor>()) {
    m_executor->SetOutputer(m_outputer.get());
}

TConvertSessionExecuteController::~TConvertSessionExecuteController() = default;

void TConvertSessionExecuteController::InitUI() {
    // The lambdas capture only the text box pointer, so messages go straight to the page's output
    // box.
    const TOutputUIPackage &output = CastUIPackage<TConvertExecuteUIPackage>(UIPackage()).Output();
    QPlainTextEdit *memo = output.memOutput;
    m_outputer->OnMessage = [memo](const QString &line) { memo->appendPlainText(line); };
    m_outputer->OnClearMessages = [memo] { memo->clear(); };
    BindProgressMonitor(m_outputer->Monitor(), output.pbConvert, output.lblMessage, output.lblPercent,
                        output.lblNotify);
}

void TConvertSessionExecuteController::SetSession(TConvertSession *session) {
    TExecuteController::SetSession(session);
    m_executor->SetSession(session);
}

void TConvertSessionExecuteController::Execute() {
    // The window handles its events during the run: a second start must not nest in the first.
    if (m_running || !Session())
        return;
    const TAppGlobals &globals = AppGlobals();
    // With ||, the destination is not tried when the source fails. Either failure returns before
    // anything is cleared, so the previous run's output stays on the page.
    if (!SideAlive(globals.SourceDBObjectFactory) || !SideAlive(globals.DestDBObjectFactory))
        return;
    // The log file comes from the session's misc options and is set before the run's first
    // message.
    m_outputer->SetLogFile(Session()->MiscOptions().LogFile());
    m_outputer->Clear();
    m_outputer->Output(QStringLiteral("Converting..."));
    // Kept so the guard below can undo the title that Stop sets during the run.
    m_title = QGuiApplication::applicationDisplayName();
    // The guard's destructor runs however Execute leaves, on return or on an exception from the
    // executor. It clears m_running and restores the title in both cases.
    struct TRunning {
        TConvertSessionExecuteController &Controller;
        ~TRunning() {
            Controller.m_running = false;
            // The stop title is for the run it stopped, not for the rest of the program's life.
            QGuiApplication::setApplicationDisplayName(Controller.m_title);
        }
    } running{*this};
    // Set only after the guard exists, so no exit path can leave the controller marked as running.
    m_running = true;
    m_executor->Execute();
}

void TConvertSessionExecuteController::Stop() {
    // Outside a run there is no executor loop to stop and no title to change.
    if (!m_running)
        return;
    m_executor->Stop();
    QGuiApplication::setApplicationDisplayName(QStringLiteral("TessalineConvert Stop"));
}

TNItemConvertSessionExecuteController::TNItemConvertSessionExecuteController() = default;

TNItemConvertSessionExecuteController::~TNItemConvertSessionExecuteController() = default;

// The list is cleared before the outputers are reset, so a second InitUI never leaves the list
// pointing at destroyed outputers.
void TNItemConvertSessionExecuteController::InitUI() {
    TConvertSessionExecuteController::InitUI();
    const auto &package = CastUIPackage<TNItemConvertExecuteUIPackage>(UIPackage());
    m_batchOutputers.Clear();
    m_gridOutputer.reset();
    m_itemMapOutputer.reset();
    m_progressOutputer.reset();
    // Uses the fixed grid columns {0, 2, 3, 1}: source item in column 0, destination in 1, result
    // in 2, rows in 3.
    if (const TGridBatchOutputUIPackage *grid = package.GridOutput()) {
        m_gridOutputer = std::make_unique<TGridBatchOutputer>(qobject_cast<QTableWidget *>(grid->grdTables),
                                                              TGridBatchOutputUIPackage::Columns);
        m_batchOutputers.Add(m_gridOutputer.get());
    }
    if (TItemMapUIPackage *itemMap = package.ItemMap()) {
        // The map's own controller shows the tables a run created in the destination lists.
        TItemMapColumnConfig columns = itemMap->ColumnConfig();
        // Only the copy is changed, so the item map's own column config keeps its destination
        // column. This outputer writes every other column.
        columns.DestItemColumn = -1;
        m_itemMapOutputer =
            std::make_unique<TGridBatchOutputer>(qobject_cast<QTableWidget *>(itemMap->grdTables), columns);
        m_batchOutputers.Add(m_itemMapOutputer.get());
    }
    if (const TProgressBatchOutputUIPackage *progress = package.ProgressOutput()) {
        m_progressOutputer = std::make_unique<TProgressBatchOutputer>(
            TConvertTypeOptions::PluralWord(Session()->ConvertTypeOptions().SourceType()));
        BindProgressMonitor(m_progressOutputer->Monitor(), progress->pbBatch, progress->lblBatchMessage,
                            progress->lblBatchPercent, progress->lblBatchNotify);
        m_batchOutputers.Add(m_progressOutputer.get());
    }
    // With no batch output on the page, the executor gets null rather than an empty list.
    Executor().SetBatchOutputer(m_batchOutputers.Empty() ? nullptr : &m_batchOutputers);
}

void TNItemConvertSessionExecuteController::Execute() {
    // The not-running test stops a nested Execute from refilling the grid mid-run. The names
    // follow the item map options' index order.
    if (m_gridOutputer && !Running() && Session()) {
        const TItemMapOptions &items = Session()->ItemMapOptions();
        QList<TItemNames> names;
        for (int index = 0; index < items.ItemCount(); ++index)
            names.append(items.ItemNames(index));
        m_gridOutputer->FillItems(names);
    }
    TConvertSessionExecuteController::Execute();
}

} // namespace tessaline
