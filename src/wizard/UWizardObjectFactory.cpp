/*
 * Builds the wizard-side objects of a conversion from its convert type options: the wizard class,
 * the page dialogs, the UI bundles of each page area and the controllers behind them. Sessions are
 * left to the session object factory. Each New method branches on the shape (one to one, many to
 * one, many to many) and on the source or destination item type ("Table", "Query", "TableSet").
 * Where an area has nothing to show, it falls back to a bare part bundle or a null controller.
 * One-to-many options throw in NewWizard and in every other method that asks for the shape.
 */
#include "wizard/UWizardObjectFactory.h"

#include "base/UException.h"
#include "session/UConvertSession.h"
#include "session/UConvertSessionObjectFactory.h"
#include "session/UNItemSetOptions.h"
#include "wizard/UConvertControllers.h"
#include "wizard/UConvertMiscController.h"
#include "wizard/UConvertRowsSelectController.h"
#include "wizard/UConvertSessionExecuteController.h"
#include "wizard/UConvertSessionViewConfiguration.h"
#include "wizard/UConvertUIPackage.h"
#include "wizard/UConvertWizard.h"
#include "wizard/UGridPreviewController.h"
#include "wizard/UNToNItemMapController.h"
#include "wizard/UOpenQueryDlg.h"
#include "wizard/UOpenTableDlg.h"
#include "wizard/UOutputAllDlg.h"
#include "wizard/UOutputDlg.h"
#include "wizard/UPreviewSummaryDlg.h"
#include "wizard/UQuerySourceController.h"
#include "wizard/USchemaChoiceController.h"
#include "wizard/USchemaContainController.h"
#include "wizard/USelectDestDBSchemaDlg.h"
#include "wizard/USelectSourceDBSchemaDlg.h"
#include "wizard/USetTableDlg.h"
#include "wizard/UShowDataSourceController.h"
#include "wizard/USimpleSummaryDlg.h"
#include "wizard/UTableDestController.h"
#include "wizard/UTableFieldMapController.h"
#include "wizard/UTableSourceController.h"

namespace tessaline {

namespace {

//! The shape of the session; one to many is refused for the operation.
TConvertCategory ShapeOf(const QString &operation, const TConvertTypeOptions &options) {
    // The operation name is used only in the CategoryError, so the message shows which factory
    // method refused the options.
    const TConvertCategory category = options.Category();
    if (category == TConvertCategory::OneToMany)
        throw TConvertSessionObjectFactory::CategoryError(operation, options);
    return category;
}

//! The destination of one table, also the one table that several sources load into.
bool IsTableDest(const TConvertTypeOptions &options) {
    // The comparison is an exact, case-sensitive text match, so "table" would not count.
    return options.DestType() == QLatin1String("Table");
}

bool IsTableSetSource(const TConvertTypeOptions &options) {
    return options.SourceType() == QLatin1String("TableSet");
}

bool IsTableSetDest(const TConvertTypeOptions &options) {
    return options.DestType() == QLatin1String("TableSet");
}

//! The set type of a source set of the shape.
QString SetTypeOf(TConvertCategory shape) {
    // One-to-one falls through to the default and gets SetType1To1; one-to-many never gets this
    // far because ShapeOf has already thrown.
    switch (shape) {
    case TConvertCategory::ManyToOne:
        return TNItemSourceSetOptions::SetTypeNTo1;
    case TConvertCategory::ManyToMany:
        return TNItemSourceSetOptions::SetTypeNToN;
    default:
        return TSourceOptions::SetType1To1;
    }
}

} // namespace

std::unique_ptr<TConvertWizard>
TWizardObjectFactory::NewWizard(std::unique_ptr<TConvertTypeOptions> options) const {
    // The shape is read before the options are moved, so one-to-many throws before any wizard
    // exists and the options are freed together with the parameter.
    switch (ShapeOf(QStringLiteral("NewWizard"), *options)) {
    case TConvertCategory::ManyToOne:
        return TConvertWizard::Create<TNTo1Wizard>(*this, std::move(options));
    case TConvertCategory::ManyToMany:
        return TConvertWizard::Create<TNToNWizard>(*this, std::move(options));
    default:
        return TConvertWizard::Create<T1To1Wizard>(*this, std::move(options));
    }
}

std::unique_ptr<TWizardDlg> TWizardObjectFactory::NewWizardPage(const QString &itemType,
                                                                const QString &role) const {
    // Pages are picked by role and item type, and the tests run in order with the first match
    // winning. For example, role "Dest" with item type "Query" matches none of them and throws
    // "Error ItemType/DlgType: Query/Dest".
    if (role == QLatin1String("Source") && itemType == QLatin1String("Table"))
        return std::make_unique<TOpenTableDlg>();
    if (role == QLatin1String("Source") && itemType == QLatin1String("Query"))
        return std::make_unique<TOpenQueryDlg>();
    if (role == QLatin1String("SourceSet") && itemType == QLatin1String("TableSet"))
        return std::make_unique<TSelectSourceDBSchemaDlg>();
    if (role == QLatin1String("DestSet") && itemType == QLatin1String("TableSet"))
        return std::make_unique<TSelectDestDBSchemaDlg>();
    if (role == QLatin1String("Dest") && itemType == QLatin1String("Table"))
        return std::make_unique<TSetTableDlg>();
    // Only a single table item gets the previewing summary; every other item type, sets included,
    // gets the simple summary.
    if (role == QLatin1String("Summary")) {
        if (itemType == QLatin1String("Table"))
            return std::make_unique<TPreviewSummaryDlg>();
        return std::make_unique<TSimpleSummaryDlg>();
    }
    if (role == QLatin1String("Convert")) {
        // Item types that IsSetType accepts get the page that outputs all items; the rest get the
        // single output page.
        if (TConvertTypeOptions::IsSetType(itemType))
            return std::make_unique<TOutputAllDlg>();
        return std::make_unique<TOutputDlg>();
    }
    throw Exception(QStringLiteral("Error ItemType/DlgType: ") + itemType + QLatin1Char('/') + role);
}

std::unique_ptr<TConvertSession>
TWizardObjectFactory::NewSession(std::unique_ptr<TConvertTypeOptions> options) const {
    // Sessions come from the session factory this factory was constructed with.
    return m_sessionFactory.NewSession(std::move(options));
}

std::unique_ptr<TConvertUIPackage>
TWizardObjectFactory::NewConvertUIPackage(const TConvertTypeOptions &options) const {
    // All six part bundles are built first, each one running its own checks, and then they are
    // moved into the convert bundle in this order.
    TConvertUIPackage::TParts parts{NewSourceAreaUIPackage(options), NewDestAreaUIPackage(options),
                                    NewItemMapUIPackage(options),    NewFieldMapUIPackage(options),
                                    NewPreviewUIPackage(options),    NewExecuteUIPackage(options)};
    // Only many-to-many gets the batch bundle; one-to-one and many-to-one share the plain bundle.
    if (ShapeOf(QStringLiteral("NewConvertUIPackage"), options) == TConvertCategory::ManyToMany)
        return std::make_unique<TBatchConvertUIPackage>(std::move(parts));
    return std::make_unique<TConvertUIPackage>(std::move(parts));
}

std::unique_ptr<TConvertSessionViewConfiguration>
TWizardObjectFactory::NewViewConfiguration(TConvertSession &session, TConvertUIPackage &package) const {
    return std::make_unique<TConvertSessionViewConfiguration>(*this, session, package);
}

// The source of one item is its kind's bundle beside the sample grid; a set of tables is a schema
// and the tables chosen from it.

std::unique_ptr<TPartUIPackage>
TWizardObjectFactory::NewSourceAreaUIPackage(const TConvertTypeOptions &options) const {
    // One-to-one tables and queries get their own source bundle, wrapped in the data-showing
    // bundle. A one-to-one source of any other type falls through to the checks below.
    const TConvertCategory shape = ShapeOf(QStringLiteral("NewSourceAreaUIPackage"), options);
    if (shape == TConvertCategory::OneToOne) {
        if (options.SourceType() == QLatin1String("Table"))
            return std::make_unique<TShowDataSourceUIPackage>(std::make_unique<TTableSourceUIPackage>());
        if (options.SourceType() == QLatin1String("Query"))
            return std::make_unique<TShowDataSourceUIPackage>(std::make_unique<TQuerySourceUIPackage>());
    }
    // A TableSet source in a many-to-one shape, for example, gets a schema choice bundle with the
    // set type SetTypeNTo1.
    if (IsTableSetSource(options))
        return std::make_unique<TNItemSourceSetUIPackage>(std::make_unique<TSchemaChoiceUIPackage>(),
                                                          SetTypeOf(shape));
    return std::make_unique<TPartUIPackage>();
}

std::unique_ptr<TPartUIPackage>
TWizardObjectFactory::NewDestAreaUIPackage(const TConvertTypeOptions &options) const {
    // The result is unused; the call is made only so that one-to-many options throw.
    ShapeOf(QStringLiteral("NewDestAreaUIPackage"), options);
    // The destination bundle does not depend on the shape, so a "Table" destination gets the table
    // bundle in both one-to-one and many-to-one sessions.
    if (IsTableDest(options))
        return std::make_unique<TTableDestUIPackage>();
    if (IsTableSetDest(options))
        return std::make_unique<TNItemDestSetUIPackage>(std::make_unique<TSchemaContainUIPackage>());
    return std::make_unique<TPartUIPackage>();
}

std::unique_ptr<TPartUIPackage>
TWizardObjectFactory::NewItemMapUIPackage(const TConvertTypeOptions &options) const {
    // Only many-to-many maps items to items; the other shapes still fill the area with the null
    // item map bundle.
    if (ShapeOf(QStringLiteral("NewItemMapUIPackage"), options) == TConvertCategory::ManyToMany)
        return std::make_unique<TItemMapUIPackage>();
    return std::make_unique<TNullItemMapUIPackage>();
}

std::unique_ptr<TPartUIPackage>
TWizardObjectFactory::NewFieldMapUIPackage(const TConvertTypeOptions &options) const {
    // Fields are mapped only into a single destination table; a table set or any other destination
    // gets a bundle without controls.
    if (IsTableDest(options))
        return std::make_unique<TFieldMapUIPackage>();
    return std::make_unique<TPartUIPackage>();
}

std::unique_ptr<TPartUIPackage>
TWizardObjectFactory::NewPreviewUIPackage(const TConvertTypeOptions &options) const {
    if (options.DestType() == QLatin1String("Table"))
        return std::make_unique<TGridPreviewUIPackage>();
    return std::make_unique<TPartUIPackage>();
}

std::unique_ptr<TPartUIPackage>
TWizardObjectFactory::NewExecuteUIPackage(const TConvertTypeOptions &options) const {
    // One-to-one gets the single execute bundle; many-to-one and many-to-many share the N-item
    // one.
    if (ShapeOf(QStringLiteral("NewExecuteUIPackage"), options) == TConvertCategory::OneToOne)
        return std::make_unique<TConvertExecuteUIPackage>();
    return std::make_unique<TNItemConvertExecuteUIPackage>();
}

std::unique_ptr<TSourceSetController>
TWizardObjectFactory::NewSourceSetController(const TConvertTypeOptions &options) const {
    std::unique_ptr<TSourceSetController> controller;
    const TConvertCategory shape = ShapeOf(QStringLiteral("NewSourceSetController"), options);
    // A one-to-one table or query source is nested twice: its source controller sits inside the
    // data-showing controller, which sits inside the one-item set controller.
    if (shape == TConvertCategory::OneToOne && options.SourceType() == QLatin1String("Table"))
        controller = std::make_unique<TShowDataSourceController>(std::make_unique<TTableSourceController>());
    else if (shape == TConvertCategory::OneToOne && options.SourceType() == QLatin1String("Query"))
        controller = std::make_unique<TShowDataSourceController>(std::make_unique<TQuerySourceController>());
    // The one-item set controller is returned here, so SetSetType below is never called for it.
    if (controller)
        return std::make_unique<T1ItemSourceSetController>(std::move(controller));
    // Any table set source that is left, whether many-to-one or many-to-many, gets the schema
    // choice controller inside an N-item set; every other source gets the base set controller.
    if (IsTableSetSource(options))
        controller = std::make_unique<TNItemSourceSetController>(std::make_unique<TSchemaChoiceController>());
    else
        controller = std::make_unique<TSourceSetController>();
    // The set type follows the shape, so many-to-many gives SetTypeNToN. One-to-one gets this far
    // only with a source that is neither Table nor Query, and then takes SetType1To1.
    controller->SetSetType(SetTypeOf(shape));
    return controller;
}

std::unique_ptr<TDestSetController>
TWizardObjectFactory::NewDestSetController(const TConvertTypeOptions &options) const {
    // The result is unused; the call is made only so that one-to-many options throw.
    ShapeOf(QStringLiteral("NewDestSetController"), options);
    // A single table gets the table controller inside a one-item set, a table set gets the schema
    // controller inside an N-item set, and anything else gets the base controller.
    if (IsTableDest(options))
        return std::make_unique<T1ItemDestSetController>(std::make_unique<TTableDestController>());
    if (IsTableSetDest(options))
        return std::make_unique<TNItemDestSetController>(std::make_unique<TSchemaContainController>());
    return std::make_unique<TDestSetController>();
}

std::unique_ptr<TItemMapController>
TWizardObjectFactory::NewItemMapController(const TConvertTypeOptions &options) const {
    if (ShapeOf(QStringLiteral("NewItemMapController"), options) == TConvertCategory::ManyToMany) {
        // The N-to-N item map is used only when both sides are table sets; any other many-to-many
        // pairing gets the base item map controller, and the other shapes get a null one.
        if (IsTableSetSource(options) && IsTableSetDest(options))
            return std::make_unique<TNToNItemMapController>();
        return std::make_unique<TItemMapController>();
    }
    return std::make_unique<TNullItemMapController>();
}

std::unique_ptr<TFieldMapController>
TWizardObjectFactory::NewFieldMapController(const TConvertTypeOptions &options) const {
    // A table set destination maps no fields. A destination that is neither "TableSet" nor "Table"
    // throws the category error.
    if (options.DestType() == QLatin1String("TableSet"))
        return std::make_unique<TNullFieldMapController>();
    if (IsTableDest(options))
        return std::make_unique<TTableFieldMapController>();
    throw TConvertSessionObjectFactory::CategoryError(QStringLiteral("NewFieldMapController"), options);
}

std::unique_ptr<TPreviewController>
TWizardObjectFactory::NewPreviewController(const TConvertTypeOptions &options) const {
    // The grid preview is used only for a single destination table; every other destination gets
    // the null preview.
    if (options.DestType() == QLatin1String("Table"))
        return std::make_unique<TGridPreviewController>();
    return std::make_unique<TNullPreviewController>();
}

std::unique_ptr<TExecuteController>
TWizardObjectFactory::NewExcuteController(const TConvertTypeOptions &options) const {
    // As with the execute bundle, one-to-one gets the single execute controller and both many
    // shapes get the N-item one.
    switch (ShapeOf(QStringLiteral("NewExcuteController"), options)) {
    case TConvertCategory::OneToOne:
        return std::make_unique<TConvertSessionExecuteController>();
    default:
        return std::make_unique<TNItemConvertSessionExecuteController>();
    }
}

// Every call makes a new controller, and neither this one nor the misc controller depends on the
// convert type.
std::unique_ptr<TDataConvertController> TWizardObjectFactory::NewRowsSelectController() const {
    return std::make_unique<TConvertRowsSelectController>();
}

std::unique_ptr<TDataConvertController> TWizardObjectFactory::NewMiscController() const {
    return std::make_unique<TConvertMiscController>();
}

} // namespace tessaline
