#pragma once

#include "wizard/UConvertControllers.h"
#include "wizard/UUIPackage.h"

class QTableWidget;

namespace tessaline {

//! The preview of the summary page: "grdPreview".
class TGridPreviewUIPackage : public TPartUIPackage {
public:
    void Bind(QWidget *owner) override;

    QTableWidget *grdPreview = nullptr;
};

//! The first rows of the source as they will be written: the sample rows of the columns that
//! convert, each under the destination field it goes to. Columns that do not convert are hidden.
//! Main thread only.
class TGridPreviewController : public TPreviewController {
public:
    void SourceChanged() override;
    void FieldMapChanged() override;

    //! Widest a column grows for its values.
    static constexpr int MaxColumnWidth = 200;

protected:
    void DoLoadSessionOptions() override;

private:
    QTableWidget &Grid() const;
    void Reset();
    void FillData();
    void FillHeader();
    //! Positions among the source's columns of those that convert, in the order they are written.
    QList<int> ConvertedColumns() const;
};

} // namespace tessaline
