#pragma once

#include "wizard/UConvertControllers.h"
#include "wizard/UDataConvertView.h"
#include "wizard/UTableSourceController.h"
#include "wizard/UUIPackage.h"

#include <memory>

#include <QStringList>

class QAbstractButton;
class QTableWidget;

namespace tessaline {

//! The checked list of source items: "grdTableList" (else "grdCollectionList"), "btnSelectAll",
//! "btnSelectNone".
class TSourceItemsUIPackage : public TPartUIPackage {
public:
    void Bind(QWidget *owner) override;

    QTableWidget *grdTableList = nullptr;
    QAbstractButton *btnSelectAll = nullptr;
    QAbstractButton *btnSelectNone = nullptr;
};

//! A source schema with the checked list of its tables, both owned.
class TSchemaChoiceUIPackage : public TPartUIPackage {
public:
    TSchemaChoiceUIPackage();
    ~TSchemaChoiceUIPackage() override;

    void Bind(QWidget *owner) override;

    TSourceSchemaUIPackage &Schema() const { return *m_schema; }
    TSourceItemsUIPackage &Items() const { return *m_items; }

private:
    std::unique_ptr<TSourceSchemaUIPackage> m_schema;
    std::unique_ptr<TSourceItemsUIPackage> m_items;
};

//! The source set page of many tables: the choice bundle of the item type, owned.
class TNItemSourceSetUIPackage : public TPartUIPackage {
public:
    TNItemSourceSetUIPackage(std::unique_ptr<TPartUIPackage> choice, const QString &setType);
    ~TNItemSourceSetUIPackage() override;

    void Bind(QWidget *owner) override;

    TPartUIPackage &Choice() const { return *m_choice; }
    const QString &SetType() const { return m_setType; }

private:
    std::unique_ptr<TPartUIPackage> m_choice;
    QString m_setType;
};

//! The grid of source item names, each with its include box.
class TSourceItemsView : public TDataConvertView {
public:
    enum TColumn { IncludeColumn, NameColumn };

    explicit TSourceItemsView(TSourceItemsUIPackage &package);

    //! One included row per name.
    void Fill(const QStringList &names);
    //! Includes exactly the rows whose names are chosen.
    void ApplyChoice(const QStringList &chosen);
    //! The names of the included rows in grid order.
    QStringList Chosen() const;
    void SelectAll(bool included);
    bool Validate() override;

private:
    TSourceItemsUIPackage &m_package;
};

//! The chosen names of a TSourceItemsOptions.
class TSourceItemsController : public TDataConvertController {
public:
    TSourceItemsView &View() const;

protected:
    void InitUI() override;
    void DoLoadSessionOptions() override;
    void DoSaveSessionOptions() override;
};

//! A source schema and the tables chosen from it (TSchemaChoiceOptions).
class TSchemaChoiceController : public TDataConvertController {
public:
    TSchemaChoiceController();

    void SetOptions(TDataConvertModel *options) override;

protected:
    void InitUIForSubControllers() override;
    void DoLoadSessionOptions() override;

private:
    //! Every table of the schema options' list, included.
    void FillItems();

    TSourceSchemaController *m_schema;
    TSourceItemsController *m_items;
};

//! The source side of the many-table wizards (TNItemSourceSetOptions): the choice of items.
class TNItemSourceSetController : public TSourceSetController {
public:
    //! The choice controller of the item type, owned.
    explicit TNItemSourceSetController(std::unique_ptr<TDataConvertController> choice);

    void SetOptions(TDataConvertModel *options) override;
    void ChoiceSaveAndNotify() override;

protected:
    void InitUIForSubControllers() override;

private:
    TDataConvertController *m_choice;
};

} // namespace tessaline
