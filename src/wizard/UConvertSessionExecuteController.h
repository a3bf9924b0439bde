#pragma once

#include "session/UOutputer.h"
#include "wizard/UConvertControllers.h"

#include <memory>

class QLabel;
class QProgressBar;

namespace tessaline {

class TConvertSessionExecutor;
class TGridBatchOutputer;
class TGUIProgressMonitor;
class TProgressConvertOutputer;

//! Shows a progress monitor in a window's controls: the bar, the info label, the percent label and
//! the note label (blue); the info and note texts are also their hints.
void BindProgressMonitor(TGUIProgressMonitor &monitor, QProgressBar *bar, QLabel *info, QLabel *percent,
                         QLabel *note);

//! Runs the session on the convert page through the session executor, with a progress outputer
//! bound to the page's controls. The run stays on the main thread, where the session, its
//! connections and the interaction live; the row loop lets the window handle its events between
//! rows, so the progress moves and Stop is heard. Main thread only.
class TConvertSessionExecuteController : public TExecuteController {
public:
    TConvertSessionExecuteController();
    ~TConvertSessionExecuteController() override;

    void SetSession(TConvertSession *session) override;
    //! Both connections must answer first; then the session runs with its log file.
    void Execute() override;
    //! Asks the run to end after the current row.
    void Stop() override;

    bool Running() const { return m_running; }
    TConvertSessionExecutor &Executor() const { return *m_executor; }
    TProgressConvertOutputer &Outputer() const { return *m_outputer; }

protected:
    void InitUI() override;

private:
    std::unique_ptr<TProgressConvertOutputer> m_outputer;
    std::unique_ptr<TConvertSessionExecutor> m_executor;
    bool m_running = false;
    //! The application's title before Stop changed it.
    QString m_title;
};

//! The convert page of many items: the run's progress, and each item's result and rows in the page's
//! grid and in the item map's grid, and the progress over all items.
class TNItemConvertSessionExecuteController : public TConvertSessionExecuteController {
public:
    TNItemConvertSessionExecuteController();
    ~TNItemConvertSessionExecuteController() override;

    //! The page's grid lists the items before they run.
    void Execute() override;

protected:
    void InitUI() override;

private:
    TBatchOutputerList m_batchOutputers;
    std::unique_ptr<TGridBatchOutputer> m_gridOutputer;
    std::unique_ptr<TGridBatchOutputer> m_itemMapOutputer;
    std::unique_ptr<TProgressBatchOutputer> m_progressOutputer;
};

} // namespace tessaline
