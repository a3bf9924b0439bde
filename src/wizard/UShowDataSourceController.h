#pragma once

#include "engine/UDataReader.h"
#include "wizard/UConvertControllers.h"
#include "wizard/UUIPackage.h"

#include <memory>

#include <QStringList>

class QTableWidget;

namespace tessaline {

//! A source bundle with the page's sample grid "grdData" (when the page has one) beside it.
class TShowDataSourceUIPackage : public TPartUIPackage {
public:
    //! The bundle of the source kind, owned.
    explicit TShowDataSourceUIPackage(std::unique_ptr<TPartUIPackage> origin);
    ~TShowDataSourceUIPackage() override;

    void Bind(QWidget *owner) override;

    TPartUIPackage &Origin() const { return *m_origin; }
    QTableWidget *grdData = nullptr;

private:
    std::unique_ptr<TPartUIPackage> m_origin;
};

//! Wraps the controller of a source kind: each change of the source reads its columns and sample
//! rows afresh, shows them in the sample grid and then passes the change on.
class TShowDataSourceController : public TSourceSetController {
public:
    //! The controller of the source kind, owned.
    explicit TShowDataSourceController(std::unique_ptr<TSourceSetController> origin);

    void SetOptions(TDataConvertModel *options) override;
    void SetSetType(const QString &setType) override;
    void SetSourceName(const QString &name) override;

protected:
    void InitUIForSubControllers() override;

private:
    void OriginChanged(QObject *sender);

    TSourceSetController *m_origin;
};

//! The source side of a session with one item: its item's controller gets the whole bundle.
class T1ItemSourceSetController : public TSourceSetController {
public:
    //! The item's controller, owned.
    explicit T1ItemSourceSetController(std::unique_ptr<TSourceSetController> item);

    void SetOptions(TDataConvertModel *options) override;
    void SetSourceName(const QString &name) override;

protected:
    void InitUIForSubControllers() override;

private:
    TSourceSetController *m_item;
};

//! Shows column names and rows in a grid: the names as column titles, the rows numbered from 1. A
//! column is as wide as its title or its widest value, but a value widens it only up to 200 pixels.
void FillSampleGrid(QTableWidget *grid, const QStringList &names, const TSampleRows &rows);

} // namespace tessaline
