/*
 * Lets the user pick a destination schema and one load type for all its tables, for the many-table
 * wizards. The load type is the text of whichever radio button in the "rgConvertType" group is
 * checked. The view reads and selects it by that text, and TDestBatchDBController copies it to and
 * from TDestBatchDBOptions. TSchemaContainController feeds a schema sub-controller and a load-type
 * sub-controller from the two parts of TSchemaContainOptions, and passes on their changes.
 * TNItemDestSetController wraps a given container controller and also keeps a
 * TTableDestController, which has no page, for ViewDest.
 */
#include "wizard/USchemaContainController.h"

#include "session/UDBSubOptions.h"
#include "session/UNItemSetOptions.h"
#include "session/UTableDestOptions.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QRadioButton>

namespace tessaline {

void TDestBatchDBUIPackage::Bind(QWidget *owner) {
    rgConvertType = FindControlAs<QGroupBox>(owner, QStringLiteral("rgConvertType"));
}

TSchemaContainUIPackage::TSchemaContainUIPackage()
    : m_schema(std::make_unique<TDestSchemaUIPackage>()), m_batch(std::make_unique<TDestBatchDBUIPackage>()) {
}

TSchemaContainUIPackage::~TSchemaContainUIPackage() = default;

void TSchemaContainUIPackage::Bind(QWidget *owner) {
    m_schema->Bind(owner);
    m_batch->Bind(owner);
}

TNItemDestSetUIPackage::TNItemDestSetUIPackage(std::unique_ptr<TPartUIPackage> contain)
    : m_contain(std::move(contain)) {}

TNItemDestSetUIPackage::~TNItemDestSetUIPackage() = default;

void TNItemDestSetUIPackage::Bind(QWidget *owner) {
    m_contain->Bind(owner);
}

// ---- view

TDestBatchDBView::TDestBatchDBView(TDestBatchDBUIPackage &package) : m_package(package) {
    // The buttons are collected once, at construction, so a radio added to the group later sends
    // no change.
    for (QRadioButton *button : m_package.rgConvertType->findChildren<QRadioButton *>()) {
        SetEvent(button, &QAbstractButton::clicked, QStringLiteral("OnClick"),
                 [this, button] { DoChange(button); });
        WatchEvent(button, QStringLiteral("OnClick"));
    }
}

QString TDestBatchDBView::LoadType() const {
    for (const QRadioButton *button : m_package.rgConvertType->findChildren<QRadioButton *>()) {
        // The first checked button found wins. With none checked, the result is a null QString.
        if (button->isChecked())
            return button->text();
    }
    return QString();
}

void TDestBatchDBView::SelectLoadType(const QString &loadType) {
    for (QRadioButton *button : m_package.rgConvertType->findChildren<QRadioButton *>()) {
        // The comparison ignores case: a stored "append" checks a button labelled "Append". An
        // unmatched text changes no button.
        if (button->text().compare(loadType, Qt::CaseInsensitive) == 0) {
            button->setChecked(true);
            return;
        }
    }
}

// ---- controllers

void TDestBatchDBController::InitUI() {
    SetView(std::make_unique<TDestBatchDBView>(CastUIPackage<TDestBatchDBUIPackage>(UIPackage())));
}

TDestBatchDBView &TDestBatchDBController::View() const {
    return static_cast<TDestBatchDBView &>(*TDataConvertController::View());
}

void TDestBatchDBController::DoLoadSessionOptions() {
    View().SelectLoadType(CastOptions<TDestBatchDBOptions>(Options()).LoadType());
}

void TDestBatchDBController::DoSaveSessionOptions() {
    CastOptions<TDestBatchDBOptions>(Options()).SetLoadType(View().LoadType());
}

TSchemaContainController::TSchemaContainController() {
    m_schema =
        static_cast<TDestSchemaController *>(AddSubController(std::make_unique<TDestSchemaController>()));
    m_batch =
        static_cast<TDestBatchDBController *>(AddSubController(std::make_unique<TDestBatchDBController>()));
    m_schema->SetOnChange([this](QObject *sender) { ViewChanged(sender); });
    m_batch->SetOnChange([this](QObject *sender) { ViewChanged(sender); });
}

void TSchemaContainController::SetOptions(TDataConvertModel *options) {
    TDataConvertController::SetOptions(options);
    auto &contain = CastOptions<TSchemaContainOptions>(options);
    m_schema->SetOptions(&contain.SchemaOptions());
    m_batch->SetOptions(&contain.BatchOptions());
}

void TSchemaContainController::InitUIForSubControllers() {
    auto &package = CastUIPackage<TSchemaContainUIPackage>(UIPackage());
    m_schema->Init(&package.Schema());
    m_batch->Init(&package.Batch());
    if (!Options())
        return;
    // The page starts on the schema and load type it shows.
    m_schema->SaveSessionOptions();
    m_batch->SaveSessionOptions();
    Options()->AfterLoad();
}

TNItemDestSetController::TNItemDestSetController(std::unique_ptr<TDataConvertController> contain)
    : m_item(std::make_unique<TTableDestController>()) {
    m_contain = AddSubController(std::move(contain));
    m_contain->SetOnChange([this](QObject *sender) { ViewChanged(sender); });
}

void TNItemDestSetController::SetOptions(TDataConvertModel *options) {
    TDestSetController::SetOptions(options);
    auto &set = CastOptions<TNItemDestSetOptions>(options);
    m_contain->SetOptions(&set.ContainOptions());
    // The item controller gets the TableDest part of the options. It is not added as a
    // sub-controller and receives no UI package here.
    m_item->SetOptions(&set.TableDest());
}

void TNItemDestSetController::ViewDest() {
    // Showing the destination goes to the item controller, not to the container.
    m_item->ViewDest();
}

void TNItemDestSetController::InitUIForSubControllers() {
    m_contain->Init(&CastUIPackage<TNItemDestSetUIPackage>(UIPackage()).Contain());
}

} // namespace tessaline
