#pragma once

#include "wizard/UDataConvertController.h"
#include "wizard/UDataConvertView.h"

namespace tessaline {

class TConvertRowsSelectOptions;
class TConvertRowsSelectUIPackage;

//! Which rows convert: "All", or "Part" with a row count; the skip count. The counts show only for
//! "Part". Main thread only.
class TConvertRowsSelectView : public TDataConvertView {
public:
    explicit TConvertRowsSelectView(TConvertRowsSelectUIPackage &package);

    QString Mode() const;
    //! Selects the mode when the list has it; the counts show for "part" in any case.
    void SetMode(const QString &mode);
    bool IsAll() const;
    int RowCount() const;
    void SetRowCount(int rows);
    int SkipCount() const;
    void SetSkipCount(int rows);

private:
    void ShowCounts(bool visible);

    TConvertRowsSelectUIPackage &m_package;
};

//! The rows selection of the summary page over the session's rows-select options.
class TConvertRowsSelectController : public TDataConvertController {
protected:
    void InitUI() override;
    void DoLoadSessionOptions() override;
    void DoSaveSessionOptions() override;

private:
    TConvertRowsSelectView &View() const;
    TConvertRowsSelectOptions &Options() const;
};

} // namespace tessaline
