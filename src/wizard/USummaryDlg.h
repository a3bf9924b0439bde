#pragma once

#include "wizard/UWizardDlg.h"

namespace tessaline {

class TConvertSession;

//! A wizard page that shows the session's summary in its "memSummary".
class TSummaryDlg : public TWizardDlg {
    Q_OBJECT

public:
    using TWizardDlg::TWizardDlg;

    //! Replaces the lines of "memSummary" with the session's summary text.
    virtual void ShowSummary(const TConvertSession &session);
};

} // namespace tessaline
