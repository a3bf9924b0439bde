#pragma once

#include "wizard/UConvertControllers.h"
#include "wizard/UDataConvertView.h"
#include "wizard/UTableDestController.h"
#include "wizard/UUIPackage.h"

#include <memory>

class QButtonGroup;
class QGroupBox;

namespace tessaline {

//! The one load type of every destination table: the radio group "rgConvertType".
class TDestBatchDBUIPackage : public TPartUIPackage {
public:
    void Bind(QWidget *owner) override;

    QGroupBox *rgConvertType = nullptr;
};

//! A destination schema (with its table list) and the load type, both owned.
class TSchemaContainUIPackage : public TPartUIPackage {
public:
    TSchemaContainUIPackage();
    ~TSchemaContainUIPackage() override;

    void Bind(QWidget *owner) override;

    TDestSchemaUIPackage &Schema() const { return *m_schema; }
    TDestBatchDBUIPackage &Batch() const { return *m_batch; }

private:
    std::unique_ptr<TDestSchemaUIPackage> m_schema;
    std::unique_ptr<TDestBatchDBUIPackage> m_batch;
};

//! The destination set page of many tables: the container bundle of the item type, owned.
class TNItemDestSetUIPackage : public TPartUIPackage {
public:
    explicit TNItemDestSetUIPackage(std::unique_ptr<TPartUIPackage> contain);
    ~TNItemDestSetUIPackage() override;

    void Bind(QWidget *owner) override;

    TPartUIPackage &Contain() const { return *m_contain; }

private:
    std::unique_ptr<TPartUIPackage> m_contain;
};

//! The radio buttons of the load type; the checked one's text is the load type.
class TDestBatchDBView : public TDataConvertView {
public:
    explicit TDestBatchDBView(TDestBatchDBUIPackage &package);

    QString LoadType() const;
    //! Checks the button of that text (any case); none stays checked for another text.
    void SelectLoadType(const QString &loadType);

private:
    TDestBatchDBUIPackage &m_package;
};

//! The load type of a TDestBatchDBOptions.
class TDestBatchDBController : public TDataConvertController {
protected:
    void InitUI() override;
    void DoLoadSessionOptions() override;
    void DoSaveSessionOptions() override;

private:
    TDestBatchDBView &View() const;
};

//! A destination schema and the load type of its tables (TSchemaContainOptions).
class TSchemaContainController : public TDataConvertController {
public:
    TSchemaContainController();

    void SetOptions(TDataConvertModel *options) override;

protected:
    void InitUIForSubControllers() override;

private:
    TDestSchemaController *m_schema;
    TDestBatchDBController *m_batch;
};

//! The destination side of the many-table wizards (TNItemDestSetOptions). The current item's
//! destination has a controller of its own that no page shows: it shows the last item's rows.
class TNItemDestSetController : public TDestSetController {
public:
    //! The container controller of the item type, owned.
    explicit TNItemDestSetController(std::unique_ptr<TDataConvertController> contain);

    void SetOptions(TDataConvertModel *options) override;
    void ViewDest() override;

protected:
    void InitUIForSubControllers() override;

private:
    TDataConvertController *m_contain;
    std::unique_ptr<TTableDestController> m_item;
};

} // namespace tessaline
